// Oriented box against a CollisionModel: a world-space box (centre, half extents, axes = the columns of
// `rotation`), the model under an optional rigid world matrix. A triangle is touched when it and the box share
// a point, so a box wholly inside a closed mesh touches nothing. Touched triangles come in tree order; with
// first contact on the query stops at the first one.
#pragma once

#include <cstdint>
#include <vector>

#include "collision/collision_model.h"
#include "core/matrix.h"
#include "core/vector.h"

namespace karvossa {

struct OrientedBox {
  Vector3 centre;
  Vector3 extents;
  Matrix3 rotation;
};

class OBBCollider {
 public:
  void setFirstContact(bool on) { firstContact_ = on; }

  bool collide(const OrientedBox& box, const CollisionModel& model, const Matrix4* world = nullptr);
  bool contactFlag() const { return !touched_.empty(); }
  const std::vector<uint32_t>& touchedTriangles() const { return touched_; }

 private:
  bool visit(uint32_t node);

  bool firstContact_ = false;
  std::vector<uint32_t> touched_;
  const CollisionModel* model_ = nullptr;
  // The box in model space: its centre and its axes as the columns of `axes_`.
  Vector3 centre_;
  Vector3 extents_;
  Matrix3 axes_;
  Matrix3 absAxes_;
};

}  // namespace karvossa
