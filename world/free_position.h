// A random point near a place where a body of radius `clearance` touches no body of the World's collision tree
// and no field asteroid: for warp-ins, teleports and spawning.
#pragma once

#include "base/vector.h"

namespace karvossa {

class Random;
class World;

// Tries random points of the ball of `radius` - `clearance` around `centre`, at least once and `tries` times
// in all; the first free one is written to `out` and true returned. Otherwise `out` stays as it was.
bool findFreePosition(Vector3& out, World& world, Random& random, Vector3 centre, float radius, float clearance,
                      int tries);

}  // namespace karvossa
