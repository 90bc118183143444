// Event records, stand-in fonts and a recording dispatcher for the widget tests.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "ui/menu_hooks.h"

namespace karvossa::testing {

SDL_KeyboardEvent keyPress(SDLKey sym, uint16_t unicode = 0);
SDL_KeyboardEvent enterKey();
SDL_MouseButtonEvent buttonPress(int x, int y, uint8_t button = SDL_BUTTON_LEFT);
SDL_MouseButtonEvent buttonRelease(int x, int y, uint8_t button = SDL_BUTTON_LEFT);
SDL_MouseButtonEvent doubleClick(int x, int y);
// buttons: the buttons held, as SDL_BUTTON masks.
SDL_MouseMotionEvent motion(int x, int y, uint8_t buttons = 0);

// The three shared fonts as glyph tables without pictures: every character advances 8, lines are 16 high.
// Measuring works; drawing draws nothing.
void useStandInFonts();
inline constexpr int kStandInAdvance = 8;
inline constexpr int kStandInLine = 16;

// Records what the widgets report and runs the menus' clock by hand, for as long as it lives.
class RecordingMenus {
 public:
  RecordingMenus();
  ~RecordingMenus();

  std::vector<int32_t> commands;
  std::vector<int32_t> valueChanges;
  struct Capture {
    int partMask;
    bool axisOnly;
  };
  std::vector<Capture> captures;
  double now = 100;
};

}  // namespace karvossa::testing
