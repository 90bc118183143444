/*
 * Moves the box into model space and hands walk two tests, one for nodes and one for triangles;
 * the collide result is whether touched_ gained anything.
 */
#include "collision/obb_collider.h"

#include "collision/primitive_tests.h"
#include "collision/rigid_frame.h"

namespace karvossa {

bool OBBCollider::collide(const OrientedBox& box, const CollisionModel& model, const Matrix4* world) {
  touched_.clear();
  if (model.empty()) return false;
  // The box in model space: its centre and its axes as the columns of `axes`.
  const RigidFrame frame = RigidFrame::fromWorldMatrix(world);
  const Vector3 centre = frame.toLocal(box.centre);
  // Model and box rotations combine into one, so the node test needs no world coordinates.
  const Matrix3 axes = frame.rotation.transposed() * box.rotation;
  const Matrix3 absAxes = absoluteWithMargin(axes);
  // Puts a model-space corner into the box's own frame, where the box is centred at the origin as
  // triangleOverlapsBox expects.
  const auto toBox = [&](Vector3 p) { return axes.transformTransposed(p - centre); };
  walk(
      model, 0,
      [&](const CollisionModel::Node& node) {
        return boxesOverlap(node.extents, centre - node.centre, axes, absAxes, box.extents);
      },
      [&](Vector3 p0, Vector3 p1, Vector3 p2) {
        return triangleOverlapsBox(toBox(p0), toBox(p1), toBox(p2), box.extents);
      });
  return !touched_.empty();
}

}  // namespace karvossa
