#pragma once

// What the dialogue window tests share: a fresh copy of the sample image for
// each test, in a shown, active window; a test fails when anything was told
// that it did not expect (and clear).

#include <QObject>
#include <QTest>

#include <memory>

#include "apps/Tessel_Dialogue/TextForm1.h"
#include "core/sample/SampleImage.h"
#include "support/RecordingMessages.h"
#include "support/TempDir.h"

namespace dialoguetest {

class ShownSampleTest : public QObject {
  protected:
    std::unique_ptr<testsupport::TempDir> dir_;
    testsupport::Bytes sample_;
    std::unique_ptr<dialogue::DialogueStore> store_;
    std::unique_ptr<testsupport::RecordingMessages> messages_;
    std::unique_ptr<dialoguewindow::TextForm1> window_;

    std::string imagePath() const { return (dir_->path() / "game.smc").string(); }

    void makeSample() {
        dir_ = std::make_unique<testsupport::TempDir>();
        sample_ = cli::BuildSampleImage();
    }

    void openWindow() {
        testsupport::WriteBytes(imagePath(), sample_);
        store_ = std::make_unique<dialogue::DialogueStore>();
        messages_ = std::make_unique<testsupport::RecordingMessages>();
        QVERIFY(store_->OpenImage(imagePath()).ok());
        window_ = std::make_unique<dialoguewindow::TextForm1>(*store_, *messages_);
        window_->LoadDialogue();
        window_->show();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }

    void closeWindow() {
        window_.reset();
        for (const auto& told : messages_->shown) {
            QFAIL(told.text.c_str());
        }
    }
};

}  // namespace dialoguetest
