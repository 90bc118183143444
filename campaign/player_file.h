// The player.dat form of a profile (little-endian, version 5). Decoding checks every count against the bytes
// left and every value that later code uses as an index, a divisor or a ship class, and fails as a whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/binary_reader.h"
#include "campaign/profile_data.h"

namespace karvossa {

inline constexpr std::uint16_t kPlayerFileVersion = 5;
// A profile at the campaign's end is a few kB, most of it the 100 pilots' records; the mail and the battles won
// stay far below this.
inline constexpr std::size_t kMaxPlayerFileBytes = std::size_t{4} << 20;

std::vector<std::uint8_t> encodePlayerFile(const ProfileData& profile);
// False, leaving `profile` untouched, for a file of another version, a short file or damaged values.
bool decodePlayerFile(std::span<const std::uint8_t> bytes, ProfileData& profile);
// The stored name of a version-5 file, reading the header and the name and nothing after them; "" for any other
// bytes.
std::string decodeProfileName(BinaryReader& in);

}  // namespace karvossa
