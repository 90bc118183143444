/*
 * Shows what is bound to one part of an action and lets the player change it. Enter or a left
 * press blanks the text and hands the row's part, kind and action to the capture, while Delete
 * erases a binding from the action itself. The text is a copy built in setBinding, so a change
 * made to the bindings elsewhere shows after the next setBinding.
 */
#include "ui/binding_row.h"

#include <GL/gl.h>

#include <algorithm>

#include "core/input_action.h"
#include "platform/held_keys.h"
#include "render/font.h"
#include "ui/binding_capture.h"
#include "ui/font_metrics.h"
#include "ui/menu_hooks.h"

namespace karvossa {

void BindingRow::setBinding(InputAction* action) {
  action_ = action;
  // A capture still running for the row keeps it blank, through a rebuild of the screen too.
  if (isCapturingInto(partMask_, axisOnly_, action)) {
    bindingText_.clear();
    return;
  }
  bindingText_ = action ? action->describeBindings(static_cast<uint8_t>(partMask_), axisOnly_) : "none";
}

void BindingRow::startCapture() {
  bindingText_.clear();
  beginBindingCapture(partMask_, axisOnly_, action_);
}

bool BindingRow::onKey(const SDL_KeyboardEvent& event) {
  if (isEnterKey(event)) {
    startCapture();
    return true;
  }
  if (event.keysym.sym == SDLK_DELETE && action_ && !isKeyRepeat(event)) {
    auto& bindings = action_->bindings;
    const auto match = std::find_if(bindings.begin(), bindings.end(), [&](const InputBinding& binding) {
      return binding.usage == partMask_ && binding.isAnalog() == axisOnly_;
    });
    if (match != bindings.end()) bindings.erase(match);
    // The erased binding is still in the text until it is built again.
    setBinding(action_);
  }
  return false;
}

bool BindingRow::onMouseButton(const SDL_MouseButtonEvent& event) {
  if (event.button != SDL_BUTTON_LEFT || event.state != SDL_PRESSED || !rect_.contains(event.x, event.y)) {
    return false;
  }
  startCapture();
  return true;
}

void BindingRow::draw(float) {
  drawRowCaption(caption_);
  // Centres the text in the row's height: a row from 100 to 132 with a line height of 20 gives
  // (232 - 20) / 2 = 106, a margin of 6 on both sides.
  const Vector2i at(rect_.x0 + 250, (rect_.y0 + rect_.y1 - fontLineHeight(getFont())) / 2);
  if (bindingText_ == "none") {
    glColor4f(1, 1, 1, 0.7f);
    getFont().drawText(bindingText_, at, {0, 0}, 0);
  } else {
    drawCaption(bindingText_, at, focused_, {0, 0}, 0);
  }
}

}  // namespace karvossa
