// SDL 1.2 hands a held key's repeats over as fresh key-downs. The game tells them apart where its events come
// in: the key-down of a key that is still down since its last key-down is relabelled kKeyRepeat (keysym and
// state kept), so a repeat can move through lists and text and type into an entry, while every handler that acts
// on a press sees none.
#pragma once

#include <SDL.h>

#include <array>

namespace karvossa {

inline constexpr Uint8 kKeyRepeat = SDL_USEREVENT + 1;

inline bool isKeyRepeat(const SDL_KeyboardEvent& key) { return key.type == kKeyRepeat; }

class HeldKeys {
 public:
  // Notes key-downs and key-ups, and relabels the key-down of a key already held.
  void mark(SDL_Event& event);
  // Every key counts as up again: with the focus elsewhere their releases may never arrive.
  void releaseAll() { down_ = {}; }

 private:
  std::array<bool, SDLK_LAST> down_{};
};

}  // namespace karvossa
