// The program's own mouse cursor over fullscreen menus: the premultiplied cursor picture of the shared media
// set, 32 x 32 pixels with its top-left corner at the mouse. Nothing is drawn while the picture is not loaded.
#pragma once

#include "base/vector.h"

namespace karvossa {

// `mouse` in window pixels from the top-left corner.
void drawSoftwareCursor(Vector2i mouse);

}  // namespace karvossa
