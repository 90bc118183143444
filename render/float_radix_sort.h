// The order of the transparent list: a least-significant-byte-first radix sort over the bit patterns of 32-bit
// float keys, in four passes of 8 bits, that skips the passes which cannot change the order. The result ascends
// in floating-point order with all negative keys first; equal non-negative keys keep their input order, equal
// negative keys come out reversed. The rank buffer only grows, so sorting allocates nothing once the largest
// count has been seen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace karvossa {

class FloatRadixSort {
 public:
  // Prepares for `count` keys: grows the buffer to twice the count when it holds fewer ranks, then resets the
  // order to the identity.
  void resize(uint32_t count);
  // Orders `count` entries of `entrySize` bytes each, whose first 4 bytes hold the float key.
  void sort(const std::byte* entries, size_t entrySize);

  // The first count() ranks are the indexes of the entries in ascending key order.
  const uint32_t* ranks() const { return ranks_; }
  uint32_t count() const { return count_; }
  size_t capacity() const { return rankBuffer_.size(); }

 private:
  uint32_t count_ = 0;
  std::vector<uint32_t> rankBuffer_;
  uint32_t* ranks_ = nullptr;
  uint32_t* scratch_ = nullptr;
};

}  // namespace karvossa
