#pragma once

// The editor's messages when nobody is there to read them (a run that only
// saves a picture): each goes to a stream as text, and the run remembers
// that something was said.

#include <ostream>
#include <string>

#include "core/rooms/MessagePresenter.h"

namespace mapwindow {

class StreamPresenter : public rooms::MessagePresenter {
  public:
    // Every line is led by "`program`: ".
    StreamPresenter(std::ostream& out, std::string program);

    void ShowMessage(const std::string& text) override;
    int messageCount() const { return count_; }

  private:
    std::ostream& out_;
    std::string program_;
    int count_ = 0;
};

}  // namespace mapwindow
