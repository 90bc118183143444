// Opening a file that the player can change or replace between two runs (settings, profiles, controls, music
// and loose data files). Only a regular file is opened: a folder, named pipe, device or socket of that name is
// refused, and the open itself never waits, as opening a named pipe with no writer would, for ever.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace karvossa {

// A descriptor open for reading, or -1 with errno saying why: EISDIR for a folder, ENXIO for anything else that
// is not a regular file. The caller closes it.
int openRegularFile(const std::string& path);

// The whole regular file into bytes (replacing what they held); false, with the bytes empty and errno saying
// why, when it cannot be opened or a read fails.
bool readRegularFile(const std::string& path, std::vector<std::uint8_t>& bytes);

}  // namespace karvossa
