// The rotation and translation of a world matrix (Matrix4 with a rigid upper 3x3): model point p goes to the
// world as origin + rotation * p. The colliders move queries into model space with it, so the matrices they are
// given must hold no scale or shear.
#pragma once

#include "base/matrix.h"
#include "base/vector.h"

namespace karvossa {

struct RigidFrame {
  Matrix3 rotation;
  Vector3 origin;

  // The identity when `world` is null.
  static RigidFrame fromWorldMatrix(const Matrix4* world) {
    RigidFrame frame;
    if (world == nullptr) return frame;
    const float* m = world->m;
    frame.rotation = Matrix3({m[0], m[1], m[2]}, {m[4], m[5], m[6]}, {m[8], m[9], m[10]});
    frame.origin = {m[12], m[13], m[14]};
    return frame;
  }

  Vector3 toWorld(Vector3 p) const { return rotation.transform(p) + origin; }
  Vector3 toLocal(Vector3 p) const { return rotation.transformTransposed(p - origin); }
  Vector3 directionToLocal(Vector3 d) const { return rotation.transformTransposed(d); }
};

}  // namespace karvossa
