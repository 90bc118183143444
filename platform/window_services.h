// The X11 services of the game window, reached through SDL_GetWMInfo: the window id, bringing it to the front,
// restoring and centring it, the arrow cursor and the swap interval; plus the system's double-click limits.
// Every operation is a no-op (false or 0) when SDL has no X window.
#pragma once

#include <optional>

#include "base/vector.h"

namespace karvossa {

// The system double-click time and rectangle; X has no such setting, so the usual defaults.
constexpr unsigned kDoubleClickTime = 500;  // milliseconds
constexpr int kDoubleClickWidth = 4;        // pixels
constexpr int kDoubleClickHeight = 4;

// SDL's top-level X window, 0 when there is none (also before SDL_Init and after SDL_Quit).
unsigned long gameWindowId();

// Minimised: unmapped or iconified.
bool isGameWindowMinimised();

// Maps the window again when it is minimised.
bool restoreGameWindow();

// Restores it, raises it and asks the window manager to activate it (as a pager would, so focus-stealing
// prevention lets it through). What a second start of the game asks of the running copy.
bool bringGameWindowToFront();

// Moves the window so that it is centred on its screen (left and top at least 0), stacking unchanged.
bool centreGameWindow();

// The size of the window's drawing area as the X server has it now. SDL learns it only from events, which can
// still be queued behind newer sizes. None without an X window.
std::optional<Vector2i> gameWindowClientSize();

// While one lives, the X server carries out the requests of SDL's connection alone: a size read from the window
// stays the window's size until it ends, whatever a tool or the window manager asks meanwhile (their requests are
// carried out after it). Keep it short. Does nothing without an X window.
class WindowSystemHold {
 public:
  WindowSystemHold();
  ~WindowSystemHold();
  WindowSystemHold(const WindowSystemHold&) = delete;
  WindowSystemHold& operator=(const WindowSystemHold&) = delete;

 private:
  bool held_ = false;
};

// Puts the pointer at the centre of the game window (SDL learns of it from the motion event the move makes).
void centrePointerInGameWindow();

// The window shows the system's arrow cursor; release it before SDL_Quit.
void showSystemArrowCursor();
void releaseSystemArrowCursor();

// Hides or shows the system cursor over the game window. Hidden, it is a cursor without pixels rather than
// SDL's cursor turned off: with the input grabbed, a cursor turned off puts SDL's 1.2 compatibility layer into
// relative motion, which an absolute pointer (a tablet, the pointer of a virtual machine or a remote desktop,
// the X test extension) never moves, so the menus would stop seeing the pointer. Release before SDL_Quit.
void setSystemCursorVisible(bool visible);
void releaseHiddenCursor();

// Sets the swap interval (1 on, 0 off) through GLX_MESA_swap_control or GLX_EXT_swap_control when the GLX list
// names one; the entry points are not trusted on their own (Mesa hands out stubs for any name). False when
// neither is listed or there is no current context: the setting then has no effect.
bool setGlxSwapInterval(int interval);

}  // namespace karvossa
