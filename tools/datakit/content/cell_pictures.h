// The pictures behind the PAD, 1024 x 768 (the 4:3 menu screen): "Images/Pad/Cell0.jpg", the prisoner's cell
// (cold metal, a bunk, the PAD in its wall dock, one porthole to space), "Cell1.jpg", the same cell with a
// mission due (the alert lamp over the door burning red, the PAD lit), and "Revive.jpg", the infirmary bed a
// downed pilot wakes in. PNG bytes under .jpg names.
#pragma once

#include "tools/datakit/content/data_set.h"
#include "tools/datakit/formats/png_writer.h"

namespace karvossa {

inline constexpr int kCellPictureWidth = 1024;
inline constexpr int kCellPictureHeight = 768;

Picture paintCell(bool missionDue);
Picture paintInfirmary();

void addCellPictures(DataSet& dataSet);

}  // namespace karvossa
