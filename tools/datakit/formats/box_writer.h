// Packs files into a .box archive (a zip file written with minizip), deterministically: entries in the order
// given, a fixed time stamp, deflate level 6.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace karvossa {

// Entry names use "/" separators and are stored as given. Throws std::runtime_error when writing fails.
void writeBoxArchive(const std::string& path, const std::map<std::string, std::vector<uint8_t>>& entries);

}  // namespace karvossa
