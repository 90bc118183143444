// Tree against tree: the pairs of triangles (one of each model, each under its rigid world matrix) that
// actually meet, decided by the exact triangle-triangle test on world-space corners, so that a contact flag
// means surface contact and not box overlap. With first contact on the query stops at the first pair.
#pragma once

#include <cstdint>
#include <vector>

#include "base/matrix.h"
#include "collision/collision_model.h"
#include "collision/rigid_frame.h"

namespace karvossa {

struct TrianglePair {
  uint32_t first = 0;   // triangle of the first model
  uint32_t second = 0;  // triangle of the second model
  bool operator==(const TrianglePair&) const = default;
};

class AABBTreeCollider {
 public:
  void setFirstContact(bool on) { firstContact_ = on; }

  bool collide(const CollisionModel& first, const Matrix4* firstWorld, const CollisionModel& second,
               const Matrix4* secondWorld);
  bool contactFlag() const { return !pairs_.empty(); }
  const std::vector<TrianglePair>& pairs() const { return pairs_; }

 private:
  bool visit(uint32_t a, uint32_t b);
  bool boxesOverlap(const CollisionModel::Node& a, const CollisionModel::Node& b) const;
  bool trianglesMeet(uint32_t a, uint32_t b) const;

  bool firstContact_ = false;
  std::vector<TrianglePair> pairs_;
  const CollisionModel* first_ = nullptr;
  const CollisionModel* second_ = nullptr;
  RigidFrame firstFrame_;
  RigidFrame secondFrame_;
  // The second model's frame seen from the first: rotation, its absolute values, translation.
  Matrix3 rotation_;
  Matrix3 absRotation_;
  Vector3 translation_;
};

}  // namespace karvossa
