// The edge of the battle: where something arriving from outside (reinforcements, the returning carrier) can
// appear clear of every body in the flight and of the asteroid field.
#include <algorithm>
#include <vector>

#include "campaign/battle.h"
#include "campaign/clearance_ray.h"
#include "world/asteroid_field.h"
#include "world/sphere_tree.h"
#include "world/world.h"

namespace karvossa {
namespace {

// The field's asteroids reach a little past its radius.
constexpr float kFieldMargin = 32;

}  // namespace

Vector3 Battle::pointBeyondBattle(Vector3 direction, float radius) const {
  std::vector<PlacedSphere> bodies;
  Vector3 centre;
  SphereTreeCursor cursor;
  while (const SphereTreeLeaf* leaf = world.proximityTree.nextLeaf(cursor)) {
    bodies.push_back({leaf->centre, leaf->radius});
    centre += leaf->centre;
  }
  if (!bodies.empty()) centre = centre / static_cast<float>(bodies.size());

  const PlacedSphere field =
      world.asteroidField ? PlacedSphere{world.asteroidField->centre(), world.asteroidField->radius() + kFieldMargin}
                          : PlacedSphere{centre, 0};
  const Vector3 away = -direction;
  const auto reachPast = [&](const PlacedSphere& sphere) {
    return distanceToClear(away, sphere.centre - centre, sphere.radius + radius);
  };
  float reach = reachPast(field);
  for (const PlacedSphere& body : bodies) reach = std::max(reach, reachPast(body));
  return centre + away * reach;
}

}  // namespace karvossa
