// "Images/HUD/Bits.png", the HUD's alpha atlas: the arc gauge band, the health column strip, the ready indicator
// and the mouse pointer, each in the region of campaign/hud_atlas_layout.h where the HUD samples it. White shapes
// on black, the same in alpha.
#pragma once

#include "campaign/hud_atlas_layout.h"
#include "tools/datakit/content/data_set.h"
#include "tools/datakit/formats/png_writer.h"

namespace karvossa {

Picture paintHudAtlas();

void addHudAtlas(DataSet& dataSet);

}  // namespace karvossa
