#include "world/mesh_shape.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "base/geometry.h"
#include "collision/ray_collider.h"
#include "collision/sphere_collider.h"
#include "core/log.h"
#include "render/model.h"
#include "world/mass_properties.h"

namespace karvossa {

namespace {

bool isFinite(const Matrix3& m) {
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 3; ++r) {
      if (!std::isfinite(m.column(c)[r])) return false;
    }
  }
  return true;
}

// The inverse of the inertia for unit mass, or false when it is singular, not finite or not positive.
bool invertInertia(const Matrix3& inertia, Matrix3& inverse) {
  inverse = inertia;
  if (!inverse.invert() || !isFinite(inverse)) return false;
  return inverse.c0.x > 0 && inverse.c1.y > 0 && inverse.c2.z > 0;
}

// The segment as a ray with its length; false for a segment too short to have a direction.
bool segmentRay(const Segment& segment, Ray& ray, float& segmentLength) {
  const Vector3 d = segment.end - segment.start;
  segmentLength = length(d);
  if (!(segmentLength >= 1e-6f)) return false;
  ray = {segment.start, d / segmentLength};
  return true;
}

}  // namespace

MeshShape::MeshShape(const Model& model, float densityScale, float inertiaScale) : CollisionShape(ShapeKind::Mesh) {
  build(model, densityScale, inertiaScale);
}

void MeshShape::build(const Model& model, float densityScale, float inertiaScale) {
  model_ = &model;
  uint32_t triangles = 0;
  if (!model.levels.empty()) {
    const ModelMesh& level = model.levels.front();
    triangles = static_cast<uint32_t>(std::min<size_t>(level.triangleCount, level.positions.size() / 3));
  }
  const Vector3* source = triangles > 0 ? model.vertices() : nullptr;

  MassProperties mass = computeMassProperties(source, triangles);
  volume_ = std::min(mass.volume, kMaxVolume);
  Matrix3 unitInverse;
  const bool solid = volume_ > 1e-6f && std::isfinite(mass.centre.x) && std::isfinite(mass.centre.y) &&
                     std::isfinite(mass.centre.z) && invertInertia(mass.inertia, unitInverse);
  if (!solid) {
    // No usable solid: centre on the corners' mean and take the solid sphere through the farthest corner.
    mass.centre = Vector3();
    for (uint32_t i = 0; i < 3 * triangles; ++i) mass.centre += source[i] / static_cast<float>(3 * triangles);
  }
  centreOfMass_ = mass.centre;

  vertices_.resize(3 * size_t{triangles});
  float radiusSquared = 0;
  for (size_t i = 0; i < vertices_.size(); ++i) {
    vertices_[i] = source[i] - centreOfMass_;
    radiusSquared = std::max(radiusSquared, lengthSquared(vertices_[i]));
  }
  radius_ = std::sqrt(radiusSquared);
  for (uint32_t t = 0; t < triangles; ++t) std::swap(vertices_[3 * t], vertices_[3 * t + 2]);

  if (!solid) {
    const float sphereRadius = radius_ > 1e-6f ? radius_ : 1.0f;
    volume_ = std::min(4.0f / 3.0f * 3.14159265f * sphereRadius * sphereRadius * sphereRadius, kMaxVolume);
    unitInverse = Matrix3(1.0f / (0.4f * sphereRadius * sphereRadius));
    log.warning() << "Collision mesh of " << triangles << " triangles encloses no volume; using its bounding sphere"
                  << std::endl;
  }
  float scale = densityScale * inertiaScale * volume_;
  if (!(scale > 0) || !std::isfinite(scale)) {
    log.warning() << "Collision mesh density " << densityScale << " or inertia bias " << inertiaScale
                  << " is not positive; using 1" << std::endl;
    scale = volume_;
  }
  bodyInverseInertia_ = Matrix3(unitInverse.c0 / scale, unitInverse.c1 / scale, unitInverse.c2 / scale);

  indices_.resize(vertices_.size());
  std::iota(indices_.begin(), indices_.end(), 0u);
  meshInterface_.triangleCount = triangles;
  meshInterface_.vertexCount = static_cast<uint32_t>(vertices_.size());
  meshInterface_.indices = indices_.data();
  meshInterface_.vertices = vertices_.data();
  collisionModel_.build(meshInterface_);
}

