/*
 * Builds the SDL event records that the widget tests pass straight to the widgets, without SDL's
 * event queue. It also fills the shared fonts with fixed widths and installs handlers that write
 * the widgets' reports into lists.
 */
#include "tests/ui/widget_events.h"

#include <array>

#include "render/shared_media.h"

namespace karvossa::testing {

SDL_KeyboardEvent keyPress(SDLKey sym, uint16_t unicode) {
  SDL_KeyboardEvent event{};
  event.type = SDL_KEYDOWN;
  event.state = SDL_PRESSED;
  event.keysym.sym = sym;
  event.keysym.unicode = unicode;
  return event;
}

SDL_KeyboardEvent enterKey() { return keyPress(SDLK_RETURN, 13); }

namespace {

// SDL keeps these coordinates unsigned in 16 bits, so a negative one would wrap: -1 becomes 65535.
SDL_MouseButtonEvent button(uint8_t type, uint8_t state, int x, int y, uint8_t which) {
  SDL_MouseButtonEvent event{};
  event.type = type;
  event.button = which;
  event.state = state;
  event.x = static_cast<Uint16>(x);
  event.y = static_cast<Uint16>(y);
  return event;
}

}  // namespace

SDL_MouseButtonEvent buttonPress(int x, int y, uint8_t which) {
  return button(SDL_MOUSEBUTTONDOWN, SDL_PRESSED, x, y, which);
}

SDL_MouseButtonEvent buttonRelease(int x, int y, uint8_t which) {
  return button(SDL_MOUSEBUTTONUP, SDL_RELEASED, x, y, which);
}

// SDL 1.2 has no double click event, so a user event in the shape of a button press stands for it.
SDL_MouseButtonEvent doubleClick(int x, int y) { return button(SDL_USEREVENT, SDL_PRESSED, x, y, SDL_BUTTON_LEFT); }

SDL_MouseMotionEvent motion(int x, int y, uint8_t buttons) {
  SDL_MouseMotionEvent event{};
  event.type = SDL_MOUSEMOTION;
  event.state = buttons;
  event.x = static_cast<Uint16>(x);
  event.y = static_cast<Uint16>(y);
  return event;
}

void useStandInFonts() {
  std::array<uint16_t, kGlyphCount> widths;
  widths.fill(kStandInAdvance);
  for (Font* font : {&standardFont, &boldFont, &largeFont}) {
    font->buildFromGrid(nullptr, widths, kStandInLine, 0, 1);
  }
}

// The handlers hold a pointer to this object, so it must stay where it is while it is installed.
RecordingMenus::RecordingMenus() {
  setUiCommandHandler([this](int32_t id) { commands.push_back(id); });
  setWidgetValueChangedHandler([this](int32_t id) { valueChanges.push_back(id); });
  setBindingCaptureStarter([this](int mask, bool axisOnly, InputAction*) { captures.push_back({mask, axisOnly}); });
  // Reads the member at each call, so setting now moves the menus' clock at once.
  setMenuClock([this] { return now; });
}

RecordingMenus::~RecordingMenus() {
  // Clears the handlers instead of putting earlier ones back, so of two recorders alive together
  // the first to go silences both.
  setUiCommandHandler(nullptr);
  setWidgetValueChangedHandler(nullptr);
  setBindingCaptureStarter(nullptr);
  setMenuClock(nullptr);
}

}  // namespace karvossa::testing
