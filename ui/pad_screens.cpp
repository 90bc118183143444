#include "ui/screen_layouts.h"

namespace karvossa {

std::array<int, 10> shipSlotShips{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

// The PAD and result screens are still empty: nothing is placed yet.
MenuPicture layoutPadHome() { return MenuPicture::Cell; }
MenuPicture layoutPadInbox() { return MenuPicture::Cell; }
MenuPicture layoutPadMessage() { return MenuPicture::Cell; }
MenuPicture layoutPadArchive() { return MenuPicture::Cell; }
MenuPicture layoutPadMission() { return MenuPicture::Cell; }
MenuPicture layoutPadShip() { return MenuPicture::Cell; }
MenuPicture layoutMissionComplete() { return MenuPicture::None; }
MenuPicture layoutMissionFailed() { return MenuPicture::Revive; }

void showShipInfo(int) {}

}  // namespace karvossa
