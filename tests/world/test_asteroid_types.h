// Asteroid types for the field tests: boxes whose models live in memory under the search root "/mem".
#pragma once

#include <utility>
#include <vector>

namespace karvossa::test {

struct BoxRock {
  float half;  // half the box's side: the shape's radius is half x sqrt(3)
  float bias = 1;
  float maxSpin = 0.3f;
};

// Reads, loads and prepares one asteroid type per box (after the types there were).
void loadBoxAsteroidTypes(const std::vector<BoxRock>& rocks);

}  // namespace karvossa::test
