// A row of the control-binding screen: the action's caption and the inputs bound to one part of it (a usage
// bit, analog or digital). Enter or a click starts capturing a new input for that part; Delete removes the
// first matching binding (once a press: a held Delete's repeats remove nothing more). The action belongs to the
// profile's controls.
#pragma once

#include <string>

#include "ui/widget.h"

namespace karvossa {

class InputAction;

class BindingRow : public Widget {
 public:
  BindingRow(int32_t commandId, const char* caption, const char* tooltip, int partMask, bool axisOnly)
      : Widget(commandId, tooltip), caption_(caption), partMask_(partMask), axisOnly_(axisOnly) {}

  void draw(float t) override;
  bool onKey(const SDL_KeyboardEvent& event) override;
  bool onMouseButton(const SDL_MouseButtonEvent& event) override;

  // Shows the action's bindings of this row's part and kind ("none" when there are none), or nothing while a
  // capture runs for the row.
  void setBinding(InputAction* action);
  const std::string& bindingText() const { return bindingText_; }
  InputAction* action() const { return action_; }

 private:
  void startCapture();

  const char* caption_;
  std::string bindingText_;
  int partMask_;
  bool axisOnly_;
  InputAction* action_ = nullptr;
};

}  // namespace karvossa
