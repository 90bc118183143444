#include "collision/obb_collider.h"

#include "collision/primitive_tests.h"
#include "collision/rigid_frame.h"

namespace karvossa {

bool OBBCollider::collide(const OrientedBox& box, const CollisionModel& model, const Matrix4* world) {
  touched_.clear();
  if (model.empty()) return false;
  const RigidFrame frame = RigidFrame::fromWorldMatrix(world);
  model_ = &model;
  centre_ = frame.toLocal(box.centre);
  extents_ = box.extents;
  axes_ = frame.rotation.transposed() * box.rotation;
  absAxes_ = absoluteWithMargin(axes_);
  visit(0);
  return !touched_.empty();
}

bool OBBCollider::visit(uint32_t index) {
  const CollisionModel::Node& node = model_->nodes()[index];
  if (!boxesOverlap(node.extents, centre_ - node.centre, axes_, absAxes_, extents_)) return false;
  if (!node.isLeaf()) return visit(index + 1) || visit(node.secondChild());

  Vector3 p0, p1, p2;
  model_->mesh().corners(node.triangle(), p0, p1, p2);
  const auto toBox = [this](Vector3 p) { return axes_.transformTransposed(p - centre_); };
  if (!triangleOverlapsBox(toBox(p0), toBox(p1), toBox(p2), extents_)) return false;
  touched_.push_back(node.triangle());
  return firstContact_;
}

}  // namespace karvossa
