#pragma once

// The password a ROM hacker can store in the image, and its flag: the editor
// only writes them, scrambled, into free space at the end of the ROM.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/image/ImageFile.h"
#include "core/image/Result.h"

namespace mapwindow {

inline constexpr std::uint32_t kPasswordOffset = 0x1FFE00;      // ROM offset, 10 bytes
inline constexpr std::uint32_t kPasswordFlagOffset = 0x1EECEE;  // ROM offset, 1 byte
inline constexpr std::size_t kPasswordLength = 10;
inline constexpr std::string_view kPasswordSpecialCode = "73A9C2B4D6";
inline constexpr const char* kPasswordTooLong = "Password must be less than 10 characters long!";
inline constexpr const char* kPasswordHasSpace = "No spaces can be used in your password!";

// What an answer of the password dialog stores.
struct PasswordPlan {
    bool special = false;                  // the flag "1", the password bytes untouched
    std::optional<std::string> complaint;  // shown before the empty password is stored
    std::array<std::uint8_t, kPasswordLength> stored{};  // scrambled field (not for the code)
    std::uint8_t flag = '0';
};

// The ten characters padded with spaces, spaces turned into "0" unless the
// answer is empty, then the pairs in the order 2, 1, 4, 5, 3.
std::array<std::uint8_t, kPasswordLength> ScramblePassword(std::string_view answer);

PasswordPlan PlanPassword(std::string_view answer);

// Writes the plan's bytes into the image: all of them or, when the image is
// too short for the fields or cannot be written, none (the failure says why).
romimage::Status WritePassword(const romimage::KnownImage& image, const PasswordPlan& plan);

}  // namespace mapwindow
