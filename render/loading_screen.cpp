/*
 * Clears the window, draws a centred message in 2D overlay mode and swaps buffers before
 * returning, so the text shows while the caller works on.
 */
#include "render/loading_screen.h"

#include <GL/gl.h>
#include <SDL.h>

#include "render/font.h"
#include "render/gl_caps.h"
#include "render/shared_media.h"

namespace karvossa {

void showLoadingScreen() {
  glClear(GL_COLOR_BUFFER_BIT);
  beginOverlay2D(windowSize.x, windowSize.y);
  standardFont.drawText("Please wait\nLoading...", Vector2i(0, 0), windowSize, AlignCentre | AlignMiddle);
  endOverlay2D();
  SDL_GL_SwapBuffers();
}

}  // namespace karvossa
