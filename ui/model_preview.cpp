#include "ui/model_preview.h"

#include <GL/gl.h>

#include "render/combining_caps.h"
#include "render/draw_context.h"
#include "render/gl_caps.h"
#include "render/model.h"

namespace karvossa {

void drawModelPreview(Model& model, const Rect& rect, float seconds, bool glow) {
  endOverlay2D();
  glPushAttrib(GL_SCISSOR_BIT | GL_VIEWPORT_BIT | GL_DEPTH_BUFFER_BIT | GL_ENABLE_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  const int h = (rect.x1 - rect.x0) * 480 / 640;
  const int bottom = (rect.y0 + rect.y1 + h) / 2;
  int ox = 0, oy = 0, width = windowSize.x, height = windowSize.y;
  if (glow) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    ox = viewport[0];
    oy = viewport[1];
    width = viewport[2];
    height = viewport[3];
  }
  const int vx = ox + rect.x0 * width / 1024;
  const int vy = oy + height - height * bottom / 768;
  const int vw = (rect.x1 - rect.x0) * width / 1024;
  const int vh = h * height / 768;
  glViewport(vx, vy, vw, vh);
  glScissor(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);
  glClear(GL_DEPTH_BUFFER_BIT);

  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glTranslatef(0, 0, -1.7f);
  glRotatef(5, 1, 0, 0);
  glRotatef(seconds * 50, 0, 1, 0);
  DrawContext context;
  context.time = seconds;
  context.light = {0, 1, 0, 0};
  context.caps = currentCombiningCaps();
  if (glow) {
    model.drawGlow(context, 0);
  } else {
    glPushAttrib(GL_LIGHTING_BIT);
    const GLfloat ambient[] = {0.08f, 0.08f, 0.08f, 0};
    const GLfloat direction[] = {0, 1, 0, 0};
    const GLfloat none[] = {0, 0, 0, 0};
    const GLfloat diffuse[] = {1, 1, 1, 0};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_POSITION, direction);
    glLightfv(GL_LIGHT0, GL_AMBIENT, none);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, none);
    glEnable(GL_LIGHT0);
    model.draw(context, 0);
    glPopAttrib();
  }
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopAttrib();
  beginOverlay2D(1024, 768);
}

}  // namespace karvossa
