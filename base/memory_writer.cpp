/*
 * Numbers are split into bytes by shifting, lowest byte first, so the output does not depend on
 * the byte order of the machine.
 */
#include "base/memory_writer.h"

#include <bit>

namespace karvossa {

// 0x1234 with a byteCount of 2 appends 0x34, then 0x12. The count must not exceed 4, since
// shifting a 32-bit value by 32 is undefined.
void MemoryWriter::writeLittleEndian(std::uint32_t value, int byteCount) {
  for (int i = 0; i < byteCount; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void MemoryWriter::writeUint8(std::uint8_t value) { writeLittleEndian(value, 1); }
void MemoryWriter::writeUint16(std::uint16_t value) { writeLittleEndian(value, 2); }
void MemoryWriter::writeUint32(std::uint32_t value) { writeLittleEndian(value, 4); }
void MemoryWriter::writeInt32(std::int32_t value) { writeLittleEndian(static_cast<std::uint32_t>(value), 4); }
void MemoryWriter::writeFloat(float value) { writeLittleEndian(std::bit_cast<std::uint32_t>(value), 4); }

void MemoryWriter::writeString32(std::string_view text) {
  writeUint32(static_cast<std::uint32_t>(text.size()));
  bytes_.insert(bytes_.end(), text.begin(), text.end());
}

}  // namespace karvossa
