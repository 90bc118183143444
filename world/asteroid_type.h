// The asteroid types of asteroids.cfg: a model with its collision shape, a relative frequency and a spin limit.
// asteroidTypes owns them; they are read at start-up, their shapes are built at battle entry (after the batch load
// has read the models) and they live until exit. Reading is silent: a missing file gives no types, unknown keys
// are passed over, and a block cut off by the end of the file is dropped.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <vector>

#include "base/random.h"
#include "base/vector.h"
#include "render/resource_handle.h"
#include "world/mesh_shape.h"

namespace karvossa {

struct AsteroidType {
  ModelHandle model;
  Vector3 ellipsoidBounds;  // any component not 0 makes the shape an ellipsoid
  std::unique_ptr<MeshShape> shape;
  float inverseMass = 0;
  float bias = 1;        // relative frequency
  float maxSpin = 0.3f;  // radians per second
};

// Sorted by shape volume, smallest first, once prepared.
extern std::vector<std::unique_ptr<AsteroidType>> asteroidTypes;
// The sum of every type's bias, from prepareAsteroidTypes.
extern float biasSum;

// Frees the types, then reads asteroids.cfg through the search roots.
void loadAsteroidTypes();
// Appends the types of asteroids.cfg text.
void readAsteroidTypes(std::istream& input);
// Builds the shapes still missing (of models that have loaded), sums the biases and sorts by volume.
void prepareAsteroidTypes();
// A random type for a field of this many asteroids per coarse cell, drawn by bias among the types the density
// allows: below 100 all but the two largest, below 150 all but the largest, else all. When the density allows
// none the smallest is given; null only when there are no types.
const AsteroidType* pickAsteroidType(Random& random, int32_t density);
void clearAsteroidTypes();

}  // namespace karvossa
