#pragma once

// What the menu designer's window tests share: the dialogs that are no
// message, answered as the test says, and pictures and files to work on.

#include <QImage>
#include <QTest>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "apps/Zarnick/DesignerDialogs.h"
#include "apps/Zarnick/InputForm.h"
#include "support/QtPaths.h"
#include "support/TempDir.h"
#include "widgets/CellPictureGrid.h"

namespace zarnicktest {

using zarnick::ChooserResult;
using zarnick::ChooserSetup;
using zarnick::InputForm;
using Bytes = std::vector<std::uint8_t>;

inline const QColor kBackground(190, 175, 110);

// The dialogs that are no message; messages go to RecordingMessages.
class FakeDialogs : public zarnick::DesignerDialogs {
  public:
    ChooserResult chooseFile(QWidget*, const ChooserSetup& setup) override {
        setups.push_back(setup);
        if (choices.empty()) {
            return {};
        }
        ChooserResult next = choices.front();
        choices.pop_front();
        return next;
    }
    std::optional<QString> askText(QWidget*, const QString& prompt, const QString& title) override {
        asked.emplace_back(prompt, title);
        if (answers.empty()) {
            return std::nullopt;
        }
        const QString next = answers.front();
        answers.pop_front();
        if (next.isNull()) {
            return std::nullopt;
        }
        return next;
    }
    void runValueDialog(InputForm& form) override {
        ++valueDialogs;
        if (onValueDialog) {
            onValueDialog(form);
        }
    }

    std::deque<ChooserResult> choices;
    std::vector<ChooserSetup> setups;
    std::deque<QString> answers;  // a null text cancels
    std::vector<std::pair<QString, QString>> asked;
    std::function<void(InputForm&)> onValueDialog;
    int valueDialogs = 0;
};

inline ChooserResult makeNew(const QString& name) {
    return {ChooserResult::Kind::MakeNew, name};
}

inline std::vector<std::string> listing(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

using testsupport::qpath;

inline bool allOneColour(const QImage& image, const QColor& colour) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != colour) {
                return false;
            }
        }
    }
    return true;
}

// A source picture in which every pixel differs from its neighbours.
inline QImage gradient(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixelColor(x, y, QColor(x * 2 % 256, y * 2 % 256, (x + y) % 256));
        }
    }
    return image;
}

// A pointer move; with modifiers as the area reports it (QTest moves the
// pointer without keys held).
inline void hover(widgets::CellPictureGrid* area, QPoint pixel,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (modifiers == Qt::NoModifier) {
        QTest::mouseMove(area, pixel);
    } else {
        emit area->hovered(pixel, modifiers);
    }
}

}  // namespace zarnicktest
