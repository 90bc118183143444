// The video screen's way to the program's video-mode change, which lives above the menus: the program installs
// it at start; with none installed an accepted mode goes nowhere.
#pragma once

#include <functional>

namespace karvossa {

using VideoModeChanger = std::function<void(int width, int height, int bits, bool fullscreen)>;

void setVideoModeChanger(VideoModeChanger changer);
void requestVideoMode(int width, int height, int bits, bool fullscreen);

}  // namespace karvossa
