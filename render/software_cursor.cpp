#include "render/software_cursor.h"

#include <GL/gl.h>

#include "render/gl_caps.h"
#include "render/shared_media.h"

namespace karvossa {

void drawSoftwareCursor(Vector2i mouse) {
  const Texture* texture = cursorTexture.get();
  if (texture == nullptr || texture->name == 0) return;
  constexpr float kSize = 32;
  const auto x = static_cast<float>(mouse.x);
  const auto y = static_cast<float>(mouse.y);
  beginOverlay2D(windowSize.x, windowSize.y);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindTexture(texture->target, texture->name);
  glEnable(texture->target);
  glColor4f(1, 1, 1, 1);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(x, y);
  glTexCoord2f(1, 0);
  glVertex2f(x + kSize, y);
  glTexCoord2f(1, 1);
  glVertex2f(x + kSize, y + kSize);
  glTexCoord2f(0, 1);
  glVertex2f(x, y + kSize);
  glEnd();
  glDisable(texture->target);
  glDisable(GL_BLEND);
  endOverlay2D();
}

}  // namespace karvossa
