/*
 * Draws random points until the sphere around one is free. Leaves from the collision tree are only
 * candidates, settled by each body's own sphere test; field asteroids are posed one after another
 * on the World's shared body and tested the same way.
 */
#include "world/free_position.h"

#include "base/geometry.h"
#include "base/random.h"
#include "world/asteroid_field.h"
#include "world/collidable.h"
#include "world/field_asteroid.h"
#include "world/world.h"

namespace karvossa {
namespace {

bool isFree(World& world, const Sphere& sphere) {
  SphereTreeCursor cursor;
  while (SphereTreeLeaf* leaf = world.collisionTree.nextLeafInSphere(cursor, sphere)) {
    if (static_cast<const Collidable*>(leaf->user)->sphereTest(sphere)) return false;
  }
  if (!world.asteroidField) return true;
  AsteroidField::SphereQuery query;
  world.asteroidField->beginSphereQuery(query, sphere);
  while (FieldAsteroid* asteroid = world.asteroidField->nextInSphere(query)) {
    if (asteroid->poseBody(world).sphereTest(sphere)) return false;
  }
  return true;
}

}  // namespace

bool findFreePosition(Vector3& out, World& world, Random& random, Vector3 centre, float radius, float clearance,
                      int tries) {
  int attempt = 0;
  do {
    // Shrinking the ball keeps the whole tested sphere within `radius`: with radius 100 and
    // clearance 10, points lie at most 90 from the centre.
    const Vector3 point = centre + randomPointInBall(random) * (radius - clearance);
    if (isFree(world, {point, clearance})) {
      out = point;
      return true;
    }
  } while (++attempt < tries);
  return false;
}

}  // namespace karvossa
