#include "world/shared_colliders.h"

#include "campaign/archive.h"

namespace karvossa {

void createSharedColliders() {}

void destroySharedColliders() { releaseArchive(); }

}  // namespace karvossa
