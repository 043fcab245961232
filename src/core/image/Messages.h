#pragma once

#include <iosfwd>
#include <string>

namespace romimage {

// How grave a message is; the window shows the matching icon.
enum class Severity { Information, Warning, Error };

// The answer to a question that may also be called off.
enum class Answer { Yes, No, Cancel };

// The one way every program of the suite tells and asks the user something.
// Windows show message boxes, unattended runs write lines to a stream, tests
// record. Texts may end lines in CR LF, as the game's tools do.
class Messages {
  public:
    virtual ~Messages() = default;

    virtual void show(Severity severity, const std::string& title, const std::string& text) = 0;
    // A Yes/No question; true for Yes.
    virtual bool askYesNo(const std::string& title, const std::string& question) = 0;
    // A Yes/No/Cancel question.
    virtual Answer askYesNoCancel(const std::string& title, const std::string& question) = 0;

    // False for a run nobody watches: a question there that could lose the
    // user's work takes the answer that keeps it.
    virtual bool attended() const { return true; }

    void inform(const std::string& title, const std::string& text) {
        show(Severity::Information, title, text);
    }
    void warn(const std::string& title, const std::string& text) {
        show(Severity::Warning, title, text);
    }
    void fail(const std::string& title, const std::string& text) {
        show(Severity::Error, title, text);
    }
};

// For a run that nobody watches (a screenshot run): every line of every
// message goes to the stream led by "`program`: ", every question is answered
// No, and the run counts them so that it can end as failed.
class StreamMessages : public Messages {
  public:
    StreamMessages(std::ostream& out, std::string program);

    void show(Severity severity, const std::string& title, const std::string& text) override;
    bool askYesNo(const std::string& title, const std::string& question) override;
    Answer askYesNoCancel(const std::string& title, const std::string& question) override;
    bool attended() const override { return false; }

    int count() const { return count_; }

  private:
    void say(const std::string& text);

    std::ostream& out_;
    std::string program_;
    int count_ = 0;
};

}  // namespace romimage
