/*
 * Builds asteroid types without files on disk: it registers box models in memory, feeds a matching
 * description to the normal reader, then loads the models and prepares the types.
 */
#include "tests/world/test_asteroid_types.h"

#include <sstream>
#include <string>

#include "core/resource_locator.h"
#include "render/model.h"
#include "tests/world/test_models.h"
#include "world/asteroid_type.h"

namespace karvossa::test {

void loadBoxAsteroidTypes(const std::vector<BoxRock>& rocks) {
  std::string text;
  std::vector<std::string> names;
  for (const BoxRock& rock : rocks) {
    // Numbering continues from the existing types, so a later call does not reuse a name: with two
    // types present, the first box is box2.
    names.push_back("Models/box" + std::to_string(asteroidTypes.size() + names.size()) + ".model");
    resourceLocator.addMemoryFile("/mem/" + names.back(), boxModelFile(Vector3(rock.half), {}));
    text += "Asteroid = {\nModelFile = \"" + names.back() + "\"\nBias = " + std::to_string(rock.bias) +
            "\nMaxSpin = " + std::to_string(rock.maxSpin) + "\n}\n";
  }
  // Taken before reading, which appends the new types from this index on.
  const size_t first = asteroidTypes.size();
  std::istringstream input(text);
  readAsteroidTypes(input);
  for (size_t i = 0; i < names.size(); ++i) asteroidTypes[first + i]->model->load(names[i]);
  prepareAsteroidTypes();
}

}  // namespace karvossa::test
