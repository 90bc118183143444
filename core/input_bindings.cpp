#include "core/input_bindings.h"

namespace karvossa {

void InputBindings::recordMouseClick(const SDL_Event&) {}

void InputBindings::update(float) {}

}  // namespace karvossa
