/*
 * Draws rectangles and lines in OpenGL immediate mode, each function setting the texture state it
 * needs and leaving texturing off afterwards.
 */
#include "ui/widget_drawing.h"

#include <GL/gl.h>

namespace karvossa {

void fillQuad(float x0, float y0, float x1, float y1) {
  // With texturing on, the texture last bound would mix into the flat colour.
  glDisable(GL_TEXTURE_2D);
  glBegin(GL_QUADS);
  glVertex2f(x0, y0);
  glVertex2f(x1, y0);
  glVertex2f(x1, y1);
  glVertex2f(x0, y1);
  glEnd();
}

void fillGradientQuad(float x0, float y0, float x1, float y1, Vector4 top, Vector4 bottom) {
  glDisable(GL_TEXTURE_2D);
  glBegin(GL_QUADS);
  // A colour holds for the vertices after it, so the first two get top and the last two bottom,
  // and OpenGL blends between them. The bottom colour stays current afterwards.
  glColor4f(top.x, top.y, top.z, top.w);
  glVertex2f(x0, y0);
  glVertex2f(x1, y0);
  glColor4f(bottom.x, bottom.y, bottom.z, bottom.w);
  glVertex2f(x1, y1);
  glVertex2f(x0, y1);
  glEnd();
}

void outlineRect(float x0, float y0, float x1, float y1, float width) {
  glDisable(GL_TEXTURE_2D);
  glLineWidth(width);
  glBegin(GL_LINE_LOOP);
  glVertex2f(x0, y0);
  glVertex2f(x1, y0);
  glVertex2f(x1, y1);
  glVertex2f(x0, y1);
  glEnd();
  // Line width is global state; going back to 1 keeps later lines from inheriting it.
  glLineWidth(1);
}

void drawLine(float x0, float y0, float x1, float y1, float width) {
  glDisable(GL_TEXTURE_2D);
  glLineWidth(width);
  glBegin(GL_LINES);
  glVertex2f(x0, y0);
  glVertex2f(x1, y1);
  glEnd();
  glLineWidth(1);
}

// Blending stays enabled and grey stays the current colour, so the caller must set its own before
// drawing on.
void drawGreyOutline(const Rect& r) {
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(0.5f, 0.5f, 0.5f, 1);
  outlineRect(r, 1.5f);
}

}  // namespace karvossa

namespace karvossa {

void drawTexturedQuad(unsigned textureName, float x0, float y0, float x1, float y1) {
  glBindTexture(GL_TEXTURE_2D, textureName);
  glEnable(GL_TEXTURE_2D);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(x0, y0);
  glTexCoord2f(1, 0);
  glVertex2f(x1, y0);
  glTexCoord2f(1, 1);
  glVertex2f(x1, y1);
  glTexCoord2f(0, 1);
  glVertex2f(x0, y1);
  glEnd();
  // Only the texturing switch is undone; the texture stays bound.
  glDisable(GL_TEXTURE_2D);
}

}  // namespace karvossa
