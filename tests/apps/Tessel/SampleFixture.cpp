/*
 * Builds the shared sample once: its image bytes are written as sample.smc in a temporary folder,
 * and its automatic menus are made from that file. Each test then gets its own copy of the image
 * and a MapWindow opened on it. OpenSample is the usual path through the file. placesIn points the
 * program's settings at the test folder but keeps the sample's menus, copyImageTo writes a fresh
 * image there, and SelectArea opens the area. Differences turns a failed byte comparison into
 * readable text.
 */
#include "apps/Tessel/SampleFixture.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "apps/tessel-cli/MenusCommand.h"
#include "core/sample/SampleImage.h"

namespace windowtest {

std::vector<std::uint8_t> BytesOf(const std::string& text) {
    // Each char becomes one byte, with no terminator added.
    return {text.begin(), text.end()};
}

std::string Differences(const std::vector<std::uint8_t>& actual,
                        const std::vector<std::uint8_t>& expected) {
    // Equal vectors give an empty string, which the tests compare against, so a passing check
    // prints nothing.
    if (actual == expected) {
        return {};
    }
    std::ostringstream out;
    // std::hex stays set on the stream, so the sizes and every later position and byte print in
    // hex. For example, 512 and 511 bytes show as "sizes 200 and 1FF".
    out << std::hex << std::uppercase << "sizes " << actual.size() << " and " << expected.size();
    int shown = 0;
    // Only the common prefix is compared, and at most eight differences are listed. Bytes past the
    // end of the shorter vector show up only through the sizes.
    for (std::size_t k = 0; k < std::min(actual.size(), expected.size()) && shown < 8; ++k) {
        if (actual[k] != expected[k]) {
            // The int() casts make the bytes print as numbers rather than as characters.
            out << "; at " << k << ": " << int(actual[k]) << " not " << int(expected[k]);
            ++shown;
        }
    }
    return out.str();
}

// The menus are made from the image file just written, so WriteBytes must come first. If making
// them fails, the constructor throws with the tool's error output.
SampleFolder::SampleFolder() : image_(cli::BuildSampleImage()) {
    testsupport::WriteBytes(dir_ / "sample.smc", image_);
    std::ostringstream out;
    std::ostringstream err;
    if (cli::WriteAutoMenusInto((dir_ / "sample.smc").string(), menus().string(), std::nullopt, out,
                                err) != 0) {
        throw std::runtime_error("the sample's menus could not be made: " + err.str());
    }
}

QString SampleFolder::copyImageTo(const std::filesystem::path& where) const {
    // Overwrites any sample.smc already in `where`, so each call starts from the untouched image.
    testsupport::WriteBytes(where / "sample.smc", image_);
    return QString::fromStdString((where / "sample.smc").string());
}

mapwindow::ProgramPlaces SampleFolder::placesIn(const std::filesystem::path& programFolder) const {
    // Settings go into programFolder, while the menus stay in the shared folder, so tests reuse
    // them without copying.
    return {programFolder, programFolder / "Tessel.ini", menus()};
}

std::unique_ptr<mapwindow::MapWindow> OpenSample(const SampleFolder& sample,
                                                 const std::filesystem::path& folder,
                                                 testsupport::RecordingMessages& messages,
                                                 int area) {
    auto window = std::make_unique<mapwindow::MapWindow>(sample.placesIn(folder), messages);
    window->setImage(sample.copyImageTo(folder), QString::fromStdString(folder.string()));
    // A failed area selection yields null, so callers can QVERIFY the result; the half-opened
    // window is destroyed along with it.
    if (!window->SelectArea(area)) {
        return nullptr;
    }
    return window;
}

std::unique_ptr<mapwindow::MapWindow> OpenShownSample(const SampleFolder& sample,
                                                      const std::filesystem::path& folder,
                                                      testsupport::RecordingMessages& messages,
                                                      int area) {
    auto window = OpenSample(sample, folder, messages, area);
    if (window) {
        // Only a window that opened its area is shown.
        window->show();
    }
    return window;
}

}  // namespace windowtest
