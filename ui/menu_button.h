// The large text buttons of the menus: a caption in the large font with a dark halo, the pulsing tint while
// focused. Relayout shrinks the rect to the caption so the pointer hits the text only; any button press on it
// (the wheel too) activates it with the click sound.
#pragma once

#include "ui/widget.h"

namespace karvossa {

class MenuButton : public Widget {
 public:
  MenuButton(int32_t commandId, const char* caption, int alignment, const char* tooltip)
      : Widget(commandId, tooltip), caption_(caption), alignment_(alignment) {}

  void draw(float t) override;
  void relayout() override;
  bool onKey(const SDL_KeyboardEvent& event) override;
  bool onMouseButton(const SDL_MouseButtonEvent& event) override;
  Font& getFont() const override;

  const char* caption() const { return caption_; }

 private:
  const char* caption_;
  int alignment_;
};

}  // namespace karvossa
