// The picture behind the menu screens, loaded when a screen asks for it and kept until another is asked for
// (or the pictures are released before a video-mode change, after which the next request loads it again).
#pragma once

#include "ui/menu_picture.h"

namespace karvossa {

// Holds the picture p (nothing for None); a missing file only logs, and nothing is drawn.
void setMenuBackground(MenuPicture picture);
MenuPicture menuBackgroundPicture();
bool menuBackgroundLoaded();
// Stretched over the whole UI space in the current colour and blending.
void drawMenuBackground();
// Frees the picture's textures and keeps its index.
void releaseMenuBackground();
// The same after the context was replaced: its names are forgotten, not deleted.
void forgetMenuBackground();

}  // namespace karvossa
