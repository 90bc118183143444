#include "core/directory_iterator.h"

#include <sys/stat.h>

#include "core/file_paths.h"

namespace karvossa {

DirectoryIterator::~DirectoryIterator() { close(); }

bool DirectoryIterator::open(std::string_view directory) {
  close();
  directory_ = directory.empty() ? std::string(".") : toSlashes(directory);
  handle_ = opendir(directory_.c_str());
  if (handle_ == nullptr) return false;
  firstPending_ = readEntry();
  return firstPending_;
}

bool DirectoryIterator::next() {
  if (handle_ == nullptr || kind_ == NoEntry) return false;
  if (firstPending_) {
    firstPending_ = false;
    return true;
  }
  return readEntry();
}

bool DirectoryIterator::readEntry() {
  const dirent* entry = readdir(handle_);
  if (entry == nullptr) {
    name_.clear();
    kind_ = NoEntry;
    return false;
  }
  name_ = entry->d_name;
  if (name_ == ".") {
    kind_ = DotEntry;
  } else if (name_ == "..") {
    kind_ = DotDotEntry;
  } else {
    struct stat info {};
    const bool isDirectory = lstat(joinPath(directory_, name_).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    kind_ = isDirectory ? DirectoryEntry : FileEntry;
  }
  return true;
}

void DirectoryIterator::close() {
  if (handle_ != nullptr) closedir(handle_);
  handle_ = nullptr;
  name_.clear();
  kind_ = NoEntry;
  firstPending_ = false;
}

}  // namespace karvossa
