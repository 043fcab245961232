#pragma once

// What the door editor's window tests share: the sample image with its
// automatic menus in a folder of their own, the map editor having opened
// some of its areas (so that their working files exist), and a window on it.

#include <QAction>
#include <QComboBox>
#include <QObject>
#include <QTest>

#include <memory>
#include <sstream>
#include <vector>

#include "apps/Dorvane/PointerWindow.h"
#include "apps/Dorvane/RecordingPrompts.h"
#include "apps/tessel-cli/MenusCommand.h"
#include "core/areaprops/RoomSession.h"
#include "core/doors/PatchBase.h"
#include "core/sample/SampleImage.h"
#include "support/RecordingMessages.h"
#include "support/TempDir.h"

namespace dorvanetest {

class SampleDoorsTest : public QObject {
  protected:
    std::unique_ptr<testsupport::TempDir> dir_;
    std::vector<std::uint8_t> image_;

    std::filesystem::path imagePath() const { return dir_->path() / "farm.SMC"; }
    std::filesystem::path patchPath() const { return dir_->path() / "farm.DVP"; }
    std::filesystem::path basePath() const { return dir_->path() / "farm.DVP.base"; }
    std::filesystem::path menus() const { return dir_->path() / "menus"; }

    // A patch of these records, its base the sample image's door table.
    void savePatch(const dorvane::PatchSlots& records) const {
        testsupport::WriteBytes(patchPath(), dorvane::PatchBytes(records));
        const auto table = dorvane::ReadDoorTable(imagePath());
        QVERIFY(table.ok());
        testsupport::WriteBytes(basePath(), dorvane::BaseBytes(table.value()));
    }

    // The folder made, the map editor having opened `areas`.
    void makeSample(const std::vector<int>& areas) {
        dir_ = std::make_unique<testsupport::TempDir>();
        image_ = cli::BuildSampleImage();
        testsupport::WriteBytes(imagePath(), image_);
        std::ostringstream out;
        std::ostringstream err;
        QCOMPARE(
            cli::WriteAutoMenusInto(imagePath().string(), menus().string(), std::nullopt, out, err),
            0);
        testsupport::RecordingMessages recorded;
        std::filesystem::create_directories(dir_->path() / "tessel");
        rooms::RoomSession tessel(recorded, dir_->path() / "tessel");
        tessel.SetImage(imagePath().string());
        for (int area : areas) {
            QVERIFY(tessel.SelectArea(area));
        }
        QVERIFY(recorded.shown.empty());
    }

    // Before each test: no patch, the image as made.
    void restoreSample() {
        std::filesystem::remove(patchPath());
        std::filesystem::remove(basePath());
        testsupport::WriteBytes(imagePath(), image_);
    }

    std::unique_ptr<dorvane::PointerWindow> window(RecordingPrompts& prompts,
                                                   testsupport::RecordingMessages& messages) const {
        return std::make_unique<dorvane::PointerWindow>(menus(), prompts, messages);
    }

    // A window with a new patch of the sample image open.
    std::unique_ptr<dorvane::PointerWindow> withPatch(
        RecordingPrompts& prompts, testsupport::RecordingMessages& messages) const {
        auto w = window(prompts, messages);
        prompts.nextFile = qpath(imagePath());
        w->action(QStringLiteral("&New"))->trigger();
        return w;
    }

    static void chooseList(dorvane::PointerWindow& w, int list, int position) {
        QComboBox* combo = w.doorList(list);
        combo->setCurrentIndex(position);
        emit combo->activated(position);
    }
};

}  // namespace dorvanetest
