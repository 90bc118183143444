// The shared interface pictures: the menu title "Images/Menu/Title.png", the PAD's rating star, the menu
// check mark (read as alpha), drop-down arrow and mouse cursor (32 x 32 with the arrow's tip at the top-left pixel,
// premultiplied, drawn with one and one minus source alpha), and the window icon "Images/Icon.jpg" (PNG bytes under a
// .jpg name).
#pragma once

#include "tools/datakit/content/data_set.h"

namespace karvossa {

void addInterfacePictures(DataSet& dataSet);

}  // namespace karvossa
