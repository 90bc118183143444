#include "campaign/campaign_level.h"

#include <cmath>

#include "base/geometry.h"

namespace karvossa {

namespace {

// The real root of a x^3 + b x^2 + c x + d = 0 for a rising cubic: the first root solveCubic gives.
float realCubicRoot(float a, float b, float c, float d) {
  CubicRoots roots;
  solveCubic(b / a, c / a, d / a, roots);
  return roots[0].real;
}

}  // namespace

float campaignLevel(std::int32_t debt) {
  const double paidOff = 500000000.0 - debt;
  return std::floor(realCubicRoot(500, 850, 5200, static_cast<float>(-paidOff)) + 0.9f);
}

}  // namespace karvossa
