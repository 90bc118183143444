// The game's 32-bit pseudo-random generator: state = rotl(state * 1664525, 19) + 1013904223.
// The same seed gives the same sequence on every machine; simulation code draws only from its own generators.
#pragma once

#include <cstdint>

#include "base/matrix.h"
#include "base/vector.h"

namespace karvossa {

// Mixed into every seed taken from the clock, and into the seeds the campaign stores.
inline constexpr uint32_t kRandomSeedConstant = 0x4B617276u;

class Random {
 public:
  constexpr Random() = default;
  constexpr explicit Random(uint32_t state) : state_(state) {}

  constexpr uint32_t next() {
    const uint32_t product = state_ * 1664525u;
    state_ = ((product << 19) | (product >> 13)) + 1013904223u;
    return state_;
  }
  constexpr uint32_t draw() { return next(); }
  // A draw as a signed value times 2^-31: in [-1, 1).
  float signedUnit() { return static_cast<float>(static_cast<int32_t>(next())) * (1.0f / 2147483648.0f); }
  // A draw as an unsigned value times 2^-32: in [0, 1).
  float unsignedUnit() { return static_cast<float>(next()) * (1.0f / 4294967296.0f); }

  // State = calendar seconds XOR the seed constant, then one step.
  void seedFromTime();
  constexpr void setState(uint32_t state) { state_ = state; }
  constexpr uint32_t state() const { return state_; }

 private:
  uint32_t state_ = 0;
};

// Three signed draws d1, d2, d3 give (d2, d1, d3).
Vector3 randomSignedVector(Random& random);
// Signed draws x, y, z repeated until the point lies in the unit ball.
Vector3 randomPointInBall(Random& random);
// A frame looking along `axis` with its up turned by a random angle about it.
void randomFrameAroundAxis(Random& random, Matrix3& frame, Vector3 axis);
Matrix3 randomOrientation(Random& random);

}  // namespace karvossa
