/*
 * Finds the meeting triangles of two models by descending both trees at once. collide stores the
 * models and their relative placement in members, which visit and its two tests then read, so
 * those only work during a query. Hits gather in pairs_, which stays readable until the next
 * collide.
 */
#include "collision/aabb_tree_collider.h"

#include "base/geometry.h"
#include "collision/primitive_tests.h"

namespace karvossa {

bool AABBTreeCollider::collide(const CollisionModel& first, const Matrix4* firstWorld, const CollisionModel& second,
                               const Matrix4* secondWorld) {
  pairs_.clear();
  if (first.empty() || second.empty()) return false;
  first_ = &first;
  second_ = &second;
  firstFrame_ = RigidFrame::fromWorldMatrix(firstWorld);
  secondFrame_ = RigidFrame::fromWorldMatrix(secondWorld);
  // Takes directions of the second model into the first's frame; computed once here because each
  // pair of nodes needs it.
  rotation_ = firstFrame_.rotation.transposed() * secondFrame_.rotation;
  absRotation_ = absoluteWithMargin(rotation_);
  translation_ = firstFrame_.toLocal(secondFrame_.origin);
  visit(0, 0);
  return !pairs_.empty();
}

bool AABBTreeCollider::boxesOverlap(const CollisionModel::Node& a, const CollisionModel::Node& b) const {
  const Vector3 bCentre = rotation_.transform(b.centre) + translation_;
  return karvossa::boxesOverlap(a.extents, bCentre - a.centre, rotation_, absRotation_, b.extents);
}

bool AABBTreeCollider::trianglesMeet(uint32_t a, uint32_t b) const {
  Triangle ta, tb;
  first_->mesh().corners(a, ta.p, ta.q, ta.r);
  second_->mesh().corners(b, tb.p, tb.q, tb.r);
  // The box tests run in the first model's frame, but the corners go to world space for the exact
  // test.
  for (Vector3* p : {&ta.p, &ta.q, &ta.r}) *p = firstFrame_.toWorld(*p);
  for (Vector3* p : {&tb.p, &tb.q, &tb.r}) *p = secondFrame_.toWorld(*p);
  Segment meeting;
  return intersectTriangles(ta, tb, meeting) != kTrianglesApart;
}

// Returns true only to stop the whole walk, not to report a hit: without first contact it returns
// false even after storing a pair.
bool AABBTreeCollider::visit(uint32_t a, uint32_t b) {
  const CollisionModel::Node& nodeA = first_->nodes()[a];
  const CollisionModel::Node& nodeB = second_->nodes()[b];
  if (!boxesOverlap(nodeA, nodeB)) return false;
  if (nodeA.isLeaf() && nodeB.isLeaf()) {
    if (!trianglesMeet(nodeA.triangle(), nodeB.triangle())) return false;
    pairs_.push_back({nodeA.triangle(), nodeB.triangle()});
    return firstContact_;
  }
  // Open the larger box first, so that both trees are walked down together.
  const bool openA =
      nodeB.isLeaf() || (!nodeA.isLeaf() && lengthSquared(nodeA.extents) >= lengthSquared(nodeB.extents));
  // A leaf has no children, so the other box is opened whatever its size. The || skips the second
  // child once the first asks to stop.
  if (openA) return visit(a + 1, b) || visit(nodeA.secondChild(), b);
  return visit(a, b + 1) || visit(a, nodeB.secondChild());
}

}  // namespace karvossa
