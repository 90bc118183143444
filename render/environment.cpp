#include "render/environment.h"

namespace karvossa {

void Environment::regenerate() {}

void Environment::release() {}

void Environment::forgetGraphics() {}

void Environment::draw(const Camera&, float) {}

}  // namespace karvossa
