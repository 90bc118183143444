/*
 * Opens the game's window with an OpenGL context, follows its size changes and shuts video down.
 * openWindow() tries a series of requests, from the configured one to fallbacks, and
 * setVideoMode() carries out each until one yields a surface. What the display really gave is then
 * written back to the settings and globals before the GL capabilities are checked. GL queries and
 * state calls must come after a mode is set, since there is no context earlier. SDL owns the
 * screen surface throughout, so nobody here frees it.
 */
#include "render/window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "base/leak_check_pause.h"
#include "core/exception.h"
#include "core/log.h"
#include "core/settings.h"
#include "platform/single_instance.h"
#include "platform/window_services.h"
#include "render/driver_memory.h"
#include "render/gl_caps.h"
#include "render/picture_file.h"
#include "render/render_parameters.h"
#include "render/window_request.h"
#include "render/window_resize.h"

namespace karvossa {

namespace {

// Whether the arrow cursor has been installed; set on the first successful mode and cleared by
// quitVideo().
bool cursorReplaced = false;

// Takes the exact size if listed, else 800x600, else the mode nearest to 4:3. The list must not be
// empty, because its first mode is the answer when none reaches 640x480. The 0 bits leave the
// depth open.
VideoMode chooseListedMode(int width, int height, const std::vector<Vector2i>& modes) {
  const bool bigEnough = width >= 640 && height >= 480;
  for (const Vector2i& mode : modes) {
    if (bigEnough && mode.x == width && mode.y == height) return {width, height, 0};
  }
  for (const Vector2i& mode : modes) {
    if (mode.x == 800 && mode.y == 600) return {800, 600, 0};
  }
  Vector2i best = modes.front();
  double bestDifference = 1e12;
  for (const Vector2i& mode : modes) {
    if (mode.x < 640 || mode.y < 480) continue;
    const double difference = std::fabs(4.0 / 3.0 - static_cast<double>(mode.x) / mode.y);
    // The tolerance treats nearly equal ratios as ties, which the narrower mode wins: 1280x1024 is
    // off by about 0.083 and loses to 1024x768, which in turn loses to 640x480 as both are exactly
    // 4:3.
    if (difference + 0.000001 < bestDifference ||
        (std::fabs(difference - bestDifference) < 0.000001 && mode.x < best.x)) {
      best = mode;
      bestDifference = difference;
    }
  }
  return {best.x, best.y, 0};
}

// The screen surface and the GL context belong to SDL until it quits.
SDL_Surface* openScreen(int width, int height, int bits, Uint32 flags) {
  const LeakCheckPause libraryStartUp;
  return SDL_SetVideoMode(width, height, bits, flags);
}

// Gives followWindowSize() its two operations on the real window: reading the client size and
// setting SDL's surface to a size.
class GameWindowResize final : public ResizableWindow {
 public:
  std::optional<Vector2i> clientSize() override { return gameWindowClientSize(); }
  bool setSurfaceSize(Vector2i size) override {
    const SDL_Surface* current = SDL_GetVideoSurface();
    if (!current) return false;
    // A surface of the right size counts as success without a mode call, which would send the
    // window another size request.
    if (current->w == size.x && current->h == size.y) return true;
    // X keeps the GLX context across a windowed size change; the OpenGL flag must stay.
    return openScreen(size.x, size.y, 0, current->flags & (SDL_OPENGL | SDL_FULLSCREEN)) != nullptr;
  }
};

// SDL reads these attributes when it creates the context, so they must be set before the mode. The
// colour and stencil sizes of 0 ask for no minimum.
void setContextAttributes(const WindowRequest& request) {
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, request.depthBits);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, request.samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, request.samples);
}

void setWindowIcon() {
  SDL_Surface* icon = readPicture("Images/Icon.jpg");
  // A missing icon is no reason to stop; the window opens without one.
  if (!icon) return;
  // SDL wants the icon set before the first video mode, which is why openWindow() calls this
  // early.
  SDL_WM_SetIcon(icon, nullptr);
  SDL_FreeSurface(icon);
}

}  // namespace

// Prefers the asked size at the depth the display offers for it, then the asked size where any
// size goes, then a listed mode. An offer of 24 bits for 1024x768x32 is taken as 1024x768x24, with
// a warning.
VideoMode chooseFullscreenMode(int width, int height, int bits, const FullscreenModes& display) {
  VideoMode result;
  if (width >= 640 && height >= 480 && display.requestBits != 0) {
    result = {width, height, display.requestBits};
  } else if (!display.modes && !display.anySize) {
    throw Exception("Fullscreen OpenGL is not available.");
  } else if (display.anySize || display.modes->empty()) {
    result = {width, height, 0};
  } else {
    result = chooseListedMode(width, height, *display.modes);
  }
  // The fallbacks carry 0 bits, which differs from a real depth, so they warn even when the size
  // was kept.
  if (result.bits != bits || result.width != width || result.height != height) {
    log.warning() << "Fullscreen format " << width << "x" << height << "x" << bits << " is not available." << std::endl;
  }
  return result;
}

