#include "platform/held_keys.h"

namespace karvossa {

void HeldKeys::mark(SDL_Event& event) {
  if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return;
  const SDLKey sym = event.key.keysym.sym;
  // Keys SDL cannot name all share one symbol: one of them held says nothing of another.
  if (sym <= SDLK_UNKNOWN || sym >= SDLK_LAST) return;
  if (event.type == SDL_KEYUP) {
    down_[sym] = false;
    return;
  }
  if (down_[sym]) event.type = kKeyRepeat;
  down_[sym] = true;
}

}  // namespace karvossa
