/*
 * Writes each message to the stream line by line, with the program name in front of every line. It
 * counts messages, not lines, for messageCount.
 */
#include "core/rooms/StreamPresenter.h"

#include <string_view>

namespace mapwindow {

StreamPresenter::StreamPresenter(std::ostream& out, std::string program)
    : out_(out), program_(std::move(program)) {}

void StreamPresenter::ShowMessage(const std::string& text) {
    ++count_;
    // One line a line of the message, CR LF or LF.
    std::string_view rest = text;
    while (true) {
        const auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        out_ << program_ << ": " << line << '\n';
        if (end == std::string_view::npos) {
            break;
        }
        // An empty message, or one ending in a newline, still prints a final line holding only the
        // prefix.
        rest.remove_prefix(end + 1);
    }
    out_.flush();
}

}  // namespace mapwindow
