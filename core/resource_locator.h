// The search roots and .box archives behind openResource.
//
// A name is looked up under every root, the root added last first. Within a root the plain file wins;
// otherwise each directory on the name's path, innermost first, may stand in as a zip archive of the
// same name plus ".box" holding the rest of the path. Archive paths match in any letter case, entry
// names inside an archive exactly. On disk a plain file whose letter case differs from the name is
// still found (with an error line, since the data set should name its files exactly).
// A damaged entry counts as not found (the search goes on) with an error line naming it.
// Archives are opened on first need and stay open, indexed, until the locator is destroyed or cleared.
// Files put in memory stand in for the disk at their exact path and are tried before it, as plain
// files and as archives, so a reader can be fed bytes without writing them anywhere.
#pragma once

#include <unzip.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_compare.h"

namespace karvossa {

struct BoxEntry {
  std::uint64_t uncompressedSize = 0;
  std::uint64_t compressedSize = 0;
  std::uint32_t compressionMethod = 0;
  std::uint32_t crc = 0;
  unz64_file_pos position{};
};

// Whether an archive of archiveSize bytes can hold the entry as declared: stored entries keep their
// size, deflate expands a byte into at most about 1032, and no entry exceeds INT_MAX bytes.
bool isPlausibleEntry(const BoxEntry& entry, std::uint64_t archiveSize);

// One open zip file and its index by entry name (backslashes turned into '/').
class BoxArchive {
 public:
  BoxArchive(unzFile zip, std::string path, std::uint64_t fileSize);
  ~BoxArchive();
  BoxArchive(const BoxArchive&) = delete;
  BoxArchive& operator=(const BoxArchive&) = delete;

  const std::string& path() const { return path_; }
  const std::map<std::string, BoxEntry, std::less<>>& entries() const { return entries_; }
  // The entry's inflated bytes, or false with an error line when the entry inflates to more or fewer
  // bytes than declared, fails its checksum or declares a size this archive cannot hold. False without
  // a line when absent. The buffer grows with the data that really comes out, never ahead of it.
  bool readEntry(std::string_view name, std::vector<std::uint8_t>& bytes);

 private:
  void buildIndex();

  unzFile zip_;
  std::string path_;
  std::uint64_t fileSize_;
  std::map<std::string, BoxEntry, std::less<>> entries_;
};

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// What a lookup found: a plain file open for binary reading, or else the bytes of an archive entry.
struct LocatedResource {
  std::unique_ptr<std::FILE, FileCloser> file;
  std::vector<std::uint8_t> bytes;
};

class ResourceLocator {
 public:
  // Appends a root ('/' is added unless it ends in one); an equal root already present moves to the end.
  void addSearchRoot(std::string_view directory);
  const std::vector<std::string>& roots() const { return roots_; }
  // The archive at the path, opened and indexed on first use; nullptr when there is none (tried again
  // next time) or when the file there is no readable zip (reported once, then remembered as unusable).
  BoxArchive* findArchive(std::string_view path);
  // The search described above; reportCase asks for the error line when a plain file is found
  // only by ignoring letter case. Nothing for an empty name or a name that no root provides; errno is then
  // ENOENT, or why a plain file that is there could not be read (EACCES, EISDIR, EIO).
  std::optional<LocatedResource> locate(std::string_view name, bool reportCase);
  // Puts the bytes at the path (replacing bytes already there); an archive opened from that path is
  // closed, to be opened again from the new bytes.
  void addMemoryFile(std::string_view path, std::vector<std::uint8_t> bytes);
  // True when the root is a folder on disk or holds files in memory.
  bool rootExists(std::string_view root) const;
  // Forgets every root and every file in memory, and closes every archive.
  void clear();

 private:
  // Keeps the opened archive (or, for nullptr, the path as unusable) under the path.
  BoxArchive* openArchive(std::string_view path, unzFile zip, std::uint64_t fileSize);

  std::vector<std::string> roots_;
  // Declared before the archives, which may read from it, so that it is destroyed after them.
  std::map<std::string, std::vector<std::uint8_t>, std::less<>> memoryFiles_;
  std::map<std::string, std::unique_ptr<BoxArchive>, NoCaseLess> archives_;
};

extern ResourceLocator resourceLocator;

// addSearchRoot on the global locator.
void addSearchRoot(std::string_view directory);

}  // namespace karvossa
