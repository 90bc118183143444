/*
 * Derives the 4:3 projection and the shared globals from it, the window width and the settings.
 * applyViewport drives the whole sequence and leaves the modelview matrix selected and reset to
 * identity.
 */
#include "render/render_parameters.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "core/settings.h"
#include "render/gl_caps.h"

namespace karvossa {

float lodFactor = 0;
float bumpRatio = 0;
float viewRange = 0;
float viewFadeStartSquared = 0;
float viewRangeSquared = 0;
float viewFadeBandSquared = 0;
float viewConeHalfAngle = 0;

namespace {
constexpr double kDegrees = 180.0 / M_PI;
constexpr float kAspect = 4.0f / 3.0f;
constexpr float kNear = 0.2f;
constexpr float kFar = 2000.0f;
}  // namespace

// Scales the tangent of the half angle by 3/4, since angles themselves do not scale with the
// aspect: atan(0.700 * 0.75) is 27.7, so the result is about 55.4 degrees.
float verticalFieldOfView() { return static_cast<float>(2.0 * std::atan(std::tan(35.0 / kDegrees) * 0.75) * kDegrees); }

Vector2 viewHalfExtents(float distance) {
  const float halfWidth = distance * static_cast<float>(std::tan(35.0 / kDegrees));
  return {halfWidth, halfWidth / kAspect};
}

// Width 1280 with scale 1 gives scaled 0.25, lodFactor 0.0625, viewRange 300 and a fade band of
// 90000 - 62500 = 27500. The lower bounds prevent a division by zero and keep viewRange at 435 or
// less.
void applyLodParameters(int windowWidth, float lodScale, float lodBumpCutoff) {
  const float scaled = 320.0f / static_cast<float>(windowWidth) * lodScale;
  lodFactor = scaled * scaled;
  bumpRatio = lodBumpCutoff / std::max(lodScale, 0.0001f);
  viewRange = 450.0f - 150.0f * std::max(lodScale, 0.1f);
  viewFadeStartSquared = (viewRange - 50.0f) * (viewRange - 50.0f);
  viewRangeSquared = viewRange * viewRange;
  viewFadeBandSquared = viewRangeSquared - viewFadeStartSquared;
}

void applyLodSettings() { applyLodParameters(windowSize.x, settings.lodScale, settings.lodBumpCutoff); }

float viewConeHalfAngleFor(float fovyDegrees) {
  // u and v locate the view corner on a plane at distance 1; 55.4 degrees gives about 0.72
  // radians.
  const double v = std::tan(fovyDegrees / kDegrees / 2.0);
  const double u = v * kAspect;
  return static_cast<float>(std::atan(std::sqrt(u * u + v * v)));
}

void applyViewport(int width, int height) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  const float fovy = verticalFieldOfView();
  if (depthBufferBits >= 24) {
    multInfinitePerspective(fovy, kAspect, kNear);
  } else {
    gluPerspective(fovy, kAspect, kNear, kFar);
  }
  applyLodSettings();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  viewConeHalfAngle = viewConeHalfAngleFor(fovy);
}

}  // namespace karvossa
