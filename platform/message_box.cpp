/*
 * Writes a message to stderr, then shows it in a hand-drawn X dialog. showMessageBox opens the
 * display, finds a font and builds a MessageDialog, whose constructor wraps the text and derives
 * the box's size from it. run then maps the window and alternates between X events and quit checks
 * until one of them ends it. The layout is fixed at construction, so draw only repaints from
 * stored values.
 */
#include "platform/message_box.h"

#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/window_services.h"
#include "platform/x_error_trap.h"

namespace karvossa {

namespace {

constexpr int kMargin = 16;
constexpr int kSignSize = 32;
constexpr int kMaxTextWidth = 480;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;
// How often an open box looks for a quit request.
constexpr int kQuitCheckMilliseconds = 100;

// The line is assembled first and written straight to the descriptor. A partial write goes on from
// where it stopped; an error gives up silently, since there is nowhere left to report it.
void writeToStderr(std::string_view text, std::string_view caption) {
  std::string line;
  line.append(caption).append(": ").append(text).append("\n");
  size_t done = 0;
  while (done < line.size()) {
    const ssize_t written = write(STDERR_FILENO, line.data() + done, line.size() - done);
    if (written <= 0) return;
    done += static_cast<size_t>(written);
  }
}

int textWidth(XFontStruct* font, std::string_view text) {
  return XTextWidth(font, text.data(), static_cast<int>(text.size()));
}

// The text broken at its newlines and, where a line is too wide, between words.
std::vector<std::string> wrapText(XFontStruct* font, std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // The <= lets an empty text still give one empty line, and a text ending in a newline a last
  // empty one.
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    std::string_view paragraph = text.substr(start, end - start);
    while (textWidth(font, paragraph) > kMaxTextWidth) {
      // Tries the last space first and moves left until the part before it fits. In a font 6
      // pixels wide, 100 characters with spaces at 70 and 85 break at 70 (420 pixels), as 85 would
      // need 510; the space itself is dropped and 29 characters go round again.
      size_t cut = paragraph.rfind(' ');
      while (cut != std::string_view::npos && cut > 0 && textWidth(font, paragraph.substr(0, cut)) > kMaxTextWidth) {
        cut = paragraph.rfind(' ', cut - 1);
      }
      if (cut == std::string_view::npos || cut == 0) break;  // one long word stays whole
      lines.emplace_back(paragraph.substr(0, cut));
      paragraph.remove_prefix(cut + 1);
    }
    lines.emplace_back(paragraph);
    start = end + 1;
  }
  return lines;
}

// SIGTERM and the game window's close reach SDL as a quit event, which stays queued for the main loop. A modal
// box does not hold them up: a logout or shutdown must not hang on a box nobody will answer.
bool quitRequested() {
  if (SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) == 0) return false;  // no SDL signal handler: SIGTERM ends us
  // SDL_PeepEvents looks only at what is already queued, so pending events must be gathered first.
  SDL_PumpEvents();
  SDL_Event quit;
  return SDL_PeepEvents(&quit, 1, SDL_PEEKEVENT, SDL_QUITMASK) > 0;
}

// Gives the pixel of the closest colour the screen can show, or the fallback when the name is
// unknown or no colour cell is free.
unsigned long namedColour(Display* display, const char* name, unsigned long fallback) {
  XColor exact;
  XColor screen;
  if (XAllocNamedColor(display, DefaultColormap(display, DefaultScreen(display)), name, &screen, &exact) == 0) {
    return fallback;
  }
  return screen.pixel;
}

// Xlib takes format 32 data as an array of longs whatever the size of a long, so the address of an
// Atom can be passed as it is.
void setAtomProperty(Display* display, Window window, const char* property, const char* value) {
  const Atom atom = XInternAtom(display, value, False);
  XChangeProperty(display, window, XInternAtom(display, property, False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&atom), 1);
}

