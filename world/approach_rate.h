// The rate that brings `current` to `target` in one step of length k (current + rate * k = target), limited by
// `rise` for a change away from zero and by `fall` for a change toward it.
#pragma once

#include <algorithm>
#include <utility>

namespace karvossa {

inline float approachRate(float current, float target, float rise, float fall, float k) {
  if (current < 0) std::swap(rise, fall);
  if (current < target) return std::min((target - current) / k, rise);
  return std::max((target - current) / k, -fall);
}

}  // namespace karvossa