Vector3 MeshShape::faceNormal(uint32_t t) const {
  if (!model_->levels.empty() && t < model_->levels.front().faceNormals.size()) return model_->faceNormals()[t];
  const Vector3* p = &vertices_[3 * size_t{t}];
  return cross(p[1] - p[0], p[2] - p[0]).normalized();
}

bool MeshShape::rayHit(const Segment& segment, Vector3& point) const {
  Vector3 normal;
  return rayHit(segment, point, normal);
}

bool MeshShape::rayHit(const Segment& segment, Vector3& point, Vector3& normal) const {
  Ray ray;
  float segmentLength;
  if (!segmentRay(segment, ray, segmentLength)) return false;
  RayCollider collider;
  collider.setClosestHit(true);
  collider.setMaxDistance(segmentLength);
  RayHit closest;
  collider.setHitCallback(keepClosestHit(closest));
  if (!collider.collide(ray, collisionModel_)) return false;
  const Vector3* p = &vertices_[3 * size_t{closest.triangle}];
  point = p[0] + (p[1] - p[0]) * closest.u + (p[2] - p[0]) * closest.v;
  normal = faceNormal(closest.triangle);
  return true;
}

bool MeshShape::segmentTest(const Segment& segment) const {
  Ray ray;
  float segmentLength;
  if (!segmentRay(segment, ray, segmentLength)) return false;
  RayCollider collider;
  collider.setFirstContact(true);
  collider.setMaxDistance(segmentLength);
  return collider.collide(ray, collisionModel_);
}

bool MeshShape::sphereTest(const Sphere& sphere) const {
  SphereCollider touch;
  touch.setFirstContact(true);
  if (touch.collide(sphere.centre, sphere.radius, collisionModel_)) return true;
  return centreInside(sphere.centre);
}

bool MeshShape::centreInside(Vector3 point) const {
  // An upward ray counts the shells around the point: +1 for each face it leaves through, -1 for each it enters
  // through. Counting signed crossings rather than their parity keeps a point inside two overlapping parts of a
  // mesh inside. A ray through an edge or a corner counts every triangle there (the pole of a round mesh lies
  // straight above its centre), so such a ray is tried again slightly tilted.
  static const Vector3 directions[] = {
      {0, 1, 0}, Vector3(0.0123f, 1, 0.0311f).normalized(), Vector3(-0.0279f, 1, 0.0147f).normalized()};
  constexpr float kEdgeBand = 1e-4f;
  RayCollider inside;
  inside.setCulling(false);
  inside.setMaxDistance(100000);
  bool nearEdge = false;
  int shells = 0;
  Vector3 direction;
  inside.setHitCallback([&](const RayHit& hit) {
    nearEdge = nearEdge || hit.u < kEdgeBand || hit.v < kEdgeBand || 1 - hit.u - hit.v < kEdgeBand;
    // Stored triangles are wound counter-clockwise seen from outside: this cross product points outward.
    const Vector3* p = &vertices_[3 * size_t{hit.triangle}];
    shells += dot(cross(p[1] - p[0], p[2] - p[0]), direction) > 0 ? 1 : -1;
  });
  for (const Vector3& tried : directions) {
    nearEdge = false;
    shells = 0;
    direction = tried;
    inside.collide({point, direction}, collisionModel_);
    if (!nearEdge) break;
  }
  return shells > 0;
}

bool MeshShape::boxTest(const OrientedBox& box) const {
  OBBCollider collider;
  collider.setFirstContact(true);
  return collider.collide(box, collisionModel_);
}

}  // namespace karvossa
