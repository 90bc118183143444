// The player.dat form of a profile (little-endian, version 5). Decoding checks every count against the bytes
// left and every value that later code uses as an index, a divisor or a ship class, and fails as a whole.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "campaign/profile_data.h"

namespace karvossa {

inline constexpr std::uint16_t kPlayerFileVersion = 5;

std::vector<std::uint8_t> encodePlayerFile(const ProfileData& profile);
// False, leaving `profile` untouched, for a file of another version, a short file or damaged values.
bool decodePlayerFile(std::span<const std::uint8_t> bytes, ProfileData& profile);
// The stored name of a version-5 file; "" for any other bytes.
std::string decodeProfileName(std::span<const std::uint8_t> bytes);

}  // namespace karvossa
