// Path helpers for the program's own files. '/' is the separator; a '\' in a path given to these
// functions is read as one. Failures are reported by results only; nothing is logged.
#pragma once

#include <string>
#include <string_view>

namespace karvossa {

// The path with every backslash turned into '/'.
std::string toSlashes(std::string_view path);

// directory + '/' + name; no separator is added when the directory is empty or already ends in one.
std::string joinPath(std::string_view directory, std::string_view name);

// The lower-case text after the last '.', when that '.' comes after the last separator; else "".
std::string fileExtension(std::string_view path);
// Replaces the extension (keeping its point), or appends '.' and the extension when there is none.
std::string replaceExtension(std::string_view path, std::string_view extension);

// 0 nothing there, 2 a directory (a link to one included), 1 anything else.
int pathKind(std::string_view path);

// True when the directory is created or already exists as one. Recursive creation makes every
// missing directory along the path from the left first and stops at the first that cannot be made. On failure
// errno holds the reason of the level that refused.
bool createDirectory(std::string_view path, bool recursive);
// Deletes every entry whose kind (EntryKind) is in the mask: files (symbolic links included, never
// their targets) with deleteFile, directories by the same rule; then removes the directory itself.
// True when that last removal succeeds. A path that is itself a symbolic link is never walked.
bool removeDirectory(std::string_view path, int kindMask);
bool deleteFile(std::string_view path);

// The path as it is spelled on disk when every part matches without regard to letter case (an exact
// match preferred), else "". Parts "." and ".." are kept as they are.
std::string findPathIgnoringCase(std::string_view path);
// The path made absolute against the working directory, without resolving links.
std::string fullPath(std::string_view path);

}  // namespace karvossa
