// A whole file read into one heap buffer {begin, end}, for music decoded from memory: the current track
// (`musicFile`) and the intro player's music are held this way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace karvossa {

class MemoryFile {
 public:
  // The largest file taken as a track: hours of music, and still a bounded read.
  static constexpr size_t kMaxBytes = size_t{128} << 20;

  // Reads the file through the search roots. A file that cannot be opened or read changes nothing and logs
  // nothing: the old bytes stay (so the previous track plays again). A file larger than kMaxBytes, or one whose
  // first bytes are no Ogg page, is refused before it is read: nothing changes and `refusal`, when given, says
  // why. True when the bytes were read.
  bool load(const std::string& name, std::string* refusal = nullptr);
  // Frees the bytes.
  void release();

  const uint8_t* begin() const { return bytes_.get(); }
  const uint8_t* end() const { return bytes_.get() + size_; }
  size_t size() const { return size_; }
  bool holdsBytes() const { return size_ > 0; }
  // The name the bytes were read from ("" when none are held), for messages about them.
  const std::string& name() const { return name_; }

 private:
  std::unique_ptr<uint8_t[]> bytes_;
  size_t size_ = 0;
  std::string name_;
};

}  // namespace karvossa
