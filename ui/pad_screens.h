// What the PAD screens share: the header every PAD layout ends with, the mission screen's briefing and the
// mission pictures (one per offer, loaded on the first visit of the mission screen and dropped by the menus
// before a video-mode change).
#pragma once

#include <array>
#include <string>

#include "render/tiled_image.h"
#include "ui/menu_picture.h"

namespace karvossa {

// The Back button (for a sub-page), the corner button of the turn (Fly Mission or Next Week) and the frame's
// title "PAD Version 3.0" followed by the sub-title; the cell picture of the turn.
MenuPicture layoutPadHeader(const std::string& subTitle);
// The briefing of the chosen mission button's offer, or nothing when none is chosen.
void showMissionText();

inline constexpr int kMissionPictureCount = 4;
extern std::array<TiledImage, kMissionPictureCount> missionPictures;

}  // namespace karvossa
