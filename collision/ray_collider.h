// Ray against a CollisionModel. The ray is a world-space origin and unit direction, clipped to
// [0, maxDistance]; the model may sit under a rigid world matrix. With culling on, only triangles whose stored
// winding faces the ray count (the ray runs against (p1 - p0) x (p2 - p0)). Every hit goes to the hit callback
// (triangle number, barycentric u and v of p1 and p2, distance); with first contact on the query stops at the
// first hit found, which need not be the nearest. With closest hit on, a hit is reported only when it is nearer
// than every hit reported before, and boxes beyond the nearest hit so far are skipped: the last hit the
// callback sees is the nearest.
#pragma once

#include <cfloat>
#include <cstdint>
#include <functional>

#include "base/matrix.h"
#include "base/vector.h"
#include "collision/collision_model.h"

namespace karvossa {

struct Ray {
  Vector3 origin;
  Vector3 direction;
};

struct RayHit {
  uint32_t triangle = 0;
  float u = 0;
  float v = 0;
  float distance = FLT_MAX;
};

class RayCollider {
 public:
  using HitCallback = std::function<void(const RayHit&)>;

  void setFirstContact(bool on) { firstContact_ = on; }
  void setCulling(bool on) { culling_ = on; }
  void setMaxDistance(float distance) { maxDistance_ = distance; }
  void setClosestHit(bool on) { closestHit_ = on; }
  void setHitCallback(HitCallback callback) { callback_ = std::move(callback); }

  // True when some triangle was hit (also readable afterwards as contactFlag()).
  bool collide(const Ray& ray, const CollisionModel& model, const Matrix4* world = nullptr);
  bool contactFlag() const { return hitCount_ > 0; }
  uint32_t hitCount() const { return hitCount_; }

 private:
  bool visit(uint32_t node);
  void clipTo(float distance);

  bool firstContact_ = false;
  bool closestHit_ = false;
  bool culling_ = true;
  float maxDistance_ = FLT_MAX;
  HitCallback callback_;
  uint32_t hitCount_ = 0;
  const CollisionModel* model_ = nullptr;
  Vector3 origin_;
  Vector3 direction_;
  float limit_ = 0;
  Vector3 segmentCentre_;
  Vector3 segmentHalf_;
};

// A callback that keeps the nearest hit in `record` (whose distance should start at FLT_MAX).
RayCollider::HitCallback keepClosestHit(RayHit& record);

}  // namespace karvossa
