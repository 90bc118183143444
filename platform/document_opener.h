// Opening a document with the desktop's default program: xdg-open with the document as its only argument,
// started directly (never through a shell, so no character of the path is interpreted).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace karvossa {

// Starts program (looked up on PATH) with the given arguments; returns its pid, or -1 with errno when it cannot
// start. The caller reaps it.
pid_t spawnProgram(const std::string& program, const std::vector<std::string>& arguments);

// What xdg-open is given for path: an http:// or https:// address unchanged, else the file's absolute path with
// links resolved; empty when the file does not exist. Either way it never starts with '-', so it is never read
// as an option.
std::string documentArgument(const std::string& path);

// Starts xdg-open for the argument and reaps it in the background; false (errno set) when it cannot start.
bool startDocumentViewer(const std::string& argument);

}  // namespace karvossa
