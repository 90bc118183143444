/*
 * Copies a rectangle of colour from the framebuffer bound for drawing to the one bound for
 * reading, by exchanging the two bindings around a single blit.
 */
#include "render/drawn_area.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "render/gl_caps.h"

namespace karvossa {

void resolveDrawnArea(int x, int y, int width, int height) {
  // Without the blit extension there are no separate read and draw framebuffers to tell apart.
  if (!glCaps.glBlitFramebufferEXT || !glCaps.glBindFramebufferEXT) return;
  GLint drawn = 0;
  GLint read = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING_EXT, &drawn);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING_EXT, &read);
  if (drawn == read) return;
  // The scissor test also clips blits, so left on it could cut off part of the area.
  const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
  glDisable(GL_SCISSOR_TEST);
  // A blit copies from the read binding to the draw binding: with 3 drawn into and 0 read from, 3
  // must be bound for reading and 0 for drawing.
  glCaps.glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, static_cast<GLuint>(drawn));
  glCaps.glBindFramebufferEXT(GL_DRAW_FRAMEBUFFER_EXT, static_cast<GLuint>(read));
  glCaps.glBlitFramebufferEXT(x, y, x + width, y + height, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
  glCaps.glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, static_cast<GLuint>(read));
  glCaps.glBindFramebufferEXT(GL_DRAW_FRAMEBUFFER_EXT, static_cast<GLuint>(drawn));
  if (scissored) glEnable(GL_SCISSOR_TEST);
}

}  // namespace karvossa
