/*
 * Writes every message and question of an unattended run to a stream. Each line is led by the
 * program name, and say counts the messages so that the run can end as failed.
 */
#include "core/image/Messages.h"

#include <ostream>

namespace romimage {

StreamMessages::StreamMessages(std::ostream& out, std::string program)
    : out_(out), program_(std::move(program)) {}

void StreamMessages::show(Severity, const std::string&, const std::string& text) {
    say(text);
}

bool StreamMessages::askYesNo(const std::string&, const std::string& question) {
    say(question);
    // No one is there to answer, so the question is only written and answered No at once.
    return false;
}

Answer StreamMessages::askYesNoCancel(const std::string&, const std::string& question) {
    say(question);
    return Answer::No;
}

void StreamMessages::say(const std::string& text) {
    // The count is one per message, not per line. "a\r\nb" counts 1 and prints "prog: a" and
    // "prog: b", the trailing CR of each line dropped.
    ++count_;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        out_ << program_ << ": " << line << '\n';
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    out_.flush();
}

}  // namespace romimage
