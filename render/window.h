// The game's only window with its OpenGL context, opened through SDL from the settings. A window that cannot
// be opened, or a driver without multitexture, cube maps or texture rectangles, is reported to the caller,
// which tells the player and ends the program.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "base/vector.h"

namespace karvossa {

struct VideoMode {
  int width = 0;
  int height = 0;
  int bits = 0;  // 0: the display's current depth
  bool operator==(const VideoMode&) const = default;
};

// What the display answers for a fullscreen request.
struct FullscreenModes {
  int requestBits = 0;                         // SDL_VideoModeOK for the request itself (0: not possible)
  bool anySize = false;                        // SDL lists "any size" instead of modes
  std::optional<std::vector<Vector2i>> modes;  // none when SDL lists no mode at all
};

// The fullscreen mode to open for the requested one: the request when possible (at least 640 x 480), else
// the same size when listed, else 800 x 600, else the listed mode nearest to 4:3 (smaller width on ties).
// Logs a warning when the result differs from the request. Throws Exception "Fullscreen OpenGL is not
// available." when no mode is listed.
VideoMode chooseFullscreenMode(int width, int height, int bits, const FullscreenModes& display);
// The same over what SDL answers for the flags.
VideoMode chooseFullscreenMode(int width, int height, int bits, Uint32 flags);

// Opens (or reopens) the window and context from the settings and sets the viewport. A windowed size is first
// limited to the screen; what the display refuses is given up in the order of windowRequests (samples, depth
// bits, size), each key given up named in a warning and what was obtained kept in the settings. When no request
// opens and the size was not the default, Exception names the size's setting. Returns the missing feature
// ("32-bit color" when no window of the default size opens, "multitexture", "cube map", "texture rectangle"), or
// empty.
std::string openWindow();

// SDL's mode setting, except that a windowed window changing size stays windowed, keeps its OpenGL context
// and, unless the window system already gave it that size, is centred on the screen. Null on failure.
SDL_Surface* setVideoMode(int width, int height, int bits, Uint32 flags);

// Takes a size the window system gave the window (the event's size when it cannot tell the window's own), by
// the rule of followWindowSize: SDL's surface follows the window, which keeps its context and its place and is
// never asked for a size older than its newest. The size taken, or none when the mode cannot be set.
std::optional<Vector2i> followGameWindowSize(Vector2i eventSize);

// Gives back SDL's cursor and shuts SDL down.
void quitVideo();

// Swap interval 1 for on, 0 for off, where the driver offers it.
void setSwapInterval(bool on);

}  // namespace karvossa
