#include "collision/sphere_collider.h"

#include "collision/primitive_tests.h"
#include "collision/rigid_frame.h"
#include "core/geometry.h"

namespace karvossa {

bool SphereCollider::collide(Vector3 centre, float radius, const CollisionModel& model, const Matrix4* world) {
  touched_.clear();
  if (model.empty() || !(radius >= 0)) return false;
  model_ = &model;
  centre_ = RigidFrame::fromWorldMatrix(world).toLocal(centre);
  radiusSquared_ = radius * radius;
  visit(0);
  return !touched_.empty();
}

bool SphereCollider::visit(uint32_t index) {
  const CollisionModel::Node& node = model_->nodes()[index];
  if (!sphereOverlapsBox(centre_, radiusSquared_, node.centre, node.extents)) return false;
  if (!node.isLeaf()) return visit(index + 1) || visit(node.secondChild());

  Triangle triangle;
  model_->mesh().corners(node.triangle(), triangle.p, triangle.q, triangle.r);
  float s, t;
  if (pointTriangleDistanceSquared(triangle, centre_, s, t) > radiusSquared_) return false;
  touched_.push_back(node.triangle());
  return firstContact_;
}

}  // namespace karvossa
