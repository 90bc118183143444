// Little-endian readers shared by the byte sources of the program (resource files, plain files).
// A value that the source cannot supply in full reads as zero; a length-prefixed text never asks
// for more bytes than are left, so a damaged length gives a short text and no huge allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace karvossa {

class BinaryReader {
 public:
  virtual ~BinaryReader() = default;

  // One read of up to count bytes; the number of bytes read.
  virtual std::size_t read(void* destination, std::size_t count) = 0;
  // Byte size of the whole source and the current read position (0 when nothing is open).
  virtual std::size_t size() = 0;
  virtual std::size_t position() = 0;

  std::size_t bytesLeft();

  std::uint8_t readUint8();
  std::uint16_t readUint16();
  std::uint32_t readUint32();
  std::int32_t readInt32();
  float readFloat();

  // Reads count bytes (at most what is left) and gives them as a text cut at the first zero byte.
  std::string readString(std::size_t count);
  // A uint32 (or uint16) length, then readString of that length. A length that cannot be read is 0.
  std::string readString32();
  std::string readString16();

 private:
  std::uint32_t readLittleEndian(std::size_t byteCount);
};

}  // namespace karvossa
