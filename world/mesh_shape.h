// A shape built from the level-0 triangles of a model: the solid's volume, centre of mass and inertia are
// integrated once (over the union of the model's closed shells, which may overlap), the triangles are moved so
// that the centre of mass is the origin, their winding is reversed (so that the kit's front faces are the
// outside of a mesh wound clockwise seen from outside) and a collision tree is built over them. Triangle t of
// the shape is face t of the model, whose face normals answer rayHit. A mesh with no volume (empty, flat, open
// or inside out) gets the mass and inertia of its bounding sphere and a warning line, so no NaN or infinity
// reaches a body. The model must outlive the shape.
#pragma once

#include <cstdint>
#include <vector>

#include "collision/collision_model.h"
#include "collision/mesh_interface.h"
#include "collision/obb_collider.h"
#include "world/collision_shape.h"

namespace karvossa {

class Model;

class MeshShape : public CollisionShape {
 public:
  static constexpr float kMaxVolume = 100000.0f;

  // densityScale and inertiaScale are a ship type's Density and InertiaTensorBias (1 and 1 for asteroids):
  // the inverse inertia is that of the solid with mass densityScale * inertiaScale * volume.
  MeshShape(const Model& model, float densityScale, float inertiaScale);

  // Rebuilds everything from the model with new scales.
  void build(const Model& model, float densityScale, float inertiaScale);

  bool rayHit(const Segment& segment, Vector3& point) const override;
  // Also gives the model's face normal of the hit triangle (model axes = body axes).
  bool rayHit(const Segment& segment, Vector3& point, Vector3& normal) const;
  bool segmentTest(const Segment& segment) const override;
  // The sphere touches a triangle, or its centre lies inside the mesh (inside any of its closed shells).
  bool sphereTest(const Sphere& sphere) const override;
  // The box touches a triangle (a box wholly inside the mesh touches none).
  bool boxTest(const OrientedBox& box) const;

  // Face normal t of the model's level 0 (body axes), outward; from the stored triangle when the model has no
  // face normals.
  Vector3 faceNormal(uint32_t t) const;

  const Model& model() const { return *model_; }
  Vector3 centreOfMass() const { return centreOfMass_; }
  // The enclosed volume (at most kMaxVolume): the mass at density 1.
  float volume() const { return volume_; }
  // The stored soup: triangle t is vertices[3t..3t+2], recentred and with reversed winding.
  const std::vector<Vector3>& vertices() const { return vertices_; }
  uint32_t triangleCount() const { return meshInterface_.triangleCount; }
  const CollisionModel& collisionModel() const { return collisionModel_; }

 private:
  bool centreInside(Vector3 point) const;

  const Model* model_ = nullptr;
  Vector3 centreOfMass_;
  std::vector<uint32_t> indices_;
  std::vector<Vector3> vertices_;
  MeshInterface meshInterface_;
  CollisionModel collisionModel_;
  float volume_ = 0;
};

}  // namespace karvossa
