// The slides of the intro story, "Images/Intro/01.jpg" to "09.jpg", 600 x 450 (4:3, inside the 800 x 450 the
// slide-show frames): the stasis chamber he wakes in, the hold of sleepers, the carrier Varorove, Earth, the
// first travellers meeting another race, Earth's nations at war, the United Earth's station, the rebel city
// burning as the pirates flee, and prisoners marched to their fighters. PNG bytes under .jpg names.
#pragma once

#include "tools/datakit/content/data_set.h"
#include "tools/datakit/formats/png_writer.h"

namespace karvossa {

inline constexpr int kStoryPictureWidth = 600;
inline constexpr int kStoryPictureHeight = 450;
inline constexpr int kStoryPictureCount = 9;

// number 1 to 9.
Picture paintStoryPicture(int number);

void addStoryPictures(DataSet& dataSet);

}  // namespace karvossa
