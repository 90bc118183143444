// "Images/HUD/Bits.png", the HUD's alpha atlas (256 x 256), with its regions where the HUD samples them: the
// arc gauge band (the 191 x 191 square at the top-left corner, centred at (95.5, 95)), the health column strip
// (41 x 5 at (85, 193)), the ready indicator (33 x 28 at (93, 200), a sector of the gauge ring) and the mouse
// pointer (58 x 58 at (0, 197), its centre on the mouse). White shapes on black, the same in alpha.
#pragma once

#include "tools/datakit/content/data_set.h"
#include "tools/datakit/formats/png_writer.h"

namespace karvossa {

struct AtlasRegion {
  int x, y, width, height;
};

inline constexpr AtlasRegion kHudArcGauge{0, 0, 191, 191};
inline constexpr AtlasRegion kHudHealthStrip{85, 193, 41, 5};
inline constexpr AtlasRegion kHudReadyIndicator{93, 200, 33, 28};
inline constexpr AtlasRegion kHudPointer{0, 197, 58, 58};

Picture paintHudAtlas();

void addHudAtlas(DataSet& dataSet);

}  // namespace karvossa
