/*
 * Converts the side record between text and WorkingFileRecord and judges a working file by it.
 * ReadRecord reads the record beside a working file and sorts it into Missing, Damaged or Read
 * through ParseRecord. WriteRecord writes FormatRecord's text over it. DescribeWorkingFile and
 * PatchRefusal take the resulting RecordReading and compare its image with CanonicalImagePath of
 * the image in use, and its area with the area wanted. Both sides of that comparison must
 * therefore go through the same canonicalisation.
 */
#include "core/rooms/WorkingFileRecord.h"

#include <array>
#include <charconv>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/image/RawFile.h"
#include "core/rooms/AreaCatalogue.h"

namespace rooms {

namespace {

constexpr std::string_view kImageKey = "image ";
constexpr std::string_view kAreaKey = "area ";
constexpr std::string_view kStateKey = "state ";

// One table serves both directions, so every state name FormatRecord writes is one that
// ParseRecord reads back.
constexpr std::array<std::pair<RecordState, std::string_view>, 3> kStateNames = {{
    {RecordState::Loading, "loading"},
    {RecordState::Clean, "clean"},
    {RecordState::Edited, "edited"},
}};

std::string_view stateName(RecordState state) {
    for (const auto& [s, name] : kStateNames) {
        if (s == state) {
            return name;
        }
    }
    // Reached only by a value that is none of the three states.
    return "clean";
}

std::optional<RecordState> stateNamed(std::string_view text) {
    for (const auto& [state, name] : kStateNames) {
        if (name == text) {
            return state;
        }
    }
    return std::nullopt;
}

std::optional<int> areaNumber(std::string_view text) {
    int area = 0;
    // from_chars takes no leading space or plus sign, and the end check refuses trailing text. So
    // '21 ' and '21x' fail, '021' reads as 21, and '-1' fails the range check.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), area);
    if (error != std::errc() || end != text.data() + text.size() || area < 0 ||
        area >= kAreaCount) {
        return std::nullopt;
    }
    return area;
}

std::string withoutFullStop(std::string text) {
    // Every trailing full stop is removed, because the callers add their own punctuation after the
    // detail.
    while (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

}  // namespace

std::string RecordPath(const std::string& workingFile) {
    return workingFile + std::string(kRecordSuffix);
}

std::string CanonicalImagePath(const std::string& imagePath) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(imagePath, error);
    if (error) {
        // A path that cannot be made absolute is kept as given, so the comparison then uses its
        // raw text.
        return imagePath;
    }
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
    // weakly_canonical also resolves links in the part of the path that exists. If it fails, the
    // absolute path with . and .. removed is used instead.
    return error ? absolute.lexically_normal().string() : canonical.string();
}

std::string FormatRecord(const WorkingFileRecord& record) {
    // Three lines, each ending in \n, in a fixed order. The base's own text follows only when the
    // record has a base.
    return std::string(kImageKey) + record.image + "\n" + std::string(kAreaKey) +
           std::to_string(record.area) + "\n" + std::string(kStateKey) +
           std::string(stateName(record.state)) + "\n" +
           (record.base ? FormatRoomBase(*record.base) : std::string());
}

std::optional<WorkingFileRecord> ParseRecord(std::string_view text) {
    std::optional<std::string> image;
    std::optional<int> area;
    std::optional<RecordState> state;
    std::vector<std::string_view> rest;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line needs no \n. An empty line falls through into `rest`.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // A record saved on Windows; a line read as written, however often.
        while (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.starts_with(kImageKey)) {
            // A repeated key keeps its last value.
            image = std::string(line.substr(kImageKey.size()));
        } else if (line.starts_with(kAreaKey)) {
            area = areaNumber(line.substr(kAreaKey.size()));
            if (!area) {
                // A bad area or state spoils the whole record, unlike an unknown line.
                return std::nullopt;
            }
        } else if (line.starts_with(kStateKey)) {
            state = stateNamed(line.substr(kStateKey.size()));
            if (!state) {
                return std::nullopt;
            }
        } else {
            // The base, or a later version's lines: they do not spoil what is known.
            rest.push_back(line);
        }
    }
    // An 'image ' line with nothing after it counts as no image.
    if (!image || image->empty() || !area || !state) {
        return std::nullopt;
    }
    return WorkingFileRecord{*image, *area, *state, ParseRoomBase(rest)};
}

RecordReading ReadRecord(const std::string& workingFile) {
    const std::string path = RecordPath(workingFile);
    std::error_code error;
    // Only a file that surely does not exist is Missing. If the check itself fails, the read below
    // runs and reports the failure as Damaged.
    if (!std::filesystem::exists(path, error) && !error) {
        return {};
    }
    const auto bytes = romimage::ReadWholeFile(path);
    if (!bytes) {
        return {RecordStatus::Damaged, {}, bytes.error()};
    }
    const std::string text(bytes->begin(), bytes->end());
    const auto record = ParseRecord(text);
    if (!record) {
        return {RecordStatus::Damaged,
                {},
                path + " does not say which image and area the working file holds"};
    }
    return {RecordStatus::Read, *record, {}};
}

romimage::Status WriteRecord(const std::string& workingFile, const WorkingFileRecord& record) {
    const std::string text = FormatRecord(record);
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    return romimage::ReplaceFile(RecordPath(workingFile), bytes);
}

std::string AreaTitle(int area) {
    return "area " + std::to_string(area) + " (" + std::string(AreaName(area)) + ")";
}

std::string WorkingFileName(const std::string& workingFile) {
    return std::filesystem::path(workingFile).filename().string();
}

std::string DescribeWorkingFile(const RecordReading& reading, const std::string& workingFile,
                                const std::string& imagePath, int drawnArea) {
    const std::string name = WorkingFileName(workingFile);
    if (reading.status == RecordStatus::Missing) {
        return name + " does not say which area it holds (no " + std::string(kRecordSuffix) +
               " record beside it)";
    }
    if (reading.status == RecordStatus::Damaged) {
        return name + ": which area it holds is unknown, " + withoutFullStop(reading.detail);
    }
    const WorkingFileRecord& record = reading.record;
    const auto areaText = [](int area) {
        return "area " + std::to_string(area) + ", " + std::string(AreaName(area));
    };
    std::string text;
    switch (record.state) {
        case RecordState::Loading:
            text = name + " was not wholly loaded with " + areaText(record.area) +
                   ": it may still hold parts of another area";
            break;
        case RecordState::Clean:
            text = name + " holds " + areaText(record.area);
            break;
        case RecordState::Edited:
            text = name + " holds " + areaText(record.area) + ", with unpatched edits";
            break;
    }
    // Example: a Clean record for area 0, read by a window drawing area 3, gives the name, 'holds
    // area 0, ...', then '; not area 3, ..., which this map is'.
    if (record.area != drawnArea) {
        text += "; not " + areaText(drawnArea) + ", which this map is";
    }
    // The record stores the canonical path, so the image in use is canonicalised before the
    // comparison.
    if (const std::string image = CanonicalImagePath(imagePath); record.image != image) {
        text += "; loaded from " + record.image + ", not from " + image;
    }
    return text;
}

std::string PatchRefusal(const RecordReading& reading, const std::string& workingFile,
                         const std::string& imagePath, int area) {
    const std::string name = WorkingFileName(workingFile);
    // Missing lets the patch take the working file as it is. Damaged refuses and names the record
    // file to delete.
    switch (reading.status) {
        case RecordStatus::Missing:
            return {};
        case RecordStatus::Damaged:
            return "It is not known which area the working file " + name +
                   " holds: " + withoutFullStop(reading.detail) + ". Load " + AreaTitle(area) +
                   " again, or delete " + WorkingFileName(RecordPath(workingFile)) +
                   " to patch the working file as it is.";
        case RecordStatus::Read:
            break;
    }
    const WorkingFileRecord& record = reading.record;
    const std::string image = CanonicalImagePath(imagePath);
    // The image is checked before the area, and the area before the load state, so only the first
    // mismatch is reported. An Edited record passes every check.
    if (record.image != image) {
        return "The working file " + name + " was loaded from " + record.image + ", not from " +
               image + ".";
    }
    if (record.area != area) {
        return "The working file " + name + " holds " + AreaTitle(record.area) + ", not " +
               AreaTitle(area) + ". Load area " + std::to_string(area) + " first.";
    }
    if (record.state == RecordState::Loading) {
        return "The working file " + name + " was not wholly loaded with " + AreaTitle(area) +
               ": it may still hold parts of another area. Load the area again.";
    }
    return {};
}

}  // namespace rooms