// Collects what SDL reports and leaves the choice to the overload above, which makes no SDL calls.
VideoMode chooseFullscreenMode(int width, int height, int bits, Uint32 flags) {
  FullscreenModes display;
  if (width >= 640 && height >= 480) display.requestBits = SDL_VideoModeOK(width, height, bits, flags);
  SDL_Rect** modes = SDL_ListModes(nullptr, flags);
  // SDL_ListModes returns -1 when any size will do, null when there is no mode at all, and
  // otherwise an array ending in null.
  if (modes == reinterpret_cast<SDL_Rect**>(-1)) {
    display.anySize = true;
  } else if (modes) {
    // The optional is filled even if the array has no entries: an empty list counts as any size,
    // whereas no list means fullscreen is unavailable.
    display.modes.emplace();
    for (int i = 0; modes[i]; ++i) display.modes->emplace_back(modes[i]->w, modes[i]->h);
  }
  return chooseFullscreenMode(width, height, bits, display);
}

SDL_Surface* setVideoMode(int width, int height, int bits, Uint32 flags) {
  SDL_Surface* current = SDL_GetVideoSurface();
  SDL_Surface* surface = nullptr;
  // The first mode and any change into or out of fullscreen go straight to SDL; only a change from
  // window to window needs the size checks below.
  if (!current || (current->flags & SDL_FULLSCREEN) || (flags & SDL_FULLSCREEN)) {
    surface = openScreen(width, height, bits, flags);
  } else {
    // The window's own size decides, not SDL's surface, which is stale after a resize: asking again for a size
    // the window has would bring it back after newer ones.
    const bool windowHasSize =
        gameWindowClientSize().value_or(Vector2i(current->w, current->h)) == Vector2i(width, height);
    // Both sizes must match to skip the call. If only the window matches, SDL's surface is stale
    // and still has to be set.
    if (windowHasSize && current->w == width && current->h == height) {
      surface = current;
    } else {
      // X keeps the GLX context across a windowed size change; the OpenGL flag must stay.
      surface = openScreen(width, height, bits, flags | (current->flags & SDL_OPENGL));
      // Centred only when the window really changes size, so one the user has already resized
      // stays where it is.
      if (surface && !windowHasSize) centreGameWindow();
    }
  }
  // Waits for the first surface, because before that there is no window to show the cursor in.
  if (surface && !cursorReplaced) {
    showSystemArrowCursor();
    cursorReplaced = true;
  }
  return surface;
}

std::optional<Vector2i> followGameWindowSize(Vector2i eventSize) {
  // SDL's mode setting asks the window for the size it sets, even for the size it has: another client's resize
  // carried out between the reading and that request would be undone by it, and the echo of the request would then
  // pass for the newest size. Held, nothing comes between.
  const WindowSystemHold hold;
  GameWindowResize window;
  return followWindowSize(window, eventSize);
}

// The cursors are released first, as SDL_Quit shuts down video and frees the screen surface.
// Clearing the flag lets a later setVideoMode() install the arrow again.
void quitVideo() {
  releaseHiddenCursor();
  if (cursorReplaced) {
    releaseSystemArrowCursor();
    cursorReplaced = false;
  }
  SDL_Quit();
}

void setSwapInterval(bool on) { setGlxSwapInterval(on ? 1 : 0); }

