// A fuzz target's own plain file, in a private folder in memory-backed storage where there is one; the file and
// its folder are removed at exit.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>

namespace karvossa::fuzz {

class ScratchFile {
 public:
  explicit ScratchFile(std::string name) : name_(std::move(name)) {
    if (mkdtemp(folder_.data()) == nullptr) std::abort();
  }
  ~ScratchFile() {
    unlink(path().c_str());
    rmdir(folder_.c_str());
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const std::string& folder() const { return folder_; }
  std::string path() const { return folder_ + "/" + name_; }

 private:
  std::string name_;
  std::string folder_ = access("/dev/shm", W_OK) == 0 ? "/dev/shm/karvossa-fuzz-XXXXXX" : "/tmp/karvossa-fuzz-XXXXXX";
};

}  // namespace karvossa::fuzz
