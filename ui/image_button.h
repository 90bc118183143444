// A picture button of the PAD (the mission choice): the picture stretched over the rect, framed in the tint
// while focused and pulsing while chosen. Enter or a left press chooses and activates it; only the screens
// clear the choice. The picture is the screens', and may be none.
#pragma once

#include "ui/widget.h"

namespace karvossa {

class TiledImage;

class ImageButton : public Widget {
 public:
  explicit ImageButton(int32_t commandId) : Widget(commandId, "") {}

  void draw(float t) override;
  bool onKey(const SDL_KeyboardEvent& event) override;
  bool onMouseButton(const SDL_MouseButtonEvent& event) override;

  const TiledImage* picture = nullptr;
  bool chosen = false;

 private:
  void choose();
};

}  // namespace karvossa
