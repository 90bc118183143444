/*
 * Sorts ranks instead of entries, which are only read. resize must come first with the number of
 * entries, since sort takes its count and starting order from there. Each pass that moves anything
 * writes into scratch_ and swaps it with ranks_.
 */
#include "render/float_radix_sort.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace karvossa {

namespace {

constexpr int kPasses = 4;
constexpr int kSignPass = 3;
constexpr uint32_t kFirstNegativeByte = 128;

uint32_t keyBits(const std::byte* entry) {
  uint32_t bits = 0;
  std::memcpy(&bits, entry, sizeof bits);
  return bits;
}

uint32_t byteOf(uint32_t bits, int pass) { return (bits >> (8 * pass)) & 0xFFu; }

}  // namespace

void FloatRadixSort::resize(uint32_t count) {
  count_ = count;
  // Without growth both halves stay where an earlier count put them, perhaps swapped; each still
  // has room for count ranks.
  if (rankBuffer_.size() < 2 * static_cast<size_t>(count)) {
    rankBuffer_.assign(2 * static_cast<size_t>(count), 0);
    ranks_ = rankBuffer_.data();
    scratch_ = ranks_ + count;
  }
  for (uint32_t i = 0; i < count; ++i) ranks_[i] = i;
}

void FloatRadixSort::sort(const std::byte* entries, size_t entrySize) {
  if (count_ == 0) return;
  // Byte counts do not depend on order, so one reading serves all four passes.
  std::array<std::array<uint32_t, 256>, kPasses> counts{};
  for (uint32_t i = 0; i < count_; ++i) {
    const uint32_t bits = keyBits(entries + i * entrySize);
    for (int pass = 0; pass < kPasses; ++pass) ++counts[pass][byteOf(bits, pass)];
  }
  const uint32_t firstBits = keyBits(entries);
  std::array<uint32_t, 256> offsets{};
  for (int pass = 0; pass < kPasses; ++pass) {
    const std::array<uint32_t, 256>& count = counts[pass];
    const uint32_t shared = byteOf(firstBits, pass);
    // For keys 1.0 (0x3F800000) and 2.0 (0x40000000) the two low bytes agree, so only the upper
    // two passes run.
    if (count[shared] == count_) {
      // All keys negative: the lower passes left them by ascending magnitude.
      if (pass == kSignPass && shared >= kFirstNegativeByte && count_ >= 2) std::reverse(ranks_, ranks_ + count_);
      continue;
    }
    if (pass < kSignPass) {
      offsets[0] = 0;
      for (int v = 0; v < 255; ++v) offsets[v + 1] = offsets[v] + count[v];
      for (uint32_t i = 0; i < count_; ++i) {
        const uint32_t rank = ranks_[i];
        scratch_[offsets[byteOf(keyBits(entries + rank * entrySize), pass)]++] = rank;
      }
    } else {
      // Negative keys first, the largest magnitude first, each byte's run filled from its end.
      offsets[255] = count[255];
      // For negative bytes offsets holds the end of each run. Keys -1, -2 and 1 have top bytes
      // 0xBF, 0xC0 and 0x3F: the ends are 2 and 1, and the non-negative keys start at 2, giving
      // -2, -1, 1.
      for (uint32_t v = 254; v >= kFirstNegativeByte; --v) offsets[v] = offsets[v + 1] + count[v];
      offsets[0] = offsets[kFirstNegativeByte];
      for (int v = 0; v < 127; ++v) offsets[v + 1] = offsets[v] + count[v];
      for (uint32_t i = 0; i < count_; ++i) {
        const uint32_t rank = ranks_[i];
        const uint32_t v = byteOf(keyBits(entries + rank * entrySize), pass);
        if (v >= kFirstNegativeByte)
          scratch_[--offsets[v]] = rank;
        else
          scratch_[offsets[v]++] = rank;
      }
    }
    std::swap(ranks_, scratch_);
  }
}

}  // namespace karvossa
