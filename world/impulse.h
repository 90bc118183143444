// What the contact response hands to RigidBody::applyImpulse for one body of a touching pair.
#pragma once

#include "base/vector.h"

namespace karvossa {

class RigidBody;

struct Impulse {
  bool playSound = false;  // play the collision sound
  RigidBody* other = nullptr;
  Vector3 linear;   // linear impulse
  Vector3 angular;  // angular impulse about the body's centre
  Vector3 point;    // contact point in world space
};

}  // namespace karvossa
