// A settings row with a check box at the label column. Enter toggles it and reports the change; a click on
// the box toggles it without a report (the screens read the value when the player accepts).
#pragma once

#include "ui/widget.h"

namespace karvossa {

class CheckBox : public Widget {
 public:
  CheckBox(int32_t commandId, const char* caption, const char* tooltip)
      : Widget(commandId, tooltip), caption_(caption) {}

  void draw(float t) override;
  bool onKey(const SDL_KeyboardEvent& event) override;
  bool onMouseButton(const SDL_MouseButtonEvent& event) override;

  bool checked = false;

 private:
  const char* caption_;
};

}  // namespace karvossa
