/*
 * Both functions have empty bodies, so calling them changes no state.
 */
#include "world/shared_colliders.h"

namespace karvossa {

void createSharedColliders() {}

void destroySharedColliders() {}

}  // namespace karvossa
