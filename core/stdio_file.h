// A plain file of the game's own folder (settings, profiles), read in little-endian form. Only a regular file is
// opened, without waiting (see base/regular_file.h), and only for reading: every write of these files goes through
// replaceFile, which leaves the old file or the new one whole. Owns its FILE handle and closes it when destroyed.
// Nothing is logged.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/binary_reader.h"

namespace karvossa {

class StdioFile : public BinaryReader {
 public:
  StdioFile() = default;
  ~StdioFile() override;
  StdioFile(const StdioFile&) = delete;
  StdioFile& operator=(const StdioFile&) = delete;

  // Closes what is held, then opens the regular file at the path for reading. False for an empty path or when it
  // does not open, with errno saying why (EISDIR for a folder, ENXIO for a pipe, device or socket).
  bool open(std::string_view path);
  // The fclose result; 0 when nothing was open.
  int close();
  bool isOpen() const { return file_ != nullptr; }

  std::size_t read(void* destination, std::size_t count) override;
  // Taken once at the open: the game's files do not change while it reads them.
  std::size_t size() override { return size_; }
  std::size_t position() override;

  // The whole file from its start into bytes (replacing what they held). False, with the bytes empty, when it
  // holds more than maxBytes (errno EFBIG; nothing is read then) or a read fails (errno saying why).
  bool readWhole(std::vector<std::uint8_t>& bytes, std::size_t maxBytes);

 private:
  std::FILE* file_ = nullptr;
  std::size_t size_ = 0;
};

// The reason of a failed open or read for a log line: the system's text for the cause, with the bound for a file
// larger than its reader takes.
std::string readFailure(int cause, std::size_t maxBytes);

}  // namespace karvossa
