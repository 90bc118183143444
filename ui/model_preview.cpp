#include "ui/model_preview.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <vector>

#include "render/combining_caps.h"
#include "render/draw_context.h"
#include "render/gl_caps.h"
#include "render/model.h"

namespace karvossa {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kViewDistance = 1.7f;
constexpr float kTiltDegrees = 5;
constexpr float kTurnDegreesPerSecond = 50;
// The share of the rect the turning model may reach, so that no edge of a slot cuts its hull.
constexpr float kFillShare = 0.9f;
// No point of the model comes nearer the eye than this, well beyond the near plane.
constexpr float kNearestDistance = 0.4f;
constexpr int kTurnSteps = 90;
// Fits kept at once; a gliding view or a new window shape adds a few, and a full cache starts again.
constexpr size_t kMostFits = 32;

// The largest scale at which a point of the turned model, spread from the axis by `spread` (after the
// projection's factor) and `toward` nearer the eye, stays inside `share` of the half-size of the view.
float scaleLimit(float spread, float toward, float share) {
  const float denominator = spread + share * toward;
  return denominator > 0 ? kViewDistance * share / denominator : FLT_MAX;
}

// The scales that fill the rect with the model's finest level at each step of its turn, seen through the
// projection: the model is fitted at the angle it is shown at, so a ship seen nose-on fills its slot as well as
// one seen from the side. Made once per model, rect shape and projection, since scanning every vertex at every
// step costs far more than a frame should spend on it.
struct TurnFit {
  const Vector3* positions;
  size_t count;
  float projectionX;
  float projectionY;
  float shareY;
  std::array<float, kTurnSteps> scales;
};

std::array<float, kTurnSteps> fitTurn(const std::vector<Vector3>& positions, float projectionX, float projectionY,
                                      float shareY) {
  const float tilt = kTiltDegrees * kPi / 180;
  const float tiltCos = std::cos(tilt), tiltSin = std::sin(tilt);
  std::array<float, kTurnSteps> scales;
  for (int step = 0; step < kTurnSteps; ++step) {
    const float turn = 2 * kPi * static_cast<float>(step) / kTurnSteps;
    const float turnCos = std::cos(turn), turnSin = std::sin(turn);
    float scale = FLT_MAX;
    for (const Vector3& p : positions) {
      const float x = turnCos * p.x + turnSin * p.z;
      const float z = turnCos * p.z - turnSin * p.x;
      const float y = tiltCos * p.y - tiltSin * z;
      const float toward = tiltSin * p.y + tiltCos * z;
      scale = std::min({scale, scaleLimit(projectionX * std::fabs(x), toward, kFillShare),
                        scaleLimit(projectionY * std::fabs(y), toward, shareY)});
      if (toward > 0) scale = std::min(scale, (kViewDistance - kNearestDistance) / toward);
    }
    scales[static_cast<size_t>(step)] = scale == FLT_MAX ? 1 : scale;
  }
  return scales;
}

// heightShare is the part of the 4:3 box's height that the rect covers.
const TurnFit& turnFit(const Model& model, float heightShare) {
  static std::vector<TurnFit> fits;
  GLfloat projection[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  const std::vector<Vector3>& positions = model.levels.front().positions;
  const float shareY = kFillShare * std::min(1.0f, heightShare);
  for (const TurnFit& fit : fits) {
    if (fit.positions == positions.data() && fit.count == positions.size() && fit.projectionX == projection[0] &&
        fit.projectionY == projection[5] && fit.shareY == shareY)
      return fit;
  }
  if (fits.size() >= kMostFits) fits.clear();
  fits.push_back({positions.data(), positions.size(), projection[0], projection[5], shareY,
                  fitTurn(positions, projection[0], projection[5], shareY)});
  return fits.back();
}

// The scale at the preview's turn after `seconds`, between the two fitted steps around it.
float fittingScale(const Model& model, float heightShare, float seconds) {
  if (model.levels.empty() || model.levels.front().positions.empty()) return 1;
  const TurnFit& fit = turnFit(model, heightShare);
  float turns = seconds * kTurnDegreesPerSecond / 360;
  turns -= std::floor(turns);
  const float at = turns * kTurnSteps;
  const int step = std::min(static_cast<int>(at), kTurnSteps - 1);
  const float between = at - static_cast<float>(step);
  const float from = fit.scales[static_cast<size_t>(step)];
  const float to = fit.scales[static_cast<size_t>((step + 1) % kTurnSteps)];
  return from + (to - from) * between;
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
  const float scale =
      fittingScale(model, h > 0 ? static_cast<float>(rect.y1 - rect.y0) / static_cast<float>(h) : 1, seconds);
  glTranslatef(0, 0, -kViewDistance);
  glRotatef(kTiltDegrees, 1, 0, 0);
  glRotatef(seconds * kTurnDegreesPerSecond, 0, 1, 0);
  // Lit from the ship's top: the light is placed in the model's axes and turns with it.
  const GLfloat fromTop[] = {0, 1, 0, 0};
  glPushAttrib(GL_LIGHTING_BIT);
  glLightfv(GL_LIGHT0, GL_POSITION, fromTop);
  glScalef(scale, scale, scale);
  // Lighting needs unit normals under the scale.
  glEnable(GL_NORMALIZE);
  DrawContext context;
  context.time = seconds;
  context.light = {fromTop[0], fromTop[1], fromTop[2], fromTop[3]};
  context.caps = currentCombiningCaps();
  if (glow) {
    model.drawGlow(context, 0);
  } else {
    const GLfloat ambient[] = {0.08f, 0.08f, 0.08f, 0};
    const GLfloat none[] = {0, 0, 0, 0};
    const GLfloat diffuse[] = {1, 1, 1, 0};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_AMBIENT, none);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, none);
    glEnable(GL_LIGHT0);
    model.draw(context, 0);
  }
  glPopAttrib();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopAttrib();
  beginOverlay2D(1024, 768);
}

}  // namespace karvossa