// Owns its window and graphics context, which the destructor frees. The display and the font are
// borrowed: both must outlive the dialog.
class MessageDialog {
 public:
  // A font not loaded is the server's default font, which a new GC draws with already.
  MessageDialog(Display* display, XFontStruct* font, bool loaded, std::string_view text, std::string_view caption,
                unsigned long owner)
      : display_(display), font_(font), lines_(wrapText(font, text)) {
    const int screen = DefaultScreen(display);
    lineHeight_ = font->ascent + font->descent + 2;
    int widest = 0;
    for (const std::string& line : lines_) widest = std::max(widest, textWidth(font, line));
    // At least as high as the sign, so a one-line message does not cut it off. With three lines of
    // 15 pixels, the widest 200, the box is 280 by 119 and the button stands at 100, 77: one
    // margin below the text and one above the lower edge.
    const int textHeight = std::max(kSignSize, lineHeight_ * static_cast<int>(lines_.size()));
    width_ = std::max(kMargin * 3 + kSignSize + widest, kButtonWidth + 2 * kMargin);
    height_ = kMargin * 3 + textHeight + kButtonHeight;
    buttonX_ = (width_ - kButtonWidth) / 2;
    buttonY_ = height_ - kMargin - kButtonHeight;

    background_ = namedColour(display, "gray90", WhitePixel(display, screen));
    foreground_ = BlackPixel(display, screen);
    buttonFace_ = namedColour(display, "gray80", WhitePixel(display, screen));
    sign_ = namedColour(display, "gold", foreground_);

    const int left = std::max(0, (DisplayWidth(display, screen) - width_) / 2);
    const int top = std::max(0, (DisplayHeight(display, screen) - height_) / 2);
    window_ = XCreateSimpleWindow(display, RootWindow(display, screen), left, top, static_cast<unsigned>(width_),
                                  static_cast<unsigned>(height_), 1, foreground_, background_);
    // XStoreName needs a terminated string, which a string_view does not promise. _NET_WM_NAME
    // carries the same bytes marked as UTF-8, for window managers that read it.
    const std::string title(caption);
    XStoreName(display, window_, title.c_str());
    XChangeProperty(display, window_, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    XClassHint classHint = {const_cast<char*>("karvossa"), const_cast<char*>("Karvossa")};
    XSetClassHint(display, window_, &classHint);
    XSizeHints* sizeHints = XAllocSizeHints();
    sizeHints->flags = PPosition | PSize | PMinSize | PMaxSize;
    sizeHints->x = left;
    sizeHints->y = top;
    // Equal minimum and maximum sizes ask the window manager not to resize the box, whose layout
    // is never computed again.
    sizeHints->width = sizeHints->min_width = sizeHints->max_width = width_;
    sizeHints->height = sizeHints->min_height = sizeHints->max_height = height_;
    XSetWMNormalHints(display, window_, sizeHints);
    XFree(sizeHints);
    setAtomProperty(display, window_, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG");
    if (owner != 0) {
      XSetTransientForHint(display, window_, owner);
      // Set before the window is mapped, when a client may still write this property itself;
      // afterwards a change has to be requested from the window manager by message.
      setAtomProperty(display, window_, "_NET_WM_STATE", "_NET_WM_STATE_MODAL");
    }
    deleteWindow_ = XInternAtom(display, "WM_DELETE_WINDOW", False);
    // With this protocol announced, a close arrives as a ClientMessage. Without it the window
    // manager may cut the connection, and Xlib ends the program when that happens.
    XSetWMProtocols(display, window_, &deleteWindow_, 1);
    // Selected before mapping, or the first MapNotify and Expose could be missed and the box would
    // stay blank and without focus.
    XSelectInput(display, window_, ExposureMask | KeyPressMask | ButtonPressMask | StructureNotifyMask);
    gc_ = XCreateGC(display, window_, 0, nullptr);
    if (loaded) XSetFont(display, gc_, font->fid);
  }

  ~MessageDialog() {
    XFreeGC(display_, gc_);
    XDestroyWindow(display_, window_);
    XFlush(display_);
  }
  MessageDialog(const MessageDialog&) = delete;
  MessageDialog& operator=(const MessageDialog&) = delete;

  // Shows the box and returns when the user has closed it or the program is asked to quit.
  void run() {
    XMapRaised(display_, window_);
    for (;;) {
      // XPending also flushes the requests made so far. The poll comes only once Xlib's own queue
      // is empty, because events already read from the socket would not wake it; its timeout
      // bounds how long a quit request waits.
      if (XPending(display_) == 0) {
        if (quitRequested()) return;
        pollfd connection = {ConnectionNumber(display_), POLLIN, 0};
        poll(&connection, 1, kQuitCheckMilliseconds);
        continue;
      }
      XEvent event;
      XNextEvent(display_, &event);
      switch (event.type) {
        case MapNotify:
          // Not before MapNotify: giving the focus to a window that is not viewable is an X error.
          takeFocus();
          break;
        case Expose:
          // The count tells how many Expose events still follow. Since draw repaints the whole
          // box, only the last of a run needs it.
          if (event.xexpose.count == 0) draw();
          break;
        case KeyPress: {
          // Index 0 is the key's unshifted symbol, so Shift or Caps Lock makes no difference.
          const KeySym key = XLookupKeysym(&event.xkey, 0);
          if (key == XK_Return || key == XK_KP_Enter || key == XK_Escape) return;
          break;
        }
        case ButtonPress:
          return;
        case ClientMessage:
          // The first data item of a window manager protocol message is the protocol's atom.
          if (static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow_) return;
          break;
        default:
          break;
      }
    }
  }

 private:
  // The box comes to the foreground with the keyboard; a window manager may refuse, which is harmless.
  void takeFocus() {
    XErrorTrap trap(display_);
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
  }

  void draw() {
    XClearWindow(display_, window_);
    XSetForeground(display_, gc_, sign_);
    // The tip is at 32, 16 and the base runs from 16, 48 to 48, 48; XFillPolygon closes the shape
    // itself.
    XPoint triangle[3] = {{static_cast<short>(kMargin + kSignSize / 2), static_cast<short>(kMargin)},
                          {static_cast<short>(kMargin + kSignSize), static_cast<short>(kMargin + kSignSize)},
                          {static_cast<short>(kMargin), static_cast<short>(kMargin + kSignSize)}};
    XFillPolygon(display_, window_, gc_, triangle, 3, Convex, CoordModeOrigin);
    XSetForeground(display_, gc_, foreground_);
    triangle[2] = triangle[0];
    XDrawLines(display_, window_, gc_, triangle, 3, CoordModeOrigin);
    XDrawLine(display_, window_, gc_, kMargin, kMargin + kSignSize, kMargin + kSignSize / 2, kMargin);
    const int markX = kMargin + kSignSize / 2 - textWidth(font_, "!") / 2;
    XDrawString(display_, window_, gc_, markX, kMargin + kSignSize - 4, "!", 1);

    const int textX = kMargin * 2 + kSignSize;
    // XDrawString takes the baseline, not the top. With an ascent of 11 the first line is drawn at
    // 27, so its top meets the margin.
    int y = kMargin + font_->ascent;
    for (const std::string& line : lines_) {
      XDrawString(display_, window_, gc_, textX, y, line.data(), static_cast<int>(line.size()));
      y += lineHeight_;
    }

    XSetForeground(display_, gc_, buttonFace_);
    XFillRectangle(display_, window_, gc_, buttonX_, buttonY_, kButtonWidth, kButtonHeight);
    XSetForeground(display_, gc_, foreground_);
    // XDrawRectangle's outline covers one pixel more than the given width and height, hence the
    // minus one to stay on the button's face.
    XDrawRectangle(display_, window_, gc_, buttonX_, buttonY_, kButtonWidth - 1, kButtonHeight - 1);
    const int labelX = buttonX_ + (kButtonWidth - textWidth(font_, "OK")) / 2;
    // Centres the label by its baseline: with ascent 11 and descent 2 that is 17 below the
    // button's top, so the text fills rows 6 to 19 of 26.
    const int labelY = buttonY_ + (kButtonHeight + font_->ascent - font_->descent) / 2;
    XDrawString(display_, window_, gc_, labelX, labelY, "OK", 2);
  }

  Display* display_;
  XFontStruct* font_;
  std::vector<std::string> lines_;
  int lineHeight_ = 0;
  int width_ = 0;
  int height_ = 0;
  int buttonX_ = 0;
  int buttonY_ = 0;
  unsigned long background_ = 0;
  unsigned long foreground_ = 0;
  unsigned long buttonFace_ = 0;
  unsigned long sign_ = 0;
  Window window_ = 0;
  Atom deleteWindow_ = None;
  GC gc_ = nullptr;
};

}  // namespace

void showMessageBox(std::string_view text, std::string_view caption) {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetVideoSurface() != nullptr) {
    // A fullscreen game holds the keyboard and the pointer: the box could not be answered.
    SDL_WM_GrabInput(SDL_GRAB_OFF);
    setSystemCursorVisible(true);
  }
  showMessageBox(text, caption, gameWindowId());
}

void showMessageBox(std::string_view text, std::string_view caption, unsigned long ownerWindow) {
  // Comes first, so the message is out even if no display opens or the box stays unanswered.
  writeToStderr(text, caption);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return;
  if (XFontStruct* font = XLoadQueryFont(display, "fixed")) {
    // The temporary dialog is destroyed at the end of this statement, before its font is freed and
    // the display closed.
    MessageDialog(display, font, true, text, caption, ownerWindow).run();
    XFreeFont(display, font);
  } else if ((font = XQueryFont(display, XGContextFromGC(DefaultGC(display, DefaultScreen(display)))))) {
    // Only the metrics of the server's default font, which names a GC and no font: freeing or setting it as a
    // font is an X error, which ends the program.
    MessageDialog(display, font, false, text, caption, ownerWindow).run();
    // A null name list makes this free only the client's copy of the metrics.
    XFreeFontInfo(nullptr, font, 1);
  }
  XCloseDisplay(display);
}

}  // namespace karvossa
