// A whole file read into one heap buffer, for music decoded from memory.
#pragma once

#include <memory>
#include <string>

namespace karvossa {

class MemoryFile {
 public:
  // Reads the file through the search roots; on failure the old bytes stay.
  bool load(const std::string& name);
  // Frees the bytes.
  void release();

  const unsigned char* begin() const { return bytes_.get(); }
  const unsigned char* end() const { return bytes_.get() + size_; }
  size_t size() const { return size_; }

 private:
  std::unique_ptr<unsigned char[]> bytes_;
  size_t size_ = 0;
};

}  // namespace karvossa
