#include "world/asteroid_type.h"

namespace karvossa {

void loadAsteroidTypes() {}

void clearAsteroidTypes() {}

}  // namespace karvossa
