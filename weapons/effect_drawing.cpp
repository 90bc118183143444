/*
 * Thin wrappers over OpenGL's global state, which stays as they leave it until other code changes
 * it. emitBillboard sends only texture coordinates and vertices, so the caller must already have a
 * glBegin for quads open; a texture has to be bound before that, since OpenGL does not allow
 * binding inside.
 */
#include "weapons/effect_drawing.h"

#include <GL/gl.h>

#include "render/texture.h"

namespace karvossa {

void useAdditiveBlend() { glBlendFunc(GL_SRC_ALPHA, GL_ONE); }

bool bindEffectTexture(const TextureHandle& texture) {
  if (!texture) {
    glDisable(GL_TEXTURE_2D);
    return false;
  }
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture->name);
  return true;
}

void unbindEffectTexture() { glDisable(GL_TEXTURE_2D); }

void emitBillboard(const View& eye, Vector3 centre, float size) {
  const Vector3 right = eye.orientation.c0 * size;
  const Vector3 up = eye.orientation.c1 * size;
  const Vector3 corners[4] = {centre + up + right, centre + up - right, centre - up - right, centre - up + right};
  static constexpr float kTexture[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    glTexCoord2f(kTexture[i][0], kTexture[i][1]);
    glVertex3f(corners[i].x, corners[i].y, corners[i].z);
  }
}

}  // namespace karvossa
