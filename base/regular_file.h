// Opening a file that the player can change or replace between two runs (settings, profiles, controls, music,
// loose data files, and what the game writes in its folder). Only a regular file is opened: a folder, named pipe,
// device or socket of that name is refused, and the open itself never waits, as opening a named pipe with no
// writer (or no reader) would, for ever.
#pragma once

#include <fcntl.h>
#include <sys/types.h>

#include <string>

namespace karvossa {

// A descriptor opened with the flags (and the mode, when they create the file), or -1 with errno saying why:
// EISDIR for a folder, ENXIO for anything else that is not a regular file. The caller closes it.
int openRegularFile(const std::string& path, int flags = O_RDONLY, mode_t mode = 0);

}  // namespace karvossa
