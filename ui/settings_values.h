// How the video screen's controls stand for settings.cfg values: the sliders' 0..1 positions for the level of
// detail and the outside-view lag (each pair inverse, so Accept without a touch writes the same values back),
// and the texture filter list's index for the trilinear flag and the anisotropy.
#pragma once

namespace karvossa {

float detailSliderFromLodScale(float lodScale);
float lodScaleFromDetailSlider(float position);
float lagSliderFromOutsideLag(float outsideLag);
float outsideLagFromLagSlider(float position);

// 0 "Bilinear", 1 "Trilinear", then the anisotropic items (2x, 4x, ...) of a list of itemCount items.
int textureFilterIndex(bool trilinear, float anisotropy, int itemCount);
// The anisotropy an item stands for: 1 for "Bilinear" and "Trilinear", then 2, 4, ...
float anisotropyOfFilter(int index);

}  // namespace karvossa
