/*
 * Wraps the X11, SDL and GLX calls that act on the game's window, pointer and cursors. The window
 * requests go through a GameWindow on the stack, which asks SDL for the connection and window
 * afresh and keeps SDL's lock until it goes out of scope, so a window replaced by a mode change is
 * picked up by the next call. What lasts between calls is the arrow cursor's record and the two
 * SDL cursor pointers, which the release functions clear. The swap interval uses the current GLX
 * context instead of SDL's window.
 */
#include "platform/window_services.h"

#include <GL/glx.h>
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/cursorfont.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "base/extension_list.h"
#include "platform/x_error_trap.h"

namespace karvossa {

namespace {

// SDL's X connection and window, used under SDL's lock as SDL asks.
class GameWindow {
 public:
  // Each early return leaves display_ null, which operator bool reports as no window. The lock is
  // taken last, so the destructor unlocks only what was really locked. SDL_GetWMInfo reads
  // info.version, so it has to be filled in first.
  GameWindow() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetVideoSurface() == nullptr) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11) return;
    display_ = info.info.x11.display;
    // wmwindow is the window the window manager handles; the drawing window serves only when it is
    // 0.
    window_ = info.info.x11.wmwindow != 0 ? info.info.x11.wmwindow : info.info.x11.window;
    unlock_ = info.info.x11.unlock_func;
    if (display_ == nullptr || window_ == 0) {
      display_ = nullptr;
      window_ = 0;
      return;
    }
    if (info.info.x11.lock_func != nullptr) info.info.x11.lock_func();
    locked_ = true;
  }
  ~GameWindow() {
    // Xlib buffers requests, so they are pushed out here, while the connection is still locked.
    if (display_ != nullptr) XFlush(display_);
    if (locked_ && unlock_ != nullptr) unlock_();
  }
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  explicit operator bool() const { return display_ != nullptr; }
  Display* display() const { return display_; }
  Window window() const { return window_; }

  // Both signs are needed: a window manager that unmaps only its own frame leaves this window
  // IsUnviewable, not IsUnmapped, and WM_STATE then tells that it is iconic.
  bool isMinimised() const {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, window_, &attributes) == 0) return false;
    return attributes.map_state == IsUnmapped || wmState() == IconicState;
  }

 private:
  long wmState() const {
    // True means the atom is not created: if nobody has interned it, no window can carry the
    // property and the state counts as withdrawn.
    const Atom wmStateAtom = XInternAtom(display_, "WM_STATE", True);
    if (wmStateAtom == None) return WithdrawnState;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    long state = WithdrawnState;
    if (XGetWindowProperty(display_, window_, wmStateAtom, 0, 1, False, wmStateAtom, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
      // Xlib hands out format 32 data as an array of long, even where long has 64 bits, so the
      // cast must stay long.
      if (format == 32 && count >= 1) state = reinterpret_cast<long*>(data)[0];
      XFree(data);
    }
    return state;
  }

  Display* display_ = nullptr;
  Window window_ = 0;
  void (*unlock_)() = nullptr;
  bool locked_ = false;
};

// Keeps the window the cursor was defined on, since SDL may have a different one by the time it is
// released. A null display means no arrow is set.
struct ArrowCursor {
  Display* display = nullptr;
  Window window = 0;
  Cursor cursor = 0;
};
ArrowCursor arrowCursor;

// SDL's own cursor while the one without pixels stands in for it.
SDL_Cursor* shownCursor = nullptr;
// Made on the first hide and reused until releaseHiddenCursor.
SDL_Cursor* hiddenCursor = nullptr;

}  // namespace

unsigned long gameWindowId() {
  GameWindow game;
  return game ? game.window() : 0;
}

bool isGameWindowMinimised() {
  GameWindow game;
  return game && game.isMinimised();
}

// True says that a window was there, not that it had been minimised.
bool restoreGameWindow() {
  GameWindow game;
  if (!game) return false;
  if (game.isMinimised()) XMapWindow(game.display(), game.window());
  return true;
}

bool bringGameWindowToFront() {
  GameWindow game;
  if (!game) return false;
  Display* display = game.display();
  // Mapping an iconic window asks the window manager to show it again; without one it simply maps it.
  XMapRaised(display, game.window());
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = game.window();
  event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2;  // the request comes from a pager: honoured despite focus-stealing prevention
  event.xclient.data.l[1] = CurrentTime;
  // Sent to the root window with the substructure masks, because that is where a window manager
  // listens for such requests.
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  return true;
}

bool centreGameWindow() {
  GameWindow game;
  if (!game) return false;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(game.display(), game.window(), &attributes) == 0) return false;
  // The attributes give the size without the border, which is added on both sides. A 1280 pixel
  // window without border on a 1920 screen lands at 320; one of 2000 would get -40 and is put at
  // 0.
  const int outerWidth = attributes.width + 2 * attributes.border_width;
  const int outerHeight = attributes.height + 2 * attributes.border_width;
  const int left = std::max(0, (WidthOfScreen(attributes.screen) - outerWidth) / 2);
  const int top = std::max(0, (HeightOfScreen(attributes.screen) - outerHeight) / 2);
  XMoveWindow(game.display(), game.window(), left, top);
  return true;
}

