/*
 * Turns an answer of the password dialog into a plan and writes that plan into the image.
 * PlanPassword picks the special code, a complaint with an empty password, or the answer itself,
 * and ScramblePassword pads and reorders the ten characters. WritePassword puts the scrambled
 * bytes and the flag byte into one batch of image writes.
 */
#include "core/areaprops/RomPassword.h"

#include "core/image/Addressing.h"
#include "core/image/ImageFile.h"

namespace mapwindow {

namespace {
// Characters 3-4, 1-2, 7-8, 9-10, 5-6 (counted from 1).
constexpr std::array<std::size_t, 5> kPairOrder = {2, 0, 6, 8, 4};
}  // namespace

std::array<std::uint8_t, kPasswordLength> ScramblePassword(std::string_view answer) {
    std::string field(answer.substr(0, kPasswordLength));
    field.resize(kPasswordLength, ' ');
    // An empty answer starts with a space and stays ten spaces; any other answer has its padding
    // turned into '0', so "AB" becomes "AB00000000".
    if (static_cast<unsigned char>(field[0]) > ' ') {
        for (char& c : field) {
            if (c == ' ') {
                c = '0';
            }
        }
    }
    std::array<std::uint8_t, kPasswordLength> stored{};
    std::size_t out = 0;
    // Each entry is the first index of a pair, so "AB00000000" is stored as "00AB000000".
    for (const std::size_t first : kPairOrder) {
        stored[out++] = static_cast<std::uint8_t>(field[first]);
        stored[out++] = static_cast<std::uint8_t>(field[first + 1]);
    }
    return stored;
}

PasswordPlan PlanPassword(std::string_view answer) {
    PasswordPlan plan;
    if (answer == kPasswordSpecialCode) {
        plan.special = true;
        plan.flag = '1';
        return plan;
    }
    if (answer.size() > kPasswordLength) {
        plan.complaint = kPasswordTooLong;
        // A refused answer is stored as empty, ten spaces, with the flag left at '0'.
        answer = {};
    } else if (answer.find(' ') != std::string_view::npos) {
        plan.complaint = kPasswordHasSpace;
        answer = {};
    }
    plan.stored = ScramblePassword(answer);
    return plan;
}

romimage::Status WritePassword(const romimage::KnownImage& known, const PasswordPlan& plan) {
    auto image = known.open();
    if (!image) {
        return romimage::Error{image.error()};
    }
    std::vector<romimage::ImageWrite> batch;
    // The special code writes only the flag byte; the password bytes already in the image stay.
    if (!plan.special) {
        batch.push_back({image->filePosition(kPasswordOffset),
                         std::vector<std::uint8_t>(plan.stored.begin(), plan.stored.end())});
    }
    batch.push_back({image->filePosition(kPasswordFlagOffset), {plan.flag}});
    if (const auto written = image->write(batch, "Set Password"); !written) {
        return romimage::Error{"Password not written: " + written.error(), written.code()};
    }
    return {};
}

}  // namespace mapwindow
