// 1/sqrt(x) by the bit trick and one Newton step; about 0.2% accurate, for hot loops that tolerate it.
#pragma once

#include <bit>
#include <cstdint>

namespace karvossa {

inline float fastInverseSqrt(float x) {
  const uint32_t i = 0x5F3759DFu - (std::bit_cast<uint32_t>(x) >> 1);
  const float y = std::bit_cast<float>(i);
  return y * (1.5f - 0.5f * x * y * y);
}

}  // namespace karvossa
