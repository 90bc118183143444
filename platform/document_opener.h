// Opening a document with the desktop's default program: xdg-open with the path as its only argument, started
// directly (never through a shell, so no character of the path is interpreted).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace karvossa {

// Starts program (looked up on PATH) with the given arguments; returns its pid, or -1 when it cannot start.
// The caller reaps it.
pid_t spawnProgram(const std::string& program, const std::vector<std::string>& arguments);

// The argument handed to xdg-open for path: a path starting with '-' is prefixed with "./" so it is never read
// as an option.
std::string documentArgument(const std::string& path);

// Starts xdg-open for path and reaps it in the background; false when it cannot be started.
bool openDocument(const std::string& path);

}  // namespace karvossa
