// The picture behind the menus; None lets the 3D scene show through.
#pragma once

namespace karvossa {

enum class MenuPicture : int {
  None = 0,
  Cell = 1,               // "Images/Pad/Cell0.jpg"
  CellMissionDue = 2,     // "Images/Pad/Cell1.jpg"
  Revive = 3,             // "Images/Pad/Revive.jpg"
  ControlsReference = 4,  // "Images/Menu/Controls.png"
};

}  // namespace karvossa
