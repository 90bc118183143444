// A growing little-endian byte buffer for the data kit's binary writers.
// Values are appended in file order; patch operations fill in offsets known only later.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace karvossa {

class ByteWriter {
 public:
  void u8(uint8_t value);
  void u16(uint16_t value);
  void u32(uint32_t value);
  void i32(int32_t value);
  void f32(float value);
  // A u16 (or u32) byte count, then the bytes without a terminator.
  void string16(std::string_view text);
  void string32(std::string_view text);
  void bytes(const std::vector<uint8_t>& data);
  void patchU32(size_t offset, uint32_t value);

  size_t size() const { return data_.size(); }
  const std::vector<uint8_t>& data() const { return data_; }
  std::vector<uint8_t> take() { return std::move(data_); }

 private:
  std::vector<uint8_t> data_;
};

}  // namespace karvossa
