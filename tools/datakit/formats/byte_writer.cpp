/*
 * Appends integers, floats and strings to one byte vector, low byte first whatever the host's own
 * order. Signed and float values go through u32, and strings put their length first. patchU32
 * overwrites bytes already written and does not grow the buffer.
 */
#include "tools/datakit/formats/byte_writer.h"

#include <bit>
#include <stdexcept>

namespace karvossa {

void ByteWriter::u8(uint8_t value) { data_.push_back(value); }

void ByteWriter::u16(uint16_t value) {
  data_.push_back(static_cast<uint8_t>(value));
  data_.push_back(static_cast<uint8_t>(value >> 8));
}

void ByteWriter::u32(uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) data_.push_back(static_cast<uint8_t>(value >> shift));
}

void ByteWriter::i32(int32_t value) { u32(static_cast<uint32_t>(value)); }

// Stores the bit pattern, not a converted number: 1.0 is 0x3F800000 and is written as 00 00 80 3F.
void ByteWriter::f32(float value) { u32(std::bit_cast<uint32_t>(value)); }

void ByteWriter::string16(std::string_view text) {
  // Checked before anything is appended, so a throw leaves the buffer unchanged. Without it a
  // length of 65536 would be written as 0.
  if (text.size() > 0xFFFF) throw std::length_error("string16 longer than 65535 bytes");
  u16(static_cast<uint16_t>(text.size()));
  data_.insert(data_.end(), text.begin(), text.end());
}

void ByteWriter::string32(std::string_view text) {
  u32(static_cast<uint32_t>(text.size()));
  data_.insert(data_.end(), text.begin(), text.end());
}

void ByteWriter::bytes(const std::vector<uint8_t>& data) { data_.insert(data_.end(), data.begin(), data.end()); }

void ByteWriter::patchU32(size_t offset, uint32_t value) {
  if (offset + 4 > data_.size()) throw std::out_of_range("patchU32 past the end");
  for (int i = 0; i < 4; ++i) data_[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace karvossa
