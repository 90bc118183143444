/*
 * Builds numbers and texts from the read, size and position that a derived source supplies.
 * Numbers are put together byte by byte, so the result does not depend on the byte order of the
 * machine.
 */
#include "base/binary_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace karvossa {

std::size_t BinaryReader::bytesLeft() {
  const std::size_t total = size();
  const std::size_t at = position();
  // A position at or past the end gives 0; the unsigned difference would wrap to a huge count.
  return at < total ? total - at : 0;
}

std::uint32_t BinaryReader::readLittleEndian(std::size_t byteCount) {
  std::uint8_t bytes[4] = {};
  // byteCount must not exceed the 4 bytes of the array.
  if (read(bytes, byteCount) != byteCount) return 0;
  std::uint32_t value = 0;
  // Starts at the last, highest byte: 34 12 gives 0x12, then 0x1234.
  for (std::size_t i = byteCount; i-- > 0;) value = (value << 8) | bytes[i];
  return value;
}

std::uint8_t BinaryReader::readUint8() { return static_cast<std::uint8_t>(readLittleEndian(1)); }
std::uint16_t BinaryReader::readUint16() { return static_cast<std::uint16_t>(readLittleEndian(2)); }
std::uint32_t BinaryReader::readUint32() { return readLittleEndian(4); }
std::int32_t BinaryReader::readInt32() { return static_cast<std::int32_t>(readLittleEndian(4)); }
float BinaryReader::readFloat() { return std::bit_cast<float>(readLittleEndian(4)); }

std::string BinaryReader::readString(std::size_t count) {
  std::string text(std::min(count, bytesLeft()), '\0');
  text.resize(read(text.data(), text.size()));
  // The string's own terminator stops strlen when the bytes hold no zero.
  text.resize(std::strlen(text.c_str()));
  return text;
}

std::string BinaryReader::readString32() { return readString(readUint32()); }
std::string BinaryReader::readString16() { return readString(readUint16()); }

}  // namespace karvossa
