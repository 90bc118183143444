// Test fixtures for the file services: a scratch directory removed afterwards, files and .box
// archives written at test time, and a capture of the run log's lines.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace karvossa::testing {

class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::string& path() const { return path_; }
  // path() + '/' + relative
  std::string at(const std::string& relative) const;

 private:
  std::string path_;
};

// Writes the bytes, creating the directories on the way.
void writeBytes(const std::string& path, const std::string& bytes);
std::string readBytes(const std::string& path);

struct BoxMember {
  std::string name;
  std::string bytes;
  bool deflate = true;
};
// A zip archive holding the members in order, written with minizip's writer.
void writeBox(const std::string& path, const std::vector<BoxMember>& members);

// What may stand at a file's name instead of a regular file: a named pipe that nobody reads or writes, a folder, a
// link to a device.
struct NonRegularFile {
  const char* name;
  int (*make)(const char* path);
  unsigned kind;  // the S_IFMT bits that lstat then reports
};
extern const NonRegularFile kNonRegularFiles[3];

// Collects every line written to the run log while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::string text() const { return stream_.str(); }
  // Whether a warning with that text was logged; for an empty text, whether nothing at all was.
  bool warned(const std::string& warning) const;

 private:
  std::ostringstream stream_;
};

}  // namespace karvossa::testing
