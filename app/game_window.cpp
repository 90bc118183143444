#include "app/game_window.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "app/program.h"
#include "core/settings.h"
#include "platform/window_services.h"
#include "render/gl_caps.h"
#include "render/glow_buffer.h"
#include "render/render_parameters.h"
#include "render/window.h"
#include "ui/menus.h"

namespace karvossa {

void openGameWindow() {
  const std::string missing = openWindow();
  if (!missing.empty()) {
    quitVideo();
    showWarningBox("Sorry, you must have a OpenGL video card with " + missing + " support to play this game.",
                   "Karvossa");
    std::exit(-1);
  }
  handleResize(windowSize.x, windowSize.y);
}

void handleResize(int width, int height) {
  // The menus' mouse mapping, the screenshot and mouse flight all read the size the window has now.
  windowSize = Vector2i(width, height);
  applyViewport(width, height);
  glowBuffer.resize(width, height);
  setSystemCursorVisible(!(settings.softwareCursor && settings.fullScreen));
  invalidateMenuLayout();
}

}  // namespace karvossa
