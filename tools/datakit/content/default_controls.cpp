/*
 * Holds the default bindings as a table in code and adds them to the data set, serialised, as
 * controls.dat. The two small helpers shorten the table's rows, and defaultControls builds a fresh
 * copy on every call.
 */
#include "tools/datakit/content/default_controls.h"

#include <SDL.h>

#include "tools/datakit/content/data_set.h"

namespace karvossa {
namespace {

// A plain button keeps the default usage; the key for the opposite direction of the same action
// passes NegativeAxis.
InputBinding key(int32_t symbol, uint8_t usage = PositiveAxis) { return {DeviceType::Key, 0, symbol, usage}; }
InputBinding mouseButton(int32_t button, uint8_t usage = PositiveAxis) {
  return {DeviceType::MouseButton, 0, button, usage};
}

}  // namespace

// Mouse flight steers yaw and pitch; the keys below are there for those who fly without it.
ControlsFile defaultControls() {
  ControlsFile file;
  file.mouseFlight = true;
  // Throttle takes steps where the other paired actions take axis directions, and its wheel
  // entries go through mouseButton because SDL numbers the wheel's two directions as buttons.
  file.actions = {
      {"Fire", {mouseButton(SDL_BUTTON_LEFT), key(SDLK_SPACE)}},
      {"Special", {mouseButton(SDL_BUTTON_RIGHT), key(SDLK_LALT)}},
      {"Yaw", {key(SDLK_RIGHT), key(SDLK_LEFT, NegativeAxis)}},
      {"Pitch", {key(SDLK_UP), key(SDLK_DOWN, NegativeAxis)}},
      {"Roll", {key(SDLK_e), key(SDLK_q, NegativeAxis)}},
      {"Throttle",
       {key(SDLK_w, PositiveStep), key(SDLK_s, NegativeStep), mouseButton(SDL_BUTTON_WHEELUP, PositiveStep),
        mouseButton(SDL_BUTTON_WHEELDOWN, NegativeStep)}},
      {"Stop", {key(SDLK_x)}},
      {"Boost", {key(SDLK_TAB)}},
      {"LookHoriz", {key(SDLK_KP6), key(SDLK_KP4, NegativeAxis)}},
      {"LookVert", {key(SDLK_KP8), key(SDLK_KP2, NegativeAxis)}},
      {"LookBehind", {key(SDLK_KP5)}},
      {"LockTarget", {key(SDLK_t)}},
  };
  return file;
}

void addDefaultControls(DataSet& dataSet) { dataSet.add("controls.dat", writeControlsFile(defaultControls())); }

}  // namespace karvossa
