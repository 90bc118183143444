// Lists the entries of one directory of the file system, "." and ".." included (in no set order).
// Kinds come from lstat: a symbolic link is a file, whatever it points to, so walks never leave the tree.
#pragma once

#include <dirent.h>

#include <string>
#include <string_view>

namespace karvossa {

// Entry kinds; also bits of the masks that removeDirectory takes.
enum EntryKind : int {
  NoEntry = 0,
  FileEntry = 1,       // anything that is not a directory
  DirectoryEntry = 2,  // a directory other than "." and ".."
  DotEntry = 4,
  DotDotEntry = 8,
};

class DirectoryIterator {
 public:
  DirectoryIterator() = default;
  ~DirectoryIterator();
  DirectoryIterator(const DirectoryIterator&) = delete;
  DirectoryIterator& operator=(const DirectoryIterator&) = delete;

  // Ends a listing in progress and starts one of the directory (the working directory for an empty
  // path). True when it has an entry, which the first next() then keeps current.
  bool open(std::string_view directory);
  // Moves to the next entry; false when none is open or the listing has ended.
  bool next();
  EntryKind kind() const { return kind_; }
  const std::string& name() const { return name_; }
  void close();

 private:
  bool readEntry();

  DIR* handle_ = nullptr;
  std::string directory_;
  std::string name_;
  EntryKind kind_ = NoEntry;
  bool firstPending_ = false;
};

}  // namespace karvossa
