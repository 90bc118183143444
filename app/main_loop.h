// The running program: the SDL event loop with its dispatch, the per-frame driver, and the flags the rest of
// the program sets between frames. Main thread only.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "base/vector.h"
#include "platform/held_keys.h"

namespace karvossa {

// Input events are dropped until the next frame runs.
extern bool inputSuppressed;
// A screenshot is saved at the end of the next frame's drawing.
extern bool screenshotRequested;

// Runs until a quit request and the event queue is empty. Throws SDLException "Failed to resize window".
void runMainLoop();
// One frame: the flight, the scene, the menus or the HUD, screenshot, messages, swap, audio.
void runFrame();

void suppressInputUntilNextFrame();

// The double-click rule: a press of the same button within the time and rectangle limits of the previous press
// is a double click; the press after a double click starts a new pair. Only the left, middle and right buttons
// click: a wheel notch neither starts nor completes a pair.
class DoubleClickDetector {
 public:
  DoubleClickDetector(uint32_t maxInterval, int width, int height)
      : maxInterval_(maxInterval), width_(width), height_(height) {}

  // Records a press of the button at the tick count and position; true when it completes a double click.
  bool press(int button, uint32_t ticks, Vector2i position);

 private:
  uint32_t maxInterval_;
  int width_;
  int height_;
  bool clickPending_ = false;
  int lastClickButton_ = 0;
  uint32_t lastClickTime_ = 0;
  Vector2i lastClickPosition_;
};

// The event dispatch of runMainLoop, one loop's state.
class MainLoop {
 public:
  MainLoop();

  // Runs until quit; returns when the queue is empty with quit requested. Throws SDLException "Failed to resize
  // window".
  void run();
  // A resize is only noted: the last one noted is applied once the queue is empty, before the next frame, and hands the
  // flight to the player again while he flies. A held key's repeat reaches only a running capture (which takes it and
  // binds nothing) or the menus, never the screenshot, the flight's keys or the flight. The second press of a double
  // click reaches the capture (which binds nothing with it), the menus or the flight only when its first press reached
  // the same screen and no capture; otherwise it is dropped.
  void dispatch(SDL_Event& event);
  bool quitRequested() const { return quitRequested_; }

 private:
  void applyResize();
  void onActiveEvent(const SDL_Event& event);
  void onKeyDown(const SDL_Event& event);
  void onMouseMotion(const SDL_Event& event);
  void onMouseButtonDown(SDL_Event& event);
  void onMouseButton(const SDL_Event& event);
  bool playerHasTheControls() const;
  // Hands the flight to the player whenever the controls pass to him: at the end of the launch autopilot, and
  // on every way back from a menu or another window.
  void noteWhoHasTheControls();

  bool hasInputFocus_ = true;
  bool playerHadTheControls_ = false;
  bool quitRequested_ = false;
  Vector2i lastMotionPosition_{-1, -1};
  std::optional<Vector2i> pendingResize_;
  DoubleClickDetector doubleClick_;
  // The screen a press was made on (none for a press the capture took): the next press can complete a double
  // click only while it is still shown.
  std::optional<uint32_t> screenOfFirstPress_;
  HeldKeys heldKeys_;
};

}  // namespace karvossa
