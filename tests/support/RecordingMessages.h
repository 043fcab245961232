#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/image/Messages.h"

namespace testsupport {

// The tests' stand-in for the suite's messages: it keeps what was shown and
// answers questions from a queue (No once the queue is empty). `whileShown`
// runs for each message shown, as events would while a modal window is open.
class RecordingMessages : public romimage::Messages {
  public:
    struct Shown {
        romimage::Severity severity;
        std::string title;
        std::string text;
    };

    void show(romimage::Severity severity, const std::string& title,
              const std::string& text) override {
        shown.push_back({severity, title, text});
        if (whileShown) {
            whileShown(shown.back());
        }
    }
    bool askYesNo(const std::string& title, const std::string& question) override {
        asked.push_back({romimage::Severity::Information, title, question});
        if (answers.empty()) {
            return false;
        }
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    romimage::Answer askYesNoCancel(const std::string& title,
                                    const std::string& question) override {
        asked.push_back({romimage::Severity::Information, title, question});
        if (threeWayAnswers.empty()) {
            return romimage::Answer::No;
        }
        const romimage::Answer answer = threeWayAnswers.front();
        threeWayAnswers.pop_front();
        return answer;
    }

    // The texts shown, in order.
    std::vector<std::string> texts() const {
        std::vector<std::string> all;
        for (const Shown& message : shown) {
            all.push_back(message.text);
        }
        return all;
    }

    std::vector<Shown> shown;
    std::vector<Shown> asked;
    std::deque<bool> answers;
    // Answers to Yes/No/Cancel questions; No once empty.
    std::deque<romimage::Answer> threeWayAnswers;
    std::function<void(const Shown&)> whileShown;
};

}  // namespace testsupport
