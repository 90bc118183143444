// The battle's asteroid field: a sphere (centre, radius) of static asteroids that exist only in the coarse cells
// near bodies that keep a field region and near the camera. Owned by the World for the current battle.
//
// Not populated yet: the regions are accepted and every query finds no asteroid.
#pragma once

#include <cstdint>

#include "base/matrix.h"
#include "base/vector.h"

namespace karvossa {

class FieldAsteroid;
class World;
struct Sphere;

class AsteroidField {
 public:
  // Cursor of a sphere query.
  struct SphereQuery {
    FieldAsteroid* current = nullptr;
  };
  using VisibleCallback = void (*)(FieldAsteroid& asteroid, void* data);

  explicit AsteroidField(World& world) : world_(&world) {}
  AsteroidField(const AsteroidField&) = delete;
  AsteroidField& operator=(const AsteroidField&) = delete;

  // The World whose field-asteroid body stands in for this field's asteroids.
  World& world() const { return *world_; }

  void setSeed(uint32_t seed) { seed_ = seed; }
  void setAsteroidsPerCell(int32_t count) { asteroidsPerCell_ = count; }
  void setCentre(Vector3 centre) { centre_ = centre; }
  void setRadius(float radius) { radius_ = radius; }
  uint32_t seed() const { return seed_; }
  int32_t asteroidsPerCell() const { return asteroidsPerCell_; }
  Vector3 centre() const { return centre_; }
  float radius() const { return radius_; }

  void activateRegion(const Sphere& region);
  void deactivateRegion(const Sphere& region);
  void moveRegion(const Sphere& from, const Sphere& to);
  void removeInSphere(const Sphere& sphere);

  void beginSphereQuery(SphereQuery& query, const Sphere& sphere);
  // The next asteroid overlapping the query sphere, or null.
  FieldAsteroid* nextInSphere(SphereQuery& query);
  // Removes the asteroid last returned; the query continues with the one after it.
  void removeCurrent(SphereQuery& query);

  bool isSegmentClear(const Segment& segment, float time) const;
  // Calls `callback` for each asteroid near the view pyramid (apex at the eye, far rectangle of half extents
  // w x h at `distance` along the camera's forward axis).
  void forEachVisible(Vector3 eye, const Matrix3& orientation, float halfWidth, float halfHeight, float distance,
                      VisibleCallback callback, void* data);

 private:
  World* world_;
  uint32_t seed_ = 0;
  int32_t asteroidsPerCell_ = 250;
  Vector3 centre_;
  float radius_ = 700;
};

}  // namespace karvossa
