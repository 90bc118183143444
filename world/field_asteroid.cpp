#include "world/field_asteroid.h"

#include "world/field_asteroid_body.h"
#include "world/world.h"

namespace karvossa {

Collidable& FieldAsteroid::poseBody(World& world) {
  world.fieldAsteroidBody->poseAs(*this);
  return *world.fieldAsteroidBody;
}

bool FieldAsteroid::promoteIfHit(Collidable&) { return false; }

void FieldAsteroid::collect(float, EffectList&) {}

}  // namespace karvossa
