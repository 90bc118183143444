// A plain file of the working directory (profiles, controls, screenshots), read and written in
// little-endian form. Owns its FILE handle and closes it when destroyed. Nothing is logged.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "base/binary_reader.h"

namespace karvossa {

class StdioFile : public BinaryReader {
 public:
  StdioFile() = default;
  ~StdioFile() override;
  StdioFile(const StdioFile&) = delete;
  StdioFile& operator=(const StdioFile&) = delete;

  // Closes what is held, then opens the path with an fopen mode ("rb", "wb", ...). False for an
  // empty path or when the file does not open.
  bool open(std::string_view path, const char* mode);
  // The fclose result; 0 when nothing was open.
  int close();
  bool isOpen() const { return file_ != nullptr; }

  std::size_t read(void* destination, std::size_t count) override;
  // One fstat at the first call and again only after a write, so reading field by field seeks nothing.
  std::size_t size() override;
  std::size_t position() override;

  // Each gives true when every byte was written.
  bool write(const void* source, std::size_t count);
  bool writeUint8(std::uint8_t value);
  bool writeUint16(std::uint16_t value);
  bool writeUint32(std::uint32_t value);
  bool writeInt32(std::int32_t value);
  bool writeFloat(float value);
  // A uint32 byte count, then the bytes (no terminator): the form readString32 reads back.
  bool writeString32(std::string_view text);

 private:
  bool writeLittleEndian(std::uint32_t value, std::size_t byteCount);

  std::FILE* file_ = nullptr;
  std::size_t size_ = 0;
  bool sizeKnown_ = false;
  bool written_ = false;  // since the size was taken
};

}  // namespace karvossa
