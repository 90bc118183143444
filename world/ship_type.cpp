#include "world/ship_type.h"

namespace karvossa {

void loadShipTypes() {}

void acquireShipType(int) {}

void releaseShipType(int) {}

void freeShipTypes() {}

}  // namespace karvossa
