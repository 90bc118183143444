#include "ui/menu_background.h"

#include "base/global_order.h"
#include "render/tiled_image.h"
#include "ui/menu_layout.h"

namespace karvossa {

namespace {

[[gnu::init_priority(global_order::kUi)]] TiledImage menuBackground;
MenuPicture backgroundIndex = MenuPicture::None;

const char* pictureFile(MenuPicture picture) {
  switch (picture) {
    case MenuPicture::Cell:
      return "Images/Pad/Cell0.jpg";
    case MenuPicture::CellMissionDue:
      return "Images/Pad/Cell1.jpg";
    case MenuPicture::Revive:
      return "Images/Pad/Revive.jpg";
    case MenuPicture::ControlsReference:
      return "Images/Menu/Controls.png";
    case MenuPicture::None:
      break;
  }
  return nullptr;
}

}  // namespace

void setMenuBackground(MenuPicture picture) {
  if (picture != backgroundIndex) {
    backgroundIndex = picture;
    menuBackground.release();
  }
  const char* file = pictureFile(picture);
  if (file != nullptr && menuBackground.empty()) menuBackground.load(file);
}

MenuPicture menuBackgroundPicture() { return backgroundIndex; }

bool menuBackgroundLoaded() { return !menuBackground.empty(); }

void drawMenuBackground() { menuBackground.draw(0, 0, uiSpace.x, uiSpace.y); }

void releaseMenuBackground() { menuBackground.release(); }

void forgetMenuBackground() { menuBackground.forget(); }

}  // namespace karvossa
