#include "render/debug_shapes.h"

namespace karvossa {

void drawDebugShapes() {}

}  // namespace karvossa
