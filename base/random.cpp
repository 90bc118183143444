/*
 * Turns draws from the caller's generator into vectors and orientations. The draws are taken in a
 * fixed order, so changing that order or their number changes everything drawn later from the same
 * generator. randomOrientation picks an axis first, then spends one more draw on the turn about
 * it.
 */
#include "base/random.h"

#include <cmath>
#include <ctime>
#include <numbers>

namespace karvossa {

void Random::seedFromTime() {
  state_ = static_cast<uint32_t>(std::time(nullptr)) ^ kRandomSeedConstant;
  next();
}

Vector3 randomSignedVector(Random& random) {
  const float d1 = random.signedUnit();
  const float d2 = random.signedUnit();
  const float d3 = random.signedUnit();
  return {d2, d1, d3};
}

Vector3 randomPointInBall(Random& random) {
  // Points in the corners of the cube are rejected, so the number of draws varies.
  for (;;) {
    const float x = random.signedUnit();
    const float y = random.signedUnit();
    const float z = random.signedUnit();
    if (x * x + y * y + z * z <= 1.0f) return {x, y, z};
  }
}

void randomFrameAroundAxis(Random& random, Matrix3& frame, Vector3 axis) {
  frame = Matrix3::fromForwardUp(axis, {0, 1, 0});
  const float angle = static_cast<float>(random.next()) * (2.0f * std::numbers::pi_v<float> / 4294967296.0f);
  frame.c1 = frame.c1 * std::cos(angle) + frame.c0 * std::sin(angle);
  // Rebuilt from the turned c1, which keeps the frame right-handed.
  frame.c0 = cross(frame.c1, frame.c2);
}

Matrix3 randomOrientation(Random& random) {
  Matrix3 frame;
  randomFrameAroundAxis(random, frame, randomPointInBall(random).normalized());
  return frame;
}

}  // namespace karvossa
