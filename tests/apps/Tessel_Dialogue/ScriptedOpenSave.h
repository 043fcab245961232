#pragma once

#include <optional>

#include <QString>

#include "apps/Tessel_Dialogue/OpenSave.h"

namespace dialoguewindow {

// An open dialog that answers with a path (or cancels) and keeps the request.
class ScriptedOpenSave : public OpenSave {
  public:
    std::optional<QString> path;
    int filterIndex = 0;
    Request seen;
    int shown = 0;

  protected:
    std::optional<Answer> runDialog(const Request& request) override {
        seen = request;
        ++shown;
        if (!path) {
            return std::nullopt;
        }
        return Answer{*path, filterIndex};
    }
};

}  // namespace dialoguewindow