// Returns an empty string on success, or the name of the feature that is lacking. It throws when
// the display refuses both the configured size and a different default size, or when no fullscreen
// mode exists.
std::string openWindow() {
  if (settings.bitsColor < 32) settings.bitsColor = 32;
  const Uint32 flags = settings.fullScreen ? SDL_OPENGL | SDL_FULLSCREEN : SDL_OPENGL;
  // A freshly built Settings holds the defaults, untouched by what the user configured.
  const Vector2i defaultSize = settings.fullScreen ? Settings().fullScreenSize : Settings().windowedSize;
  // A reference, so the assignments to size below change the setting of the mode in use.
  Vector2i& size = settings.fullScreen ? settings.fullScreenSize : settings.windowedSize;
  const char* const sizeKey = settings.fullScreen ? "Ren.FullScreenSize" : "Ren.WindowedSize";
  const SDL_VideoInfo* display = SDL_GetVideoInfo();
  // No mode is set yet, so this is the desktop's size. A window of 1920x1200 on a 1600x900 desktop
  // becomes 1600x900, without a warning, since asked is built from the cut size.
  if (!settings.fullScreen && display->current_w >= kSmallestWindow.x && display->current_h >= kSmallestWindow.y) {
    size = Vector2i(std::min(size.x, display->current_w), std::min(size.y, display->current_h));
  }
  // A window takes the desktop's own depth; only fullscreen has to search for a mode, which can
  // log and throw.
  const auto modeFor = [&](Vector2i wanted) -> VideoMode {
    if (!settings.fullScreen) return {wanted.x, wanted.y, display->vfmt->BitsPerPixel};
    const VideoMode mode = chooseFullscreenMode(wanted.x, wanted.y, settings.bitsColor, flags);
    std::ostream& line = log.info() << "Opening fullscreen window " << mode.width << "x" << mode.height;
    if (mode.bits > 0) line << "x" << mode.bits;
    line << "\n";
    return mode;
  };
  // Depth is asked for with at least 16 bits, and a negative sample count becomes 0, meaning no
  // multisampling.
  const WindowRequest asked{size, std::max(settings.bitsDepth, 16), std::max(settings.antialias, 0)};

  setWindowIcon();
  SDL_WM_SetCaption("Karvossa", "Karvossa");
  SDL_WM_GrabInput(settings.fullScreen ? SDL_GRAB_ON : SDL_GRAB_OFF);

  keepDriverScratchMemory();
  VideoMode mode;
  std::optional<Vector2i> modeSize;
  SDL_Surface* surface = nullptr;
  WindowRequest opened;
  for (const WindowRequest& request : windowRequests(asked, defaultSize)) {
    // Requests that differ only in samples or depth bits share one mode, so the search and its log
    // lines are not repeated. The empty optional differs from every size, so the first request
    // always looks one up.
    if (modeSize != request.size) {
      mode = modeFor(request.size);
      modeSize = request.size;
    }
    // After the loop this holds the request that succeeded, and the comparisons below show what
    // had to be given up.
    opened = request;
    setContextAttributes(request);
    surface = setVideoMode(mode.width, mode.height, mode.bits, flags);
    if (surface) break;
  }
  const std::string askedSize = std::to_string(asked.size.x) + "x" + std::to_string(asked.size.y);
  if (!surface && asked.size != defaultSize) {
    throw Exception("The display refused a " + askedSize + " window (" + sizeKey +
                    " in settings.cfg), and one of the default size too.");
  }
  // Here the refused size was the default itself, so the size setting is not to blame and the
  // caller gets a feature name instead.
  if (!surface) return "32-bit color";
  publishGameWindow();
  size = opened.size;

  // In fullscreen the mode may differ from the requested size, so the mode's own numbers count
  // here.
  windowSize = Vector2i(mode.width, mode.height);
  GLint depthBits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  depthBufferBits = depthBits;
  // What settings.cfg asked and the display refused is given up for good, with the key named, so that the next
  // start opens at once.
  if (opened.samples != asked.samples) {
    log.warning() << "The display refused " << asked.samples << " samples (Ren.Antialias in settings.cfg); "
                  << "multisampling is off" << std::endl;
  }
  if (opened.depthBits != asked.depthBits) {
    log.warning() << "The display refused a " << asked.depthBits << "-bit depth buffer (Ren.BitsDepth in "
                  << "settings.cfg); it gave " << depthBits << " bits" << std::endl;
    // Stores the depth the context really has, not the one in the accepted request.
    settings.bitsDepth = depthBits;
  }
  if (opened.size != asked.size) {
    log.warning() << "The display refused a " << askedSize << " window (" << sizeKey << " in settings.cfg); "
                  << "the default size is used" << std::endl;
  }
  if (settings.fullScreen) {
    // Replaces the size stored above by the real one: a request for 1000x700 that ended in an
    // 800x600 mode is remembered as 800x600.
    settings.fullScreenSize = Vector2i(surface->w, surface->h);
    settings.bitsColor = surface->format->BitsPerPixel;
  }
  GLint sampleBuffers = 0;
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLE_BUFFERS_ARB, &sampleBuffers);
  glGetIntegerv(GL_SAMPLES_ARB, &samples);
  // The context's own count is stored, which may differ from the request even when that was
  // accepted; without a sample buffer it is 0.
  settings.antialias = sampleBuffers > 0 ? samples : 0;

  // Needs the new context, and fills glCaps, which the checks below read.
  probeGLCapabilities();
  if (!glCaps.glActiveTextureARB) return "multitexture";
  if (!glCaps.hasTextureCubeMap) return "cube map";
  if (glCaps.maxRectangleSize == 0) return "texture rectangle";

  // Bump mapping is optional: without support the setting is switched off and the start goes on.
  if (!isBumpMappingSupported()) settings.bump = false;
  setSwapInterval(settings.refreshSync);
  setDefaultGLState();
  applyViewport(windowSize.x, windowSize.y);
  return {};
}

}  // namespace karvossa
