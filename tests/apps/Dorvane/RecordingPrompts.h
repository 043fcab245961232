#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "apps/Dorvane/Prompts.h"

namespace dorvanetest {

// Answers every modal question as the test says and keeps what was shown.
class RecordingPrompts : public dorvane::Prompts {
  public:
    struct Shown {
        QString title;
        QString text;
    };

    void showHelp(QWidget*, const QString& text) override { helps << text; }
    void showError(QWidget*, const QString& title, const QString& text) override {
        errors.push_back({title, text});
    }
    bool askYesNo(QWidget*, const QString& title, const QString& question) override {
        questions.push_back({title, question});
        return answer;
    }
    void endProgram() override { ++ended; }
    QString chooseFile(QWidget*, const QString& caption, const QString& pattern,
                       const QString& folder) override {
        chooserCalls.push_back({caption, pattern + "|" + folder});
        return nextFile;
    }
    std::optional<int> chooseArea(QWidget*) override {
        ++areaAsked;
        return nextArea;
    }

    QStringList helps;
    std::vector<Shown> errors;
    std::vector<Shown> questions;
    std::vector<Shown> chooserCalls;
    bool answer = true;
    int ended = 0;
    QString nextFile;
    std::optional<int> nextArea;
    int areaAsked = 0;
};

}  // namespace dorvanetest
