/*
 * Edits path text and asks the file system about paths. The functions that reach the disk mostly
 * pass their argument through toSlashes first, so the system calls see '/' as the separator.
 * createDirectory chooses its next step from the errno that makeDirectory leaves, so no call that
 * may change errno belongs between the two. findPathIgnoringCase resolves a path from left to
 * right, looking up each part inside the spelling found so far.
 */
#include "core/file_paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <vector>

#include "base/text_compare.h"
#include "core/directory_iterator.h"

namespace karvossa {

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// Position of the point that starts the extension, or npos.
std::size_t extensionPoint(std::string_view path) {
  // In "maps.old/readme" the last point is at 4 and the separator at 8, so the point belongs to a
  // directory name and the file has no extension.
  const std::size_t point = path.rfind('.');
  if (point == std::string_view::npos) return point;
  const std::size_t separator = path.find_last_of("/\\");
  if (separator != std::string_view::npos && separator > point) return std::string_view::npos;
  return point;
}

// On failure errno tells why: EEXIST when something other than a directory is in the way.
bool makeDirectory(const std::string& path) {
  if (mkdir(path.c_str(), 0755) == 0) return true;
  if (errno != EEXIST) return false;
  // pathKind follows links, so a link to a directory counts as success. Its own system calls may
  // overwrite errno, which is why EEXIST is put back afterwards.
  const bool isDirectory = pathKind(path) == DirectoryEntry;
  errno = EEXIST;
  return isDirectory;
}

// The entry of the directory whose name matches part: the exact name when present, otherwise the
// smallest (by bytes) of those equal without regard to case, so the choice does not hang on the
// order of the listing.
std::string findEntryIgnoringCase(const std::string& directory, const std::string& part) {
  struct stat info {};
  // lstat rather than stat, so that a link whose target is gone still counts as an exact match.
  if (lstat(joinPath(directory, part).c_str(), &info) == 0) return part;
  // An empty directory stands for the start of a relative path; opendir would refuse the empty
  // string.
  DIR* handle = opendir(directory.empty() ? "." : directory.c_str());
  if (handle == nullptr) return {};
  std::string best;
  while (const dirent* entry = readdir(handle)) {
    const std::string_view name = entry->d_name;
    // Bytes decide between several matches: "README" wins over "Readme" because 'E' sorts before
    // 'e'. The name is copied because a later readdir may overwrite the entry.
    if (equalsNoCase(name, part) && (best.empty() || name < best)) best = name;
  }
  closedir(handle);
  return best;
}

}  // namespace

std::string toSlashes(std::string_view path) {
  std::string result(path);
  std::replace(result.begin(), result.end(), '\\', '/');
  return result;
}

std::string joinPath(std::string_view directory, std::string_view name) {
  std::string result(directory);
  if (!result.empty() && !isSeparator(result.back())) result += '/';
  result += name;
  return result;
}

std::string fileExtension(std::string_view path) {
  const std::size_t point = extensionPoint(path);
  if (point == std::string_view::npos) return {};
  std::string extension(path.substr(point + 1));
  // tolower is undefined for negative values other than EOF, and a plain char above 127 may be
  // negative; hence the cast.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

std::string replaceExtension(std::string_view path, std::string_view extension) {
  const std::size_t point = extensionPoint(path);
  // Without an extension point is npos, and substr then keeps the whole path. The extension is
  // passed without its point: "a/b.txt" with "dat" gives "a/b.dat".
  std::string result(path.substr(0, point));
  result += '.';
  result += extension;
  return result;
}

int pathKind(std::string_view path) {
  const std::string name = toSlashes(path);
  struct stat info {};
  if (lstat(name.c_str(), &info) != 0) return NoEntry;
  // For a link, stat overwrites info with the target's data. A link that leads nowhere is still an
  // entry, so it is reported as a file rather than as nothing.
  if (S_ISLNK(info.st_mode) && stat(name.c_str(), &info) != 0) return FileEntry;
  return S_ISDIR(info.st_mode) ? DirectoryEntry : FileEntry;
}

bool createDirectory(std::string_view path, bool recursive) {
  const std::string name = toSlashes(path);
  if (makeDirectory(name)) return true;
  // Only a missing level is worth making; any other refusal is the reason, and so is the first level that fails
  // (a later one would only find that level missing).
  if (!recursive || errno != ENOENT || name.empty()) return false;
  // Starting at 1 skips the root slash of an absolute path. For "a/b/c" the loop makes "a" and
  // "a/b", and the last line makes the full path.
  for (std::size_t k = name.find('/', 1); k != std::string::npos; k = name.find('/', k + 1)) {
    if (!makeDirectory(name.substr(0, k))) return false;
    // With a trailing slash, as in "a/b/", the level just made was already the last one.
    if (k + 1 == name.size()) return true;
  }
  return makeDirectory(name);
}

bool removeDirectory(std::string_view path, int kindMask) {
  const std::string name = toSlashes(path);
  struct stat info {};
  if (lstat(name.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  if (kindMask != 0) {
    // The names are collected before anything is deleted, since removing entries during a listing
    // can change what the rest of it returns.
    std::vector<std::pair<EntryKind, std::string>> entries;
    DirectoryIterator listing;
    if (listing.open(name)) {
      while (listing.next()) {
        if ((listing.kind() & kindMask) != 0) entries.emplace_back(listing.kind(), listing.name());
      }
    }
    for (const auto& [kind, entry] : entries) {
      if (kind == FileEntry) deleteFile(joinPath(name, entry));
      if (kind == DirectoryEntry) removeDirectory(joinPath(name, entry), kindMask);
    }
  }
  // rmdir refuses a directory that still has entries, so an entry the mask left out or a deletion
  // that failed inside shows up here as false.
  return rmdir(name.c_str()) == 0;
}

bool deleteFile(std::string_view path) { return unlink(toSlashes(path).c_str()) == 0; }

std::string findPathIgnoringCase(std::string_view path) {
  const std::string name = toSlashes(path);
  std::string result = name.starts_with('/') ? "/" : "";
  std::size_t start = result.size();
  // The bound includes name.size(), so a path ending in '/' gets one last empty part; its slash
  // was already added in the round before.
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    const std::string part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") {
      result += part;
    } else {
      const std::string found = findEntryIgnoringCase(result, part);
      if (found.empty()) return {};
      result += found;
    }
    if (end < name.size()) result += '/';
    start = end + 1;
  }
  return result;
}

std::string fullPath(std::string_view path) {
  const std::string name = toSlashes(path);
  if (name.starts_with('/')) return name;
  std::string directory(4096, '\0');
  if (getcwd(directory.data(), directory.size()) == nullptr) return name;
  // Cuts the zero padding behind the text getcwd wrote; otherwise the joined name would come after
  // the padding.
  directory.resize(directory.find('\0'));
  return joinPath(directory, name);
}

}  // namespace karvossa
