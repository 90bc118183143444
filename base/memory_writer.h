// Little-endian values appended to a byte buffer in file order, for files that are built whole in memory and then
// written in one go (so that a save can go to a temporary file and be renamed over the old one).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace karvossa {

class MemoryWriter {
 public:
  void writeUint8(std::uint8_t value);
  void writeUint16(std::uint16_t value);
  void writeUint32(std::uint32_t value);
  void writeInt32(std::int32_t value);
  void writeFloat(float value);
  // A uint32 byte count, then the bytes (no terminator): the form BinaryReader::readString32 reads back.
  void writeString32(std::string_view text);

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  void writeLittleEndian(std::uint32_t value, int byteCount);

  std::vector<std::uint8_t> bytes_;
};

}  // namespace karvossa
