// Test helpers for files: a fresh directory under the test temporary folder, removed with everything in it at the end
// of the scope.
#pragma once

#include <filesystem>
#include <string>

namespace karvossa {

class TempDirectory {
 public:
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The whole file, bytes as they are; empty when it cannot be read.
std::string readFileText(const std::string& path);

}  // namespace karvossa
