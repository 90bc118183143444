// A rigid body's entry in the World's proximity tree (the user of its leaf there). Its sphere is centred two
// seconds ahead of the body and grows with its speed, so warnings and neighbour searches see what is coming.
// Proximity queries read `kind` to find ships without asking the body.
#pragma once

#include <cstdint>

namespace karvossa {

class RigidBody;
struct SphereTreeLeaf;

struct BodyProxy {
  enum Kind : int32_t { PlainBody = 0, ShipBody = 1 };

  int32_t kind = PlainBody;  // ships set ShipBody after construction; a body keeps it across re-inserts
  RigidBody* body = nullptr;
  SphereTreeLeaf* leaf = nullptr;
};

}  // namespace karvossa
