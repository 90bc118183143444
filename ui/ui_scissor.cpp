/*
 * Scales UI rectangles to pixels of the window or of the glow capture area and sets them as the
 * scissor box.
 */
#include "ui/ui_scissor.h"

#include <GL/gl.h>

#include "render/gl_caps.h"
#include "render/glow_buffer.h"

namespace karvossa {

namespace {

// OpenGL counts scissor rows from the bottom, so the box starts at the rectangle's lower edge:
// with height 600 and uiHeight 768, y1 = 192 gives 600 - 150 = 450 above oy.
void scissorInto(const Rect& r, int ox, int oy, int width, int height, int uiWidth, int uiHeight) {
  glScissor(ox + r.x0 * width / uiWidth, oy + height - r.y1 * height / uiHeight, (r.x1 - r.x0) * width / uiWidth,
            (r.y1 - r.y0) * height / uiHeight);
}

}  // namespace

void scissorToWindow(const Rect& r, int uiWidth, int uiHeight) {
  scissorInto(r, 0, 0, windowSize.x, windowSize.y, uiWidth, uiHeight);
}

void scissorToGlow(const Rect& r, int uiWidth, int uiHeight) {
  const GlowRect c = glowBuffer.captureRect();
  scissorInto(r, c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0, uiWidth, uiHeight);
}

}  // namespace karvossa
