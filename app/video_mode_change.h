// The video settings screen's accepted change: the window reopened in the new mode, and what the OpenGL
// context held rebuilt when the context did not survive the change.
#pragma once

namespace karvossa {

struct Settings;

enum class VideoModeStep {
  ReapplySwapInterval,  // the mode in use was accepted again
  ReopenWindow,
};

// What accepting the mode asks of the window: the size compared is the one kept for the new mode's kind, the
// colour depth only in fullscreen (a window takes the desktop's).
VideoModeStep videoModeStep(const Settings& current, int width, int height, int bits, bool fullscreen);

// Unchanged settings only reapply the swap interval. Otherwise the settings take the mode and the window
// reopens; textures, display lists, the menu pictures and the backdrop are made again only when the context
// was replaced (leaving or entering fullscreen may keep it), so nothing is loaded twice or leaked.
void changeVideoMode(int width, int height, int bits, bool fullscreen);

}  // namespace karvossa
