#pragma once

#include <QString>
#include <QStringList>
#include <filesystem>
#include <optional>
#include <vector>

#include "apps/Dorvane/Prompts.h"
#include "support/QtPaths.h"
#include "support/RecordingMessages.h"

namespace dorvanetest {

using testsupport::qpath;

// Answers the dialogs that are no message as the test says and keeps what
// was asked; messages go to testsupport::RecordingMessages.
class RecordingPrompts : public dorvane::Prompts {
  public:
    struct Asked {
        QString title;
        QString text;
    };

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

    std::vector<Asked> chooserCalls;
    int ended = 0;
    QString nextFile;
    std::optional<int> nextArea;
    int areaAsked = 0;
};

// What the messages double recorded, as the window tests compare it.
inline std::vector<RecordingPrompts::Asked> Recorded(
    const std::vector<testsupport::RecordingMessages::Shown>& shown) {
    std::vector<RecordingPrompts::Asked> all;
    for (const auto& message : shown) {
        all.push_back(
            {QString::fromStdString(message.title), QString::fromStdString(message.text)});
    }
    return all;
}

// The error boxes shown.
inline std::vector<RecordingPrompts::Asked> ErrorsOf(
    const testsupport::RecordingMessages& messages) {
    std::vector<testsupport::RecordingMessages::Shown> errors;
    for (const auto& message : messages.shown) {
        if (message.severity == romimage::Severity::Error) {
            errors.push_back(message);
        }
    }
    return Recorded(errors);
}

// The help texts shown: information under the program's name.
inline QStringList HelpsOf(const testsupport::RecordingMessages& messages) {
    QStringList helps;
    for (const auto& message : messages.shown) {
        if (message.severity == romimage::Severity::Information && message.title == "Dorvane") {
            helps << QString::fromStdString(message.text);
        }
    }
    return helps;
}

// A test's two recorders, made together: `auto [prompts, messages] = Doubles{};`.
struct Doubles {
    RecordingPrompts prompts;
    testsupport::RecordingMessages messages;
};

}  // namespace dorvanetest
