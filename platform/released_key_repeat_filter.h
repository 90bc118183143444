// SDL's key repeat, with Unicode translation on, goes on repeating a key whose press and release were both taken in
// one frame: at a slow frame, or after a quick tap, one press becomes a run of presses until another key comes. A
// key-down for a key whose release the game has already taken, that is up now and has no release queued behind
// it, can only be such a repeat, and is dropped.
#pragma once

#include <SDL.h>

#include <array>

namespace karvossa {

class ReleasedKeyRepeatFilter {
 public:
  // True when the event is a repeat of a released key; notes the key events that pass.
  bool drops(const SDL_Event& event);

 private:
  std::array<bool, SDLK_LAST> released_{};
};

}  // namespace karvossa
