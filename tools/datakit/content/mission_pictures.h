// The PAD's mission pictures, one per battle offer, 320 x 240 (4:3; the PAD shows them at 220 x 165):
// "Images/Menu/MissionA.png", a RizoRar cruiser under attack by the squad; "MissionB.png", Duzevadod slabs in
// an asteroid field; "MissionC.png", Zurozaver crystals firing their beams over a violet giant; and
// "MissionX.png", the special battle: something vast coming through a warp portal.
#pragma once

#include "tools/datakit/content/data_set.h"
#include "tools/datakit/formats/png_writer.h"

namespace karvossa {

inline constexpr int kMissionPictureWidth = 320;
inline constexpr int kMissionPictureHeight = 240;

// offer 0 to 3 (A, B, C, X).
Picture paintMissionPicture(int offer);

void addMissionPictures(DataSet& dataSet);

}  // namespace karvossa
