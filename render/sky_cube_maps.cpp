#include "render/sky_cube_maps.h"

#include <GL/glext.h>
#include <GL/glu.h>

#include <cmath>
#include <span>

#include "base/matrix.h"
#include "render/drawn_area.h"
#include "render/render_target.h"

namespace karvossa {

namespace {

constexpr int kFaceSize = 128;

struct FaceRotation {
  float degrees;
  Vector3 axis;
};

// In the face order +X, -X, +Y, -Y, +Z, -Z.
constexpr FaceRotation kCubeFaceRotations[6] = {{90, {0, 1, 0}},  {-90, {0, 1, 0}}, {90, {1, 0, 0}},
                                                {-90, {1, 0, 0}}, {0, {0, 1, 0}},   {180, {0, 1, 0}}};

struct Glow {
  Vector3 point;
  Vector3 color;
  float size;
};

// Each face is drawn off screen and copied out of the target.
void renderCubeMap(Texture& cubeMap, std::span<const Glow> glows) {
  RenderTarget target({kFaceSize, kFaceSize}, {0, 0}, GL_TEXTURE_2D, GL_RGB);
  target.begin();
  glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT);
  glClearColor(0, 0, 0, 0);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  gluPerspective(90, 1, 0.1, 1000);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);

  cubeMap.create(GL_TEXTURE_CUBE_MAP, 0, 0, 0);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  for (int face = 0; face < 6; ++face) {
    glClear(GL_COLOR_BUFFER_BIT);
    const FaceRotation& rotation = kCubeFaceRotations[face];
    glRotatef(rotation.degrees, rotation.axis.x, rotation.axis.y, rotation.axis.z);
    for (const Glow& glow : glows) drawGlowSphere(glow.point, glow.color, glow.size);
    resolveDrawnArea(0, 0, kFaceSize, kFaceSize);
    glCopyTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGB, 0, 0, kFaceSize, kFaceSize, 0);
    glLoadIdentity();
  }
  glDisable(GL_BLEND);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_CUBE_MAP, 0);

  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopAttrib();
  target.end();
}

}  // namespace

void drawGlowSphere(Vector3 p, Vector3 color, float size) {
  constexpr int kRings = 32;
  constexpr int kSectors = 32;
  constexpr float kPi = 3.14159265359f;
  glPushMatrix();
  glTranslatef(-p.x, -p.y, -p.z);
  const Matrix3 frame = Matrix3::fromDirection(p);
  float previousRadius = 0;
  Vector3 previousColor = color;
  for (int i = 1; i <= kRings; ++i) {
    const float e = static_cast<float>(i * i) / (kRings * kRings);
    const float radius = e * size;
    const Vector3 ringColor = color * std::pow((1 - e) * 1.01f, 10.0f);
    glBegin(GL_QUAD_STRIP);
    for (int j = 0; j <= kSectors; ++j) {
      const float theta = static_cast<float>(j) * kPi / 16;
      const Vector3 d = frame.c1 * std::cos(theta) + frame.c0 * std::sin(theta);
      glColor3f(previousColor.x, previousColor.y, previousColor.z);
      glVertex3f(d.x * previousRadius, d.y * previousRadius, d.z * previousRadius);
      glColor3f(ringColor.x, ringColor.y, ringColor.z);
      glVertex3f(d.x * radius, d.y * radius, d.z * radius);
    }
    glEnd();
    previousRadius = radius;
    previousColor = ringColor;
  }
  glPopMatrix();
}

void renderSkyCubeMap(Texture& cubeMap, Vector3 lightColor, Vector3 lightDirection, Vector3 washColor,
                      Vector3 greyWashColor) {
  const Glow glows[] = {{{-lightDirection.x, lightDirection.y, lightDirection.z}, lightColor, 7},
                        {{-2, 2, 0}, washColor, 40},
                        {{1, -1, -1}, washColor, 40},
                        {{1, 1, 2}, greyWashColor, 40}};
  renderCubeMap(cubeMap, glows);
}

void renderAmbientCubeMap(Texture& cubeMap, Vector3 lightColor) {
  const Glow glows[] = {{{1, 0, -0.8f}, lightColor * 0.5f, 5},
                        {{-0.7f, 1.3f, 0}, lightColor * 0.5f, 5},
                        {{0.5f, 0.3f, 1}, lightColor * 0.2f, 5},
                        {{-0.3f, -1, 0.5f}, lightColor * 0.2f, 5}};
  renderCubeMap(cubeMap, glows);
}

}  // namespace karvossa