std::optional<Vector2i> gameWindowClientSize() {
  GameWindow game;
  if (!game) return std::nullopt;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(game.display(), game.window(), &attributes) == 0) return std::nullopt;
  return Vector2i(attributes.width, attributes.height);
}

// The GameWindow ends with the constructor, which flushes the grab and returns SDL's lock, so
// other functions here can run during the hold; only the server grab lasts.
WindowSystemHold::WindowSystemHold() {
  GameWindow game;
  if (!game) return;
  XGrabServer(game.display());
  held_ = true;
}

WindowSystemHold::~WindowSystemHold() {
  if (!held_) return;
  // A connection closed meanwhile took the grab with it.
  GameWindow game;
  if (game) XUngrabServer(game.display());
}

void centrePointerInGameWindow() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  const SDL_Surface* surface = SDL_GetVideoSurface();
  if (surface == nullptr) return;
  SDL_WarpMouse(static_cast<Uint16>(surface->w / 2), static_cast<Uint16>(surface->h / 2));
}

void showSystemArrowCursor() {
  GameWindow game;
  if (!game) return;
  // Frees the previous arrow before its record is overwritten, so repeated calls do not pile up
  // cursors on the server.
  releaseSystemArrowCursor();
  arrowCursor.display = game.display();
  arrowCursor.window = game.window();
  arrowCursor.cursor = XCreateFontCursor(game.display(), XC_left_ptr);
  XDefineCursor(game.display(), game.window(), arrowCursor.cursor);
}

void releaseSystemArrowCursor() {
  if (arrowCursor.display == nullptr) return;
  {
    // The window may be gone with a video-mode change.
    XErrorTrap trap(arrowCursor.display);
    XUndefineCursor(arrowCursor.display, arrowCursor.window);
    XFreeCursor(arrowCursor.display, arrowCursor.cursor);
  }
  arrowCursor = {};
}

void setSystemCursorVisible(bool visible) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  // Enabled on the hiding path too, as the blank cursor does the hiding.
  SDL_ShowCursor(SDL_ENABLE);
  if (visible) {
    // Null means that nothing is hidden, so a second show changes nothing.
    if (shownCursor == nullptr) return;
    SDL_SetCursor(shownCursor);
    shownCursor = nullptr;
    // SDL's cursor took the window back from the arrow.
    if (arrowCursor.display != nullptr) showSystemArrowCursor();
    return;
  }
  if (hiddenCursor == nullptr) {
    constexpr int kSize = 32;
    // One bit per pixel, 128 bytes for each of the two planes; zero in both data and mask makes a
    // pixel transparent.
    std::array<Uint8, kSize * kSize / 8> noPixels{};
    hiddenCursor = SDL_CreateCursor(noPixels.data(), noPixels.data(), kSize, kSize, 0, 0);
    if (hiddenCursor == nullptr) return;
  }
  // Only the first hide in a row records the cursor; a second would otherwise store the blank one
  // as the cursor to restore.
  if (shownCursor == nullptr) shownCursor = SDL_GetCursor();
  SDL_SetCursor(hiddenCursor);
}

// SDL's cursor is put back first, so that the blank one is no longer in use when it is freed.
void releaseHiddenCursor() {
  setSystemCursorVisible(true);
  if (hiddenCursor != nullptr && SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_FreeCursor(hiddenCursor);
  hiddenCursor = nullptr;
}

bool setGlxSwapInterval(int interval) {
  Display* display = glXGetCurrentDisplay();
  const GLXDrawable drawable = glXGetCurrentDrawable();
  if (display == nullptr || drawable == 0) return false;
  const char* listText = glXQueryExtensionsString(display, DefaultScreen(display));
  const std::string_view list = listText != nullptr ? listText : "";
  const auto lookup = [](const char* name) { return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)); };
  if (hasExtension("GLX_MESA_swap_control", list)) {
    using SwapIntervalMesa = int (*)(unsigned);
    const auto swapInterval = reinterpret_cast<SwapIntervalMesa>(lookup("glXSwapIntervalMESA"));
    // The MESA call works on the current context and returns 0 on success; on failure the EXT
    // route is still tried. That one returns nothing, so calling it counts as success.
    if (swapInterval != nullptr && swapInterval(static_cast<unsigned>(interval)) == 0) return true;
  }
  if (hasExtension("GLX_EXT_swap_control", list)) {
    using SwapIntervalExt = void (*)(Display*, GLXDrawable, int);
    const auto swapInterval = reinterpret_cast<SwapIntervalExt>(lookup("glXSwapIntervalEXT"));
    if (swapInterval != nullptr) {
      swapInterval(display, drawable, interval);
      return true;
    }
  }
  return false;
}

}  // namespace karvossa
