// Opening a file that the player can change or replace between two runs (settings, profiles, controls, music
// and loose data files). Only a regular file is opened: a folder, named pipe, device or socket of that name is
// refused, and the open itself never waits, as opening a named pipe with no writer would, for ever.
#pragma once

#include <string>

namespace karvossa {

// A descriptor open for reading, or -1 with errno saying why: EISDIR for a folder, ENXIO for anything else that
// is not a regular file. The caller closes it.
int openRegularFile(const std::string& path);

}  // namespace karvossa
