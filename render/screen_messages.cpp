#include "render/screen_messages.h"

#include <GL/gl.h>

#include "core/log.h"
#include "render/gl_caps.h"
#include "render/shared_media.h"

namespace karvossa {

void drawScreenMessages(float t) {
  expireScreenMessages(t);
  beginOverlay2D(windowSize.x, windowSize.y);
  glColor4f(1, 1, 1, 1);
  Vector2i position(0, 0);
  for (const ScreenMessage& message : screenMessages) {
    standardFont.drawText(message.text, position, position, 0);
    Vector2i topLeft = position;
    Vector2i bottomRight = position;
    position.y = standardFont.measureText(message.text, topLeft, bottomRight, 0);
  }
  endOverlay2D();
}

}  // namespace karvossa
