/*
 * Judges each key event by the key's last noted release, its present state and the queue. It needs
 * key-ups too, in the order the game takes them.
 */
#include "platform/released_key_repeat_filter.h"

namespace karvossa {
namespace {

bool releaseIsQueued(SDLKey sym) {
  SDL_Event queued[32];
  const int count = SDL_PeepEvents(queued, 32, SDL_PEEKEVENT, SDL_EVENTMASK(SDL_KEYUP));
  for (int i = 0; i < count; ++i)
    if (queued[i].key.keysym.sym == sym) return true;
  return false;
}

}  // namespace

bool ReleasedKeyRepeatFilter::drops(const SDL_Event& event) {
  if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return false;
  const SDLKey sym = event.key.keysym.sym;
  if (sym <= SDLK_UNKNOWN || sym >= SDLK_LAST) return false;
  if (event.type == SDL_KEYUP) {
    released_[sym] = true;
    return false;
  }
  // In a quick double tap pumped at once, the second key-down finds the key up, but its own
  // release is still queued, so it passes.
  if (released_[sym] && SDL_GetKeyState(nullptr)[sym] == 0 && !releaseIsQueued(sym)) return true;
  released_[sym] = false;
  return false;
}

}  // namespace karvossa
