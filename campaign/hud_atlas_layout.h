// Where each shape lies in "Images/HUD/Bits.png", the HUD's 256 x 256 alpha atlas: the data kit paints every
// shape into its region and the HUD samples it from there, both from this table. Regions are in atlas pixels.
#pragma once

#include "base/vector.h"

namespace karvossa {

struct HudAtlasRegion {
  int x, y, width, height;

  constexpr Vector2 topLeft() const { return {static_cast<float>(x), static_cast<float>(y)}; }
  constexpr Vector2 bottomRight() const { return {static_cast<float>(x + width), static_cast<float>(y + height)}; }
};

inline constexpr int kHudAtlasSize = 256;
// The arc gauge band, drawn at its own size around the gauge centre.
inline constexpr HudAtlasRegion kHudArcGauge{0, 0, 191, 191};
inline constexpr Vector2 kHudArcGaugeCentre{95.5f, 95};
// The health column's profile, stretched up the column.
inline constexpr HudAtlasRegion kHudHealthStrip{85, 193, 41, 5};
// A sector of the gauge ring: its right edge on the gauge's vertical, its top on the ring's outer radius.
inline constexpr HudAtlasRegion kHudReadyIndicator{93, 200, 33, 28};
// The mouse pointer, its centre on the mouse.
inline constexpr HudAtlasRegion kHudPointer{0, 197, 58, 58};

}  // namespace karvossa
