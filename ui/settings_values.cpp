/*
 * Converts between stored settings and the positions of the controls that show them. Each slider
 * mapping is made of two straight pieces that meet at position 0.5, and its partner undoes it
 * piece by piece, so the two must be changed together. The sliders' functions do not clamp: a
 * value outside the range gives a position outside 0..1.
 */
#include "ui/settings_values.h"

#include <algorithm>
#include <cmath>

namespace karvossa {

// A scale of 4 is position 0, 1 is the middle and 0 is position 1. A scale of 2.5 gives 0.25, and
// lodScaleFromDetailSlider() turns that back into 4 - 1.5 = 2.5.
float detailSliderFromLodScale(float lodScale) { return lodScale < 1 ? 1 - lodScale / 2 : (4 - lodScale) / 6; }

float lodScaleFromDetailSlider(float position) {
  return position < 0.5f ? 4 - 6 * position : 1 - 2 * (position - 0.5f);
}

// The left half covers lags of 0 to 0.1, the right half 0.1 to 0.9, which gives small lags the
// finer control. A lag of 0.5 gives 0.75, and back again 0.25 * 1.6 + 0.1 = 0.5.
float lagSliderFromOutsideLag(float outsideLag) {
  return outsideLag < 0.1f ? 5 * outsideLag : 0.5f + (outsideLag - 0.1f) * 0.625f;
}

float outsideLagFromLagSlider(float position) {
  return position < 0.5f ? 0.2f * position : (position - 0.5f) * 1.6f + 0.1f;
}

int textureFilterIndex(bool trilinear, float anisotropy, int itemCount) {
  if (!trilinear) return 0;
  // Rounds to the nearest power of two: 4 gives 2 steps and index 3, and 3 also rounds to 2 steps.
  const int steps = static_cast<int>(std::floor(std::log2(std::max(anisotropy, 1.0f)) + 0.5f));
  // A value beyond the list takes its last item: 16 in a list of 4 items gives 3, not 5. The lower
  // bound of 1 keeps trilinear apart from bilinear.
  return std::max(std::min(steps + 1, itemCount - 1), 1);
}

// Index 3 gives 4. Index 0 would give 0.5 and is raised to 1.
float anisotropyOfFilter(int index) { return std::max(1.0f, std::exp2(static_cast<float>(index - 1))); }

}  // namespace karvossa
