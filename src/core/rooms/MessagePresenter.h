#pragma once

#include <string>

namespace rooms {

// The one way the editor's core shows a message to the user. The map window
// puts it in its message window; tests and the command line collect it.
class MessagePresenter {
  public:
    virtual ~MessagePresenter() = default;
    virtual void ShowMessage(const std::string& text) = 0;
};

}  // namespace rooms
