// A BinaryReader over bytes held in memory (not owned: they must outlive the reader). It remembers whether any
// read came up short, so a parser can read a whole record and check once that the bytes were all there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/binary_reader.h"

namespace karvossa {

class MemoryReader : public BinaryReader {
 public:
  explicit MemoryReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t read(void* destination, std::size_t count) override;
  std::size_t size() override { return bytes_.size(); }
  std::size_t position() override { return at_; }

  // True once a read asked for more bytes than were left.
  bool ranShort() const { return ranShort_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  bool ranShort_ = false;
};

}  // namespace karvossa
