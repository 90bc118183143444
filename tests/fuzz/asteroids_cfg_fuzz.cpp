// asteroids.cfg text: the reading ends, every type comes from an "Asteroid" in the input, and clearing the types
// gives back every model they acquired.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "render/resource_cache.h"
#include "tests/fuzz/fuzz_check.h"
#include "world/asteroid_type.h"

using namespace karvossa;
using karvossa::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
  readAsteroidTypes(input);
  check(asteroidTypes.size() <= size / 8, "a type per Asteroid of the input");
  Random random(size);
  for (const auto& type : asteroidTypes) check(type->shape == nullptr, "no shape before the battle");
  clearAsteroidTypes();
  check(ResourceCache::resourceCount() == 0, "cleared types hold no cache nodes");
  check(pickAsteroidType(random, 200) == nullptr, "no types, no pick");
  return 0;
}
