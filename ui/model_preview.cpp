#include "ui/model_preview.h"

#include <GL/gl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "render/combining_caps.h"
#include "render/draw_context.h"
#include "render/gl_caps.h"
#include "render/model.h"

namespace karvossa {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kViewDistance = 1.7f;
constexpr float kTiltDegrees = 5;
// The share of the rect the turning model may reach, so that no edge of a slot cuts its hull.
constexpr float kFillShare = 0.9f;
constexpr int kTurnSteps = 90;

// The largest scale at which a point of the turned model, spread from the axis by `spread` (after the
// projection's factor) and `toward` nearer the eye, stays inside `share` of the half-size of the view.
float scaleLimit(float spread, float toward, float share) {
  const float denominator = spread + share * toward;
  return denominator > 0 ? kViewDistance * share / denominator : FLT_MAX;
}

// The scale that keeps the model inside the rect at every turn: the cylinder about the turning axis that
// holds its finest level, turned and tilted as the preview turns it, seen through the current projection.
// heightShare is the part of the 4:3 box's height that the rect covers.
float fittingScale(const Model& model, float heightShare) {
  if (model.levels.empty()) return 1;
  float radiusSquared = 0;
  for (const Vector3& p : model.levels.front().positions)
    radiusSquared = std::max(radiusSquared, p.x * p.x + p.z * p.z);
  const float radius = std::sqrt(radiusSquared);
  GLfloat projection[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  const float shareX = kFillShare;
  const float shareY = kFillShare * std::min(1.0f, heightShare);
  const float tilt = kTiltDegrees * kPi / 180;
  const float tiltCos = std::cos(tilt), tiltSin = std::sin(tilt);
  float scale = FLT_MAX;
  for (int step = 0; step < kTurnSteps; ++step) {
    const float turn = 2 * kPi * static_cast<float>(step) / kTurnSteps;
    const float x = radius * std::cos(turn);
    const float z = radius * std::sin(turn);
    for (const float y : {model.boundsMinimum.y, model.boundsMaximum.y}) {
      const float tiltedY = tiltCos * y - tiltSin * z;
      const float toward = tiltSin * y + tiltCos * z;
      scale = std::min({scale, scaleLimit(projection[0] * std::fabs(x), toward, shareX),
                        scaleLimit(projection[5] * std::fabs(tiltedY), toward, shareY)});
    }
  }
  return scale == FLT_MAX ? 1 : scale;
}

}  // namespace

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
  const float scale = fittingScale(model, h > 0 ? static_cast<float>(rect.y1 - rect.y0) / static_cast<float>(h) : 1);
  glTranslatef(0, 0, -kViewDistance);
  glRotatef(kTiltDegrees, 1, 0, 0);
  glRotatef(seconds * 50, 0, 1, 0);
  glScalef(scale, scale, scale);
  // Lighting needs unit normals under the scale.
  glEnable(GL_NORMALIZE);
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
