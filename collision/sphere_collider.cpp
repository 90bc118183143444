#include "collision/sphere_collider.h"

#include "base/geometry.h"
#include "collision/primitive_tests.h"
#include "collision/rigid_frame.h"

namespace karvossa {

bool SphereCollider::collide(Vector3 centre, float radius, const CollisionModel& model, const Matrix4* world) {
  touched_.clear();
  if (model.empty() || !(radius >= 0)) return false;
  const Vector3 local = RigidFrame::fromWorldMatrix(world).toLocal(centre);
  const float radiusSquared = radius * radius;
  walk(
      model, 0,
      [&](const CollisionModel::Node& node) {
        return sphereOverlapsBox(local, radiusSquared, node.centre, node.extents);
      },
      [&](Vector3 p0, Vector3 p1, Vector3 p2) {
        float s, t;
        return pointTriangleDistanceSquared({p0, p1, p2}, local, s, t) <= radiusSquared;
      });
  return !touched_.empty();
}

}  // namespace karvossa
