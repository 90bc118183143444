// A static asteroid of the field. Collisions pose the World's single FieldAsteroidBody as it; a hard hit turns
// it into a loose rigid body.
#pragma once

namespace karvossa {

class Collidable;
class EffectList;
class World;

class FieldAsteroid {
 public:
  // The World's field-asteroid body posed as this asteroid.
  Collidable& poseBody(World& world);
  // After the collision callback: true when the asteroid became a loose body (the caller removes the entry).
  bool promoteIfHit(Collidable& body);
  void collect(float renderTime, EffectList& list);
};

}  // namespace karvossa
