/*
 * Walks the tree with the ray held as a segment for the boxes and as origin, direction and limit_
 * for the triangles. collide sets up this state in model space, visit descends, and each closer
 * hit shortens both forms when closest hit is on.
 */
#include "collision/ray_collider.h"

#include <algorithm>
#include <utility>

#include "collision/primitive_tests.h"
#include "collision/rigid_frame.h"

namespace karvossa {

bool RayCollider::collide(const Ray& ray, const CollisionModel& model, const Matrix4* world) {
  hitCount_ = 0;
  // The negated test also turns away a NaN maximum distance.
  if (model.empty() || !(maxDistance_ >= 0)) return false;
  const RigidFrame frame = RigidFrame::fromWorldMatrix(world);
  model_ = &model;
  origin_ = frame.toLocal(ray.origin);
  direction_ = frame.directionToLocal(ray.direction);

  // The boxes see the ray only as far as it can reach the model, which keeps a huge maximum distance from
  // overflowing the box tests.
  const CollisionModel::Node& root = model.nodes().front();
  // No point of the root box is farther from the origin than this: 10 to the centre and extents of
  // length 2 give 12.013 with the margin.
  const float reach = (length(origin_ - root.centre) + length(root.extents)) * 1.001f + 1e-3f;
  // Triangles are still judged by the full maximum distance; only the box segment is shortened.
  limit_ = maxDistance_;
  clipTo(std::min(maxDistance_, reach));
  visit(0);
  return hitCount_ > 0;
}

void RayCollider::clipTo(float distance) {
  segmentHalf_ = direction_ * (distance * 0.5f);
  segmentCentre_ = origin_ + segmentHalf_;
}

bool RayCollider::visit(uint32_t index) {
  const CollisionModel::Node& node = model_->nodes()[index];
  if (!segmentOverlapsBox(segmentCentre_, segmentHalf_, node.centre, node.extents)) return false;
  if (!node.isLeaf()) {
    // Nearer child first, so that a closest-hit walk clips the ray early.
    uint32_t near = index + 1;
    uint32_t far = node.secondChild();
    const CollisionModel::Node* nodes = model_->nodes().data();
    // Compares the two centres along the ray to decide which child is nearer.
    if (dot(nodes[far].centre - nodes[near].centre, direction_) < 0) std::swap(near, far);
    return visit(near) || visit(far);
  }

  Vector3 p0, p1, p2;
  RayHit hit;
  hit.triangle = node.triangle();
  model_->mesh().corners(hit.triangle, p0, p1, p2);
  if (!rayHitsTriangle(origin_, direction_, limit_, p0, p1, p2, culling_, hit.distance, hit.u, hit.v)) {
    return false;
  }
  if (closestHit_) {
    // The triangle test accepts a distance equal to limit_, so ties are dropped here; the count
    // lets a first hit exactly at the maximum distance through.
    if (hitCount_ > 0 && hit.distance >= limit_) return false;
    limit_ = hit.distance;
    // The margin keeps rounding from cutting off boxes right at the hit: 10 becomes 10.0011.
    clipTo(limit_ * 1.0001f + 1e-4f);
  }
  ++hitCount_;
  if (callback_) callback_(hit);
  return firstContact_;
}

// The callback holds a reference, so `record` must outlive it. Equal distances keep the earlier
// hit.
RayCollider::HitCallback keepClosestHit(RayHit& record) {
  return [&record](const RayHit& hit) {
    if (hit.distance < record.distance) record = hit;
  };
}

}  // namespace karvossa
