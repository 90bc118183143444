/*
 * Stacks wrapped items down the list's rect and keeps one of them selected by index. relayout
 * measures the items and must run after they or the width change, because the pointer test and the
 * drawing both rely on the stored heights.
 */
#include "ui/option_list.h"

#include <GL/gl.h>

#include "render/font.h"
#include "ui/font_metrics.h"
#include "ui/widget_drawing.h"

namespace karvossa {

void OptionList::relayout() {
  // Starting at -12 cancels the gap counted after the last item: wrapped heights 16 and 32 add 36
  // and 52, so the list is 76 high, which is 24 + 12 + 40.
  rect_.y1 = rect_.y0 - 12;
  for (OptionItem& item : items_) {
    const int h = wrappedHeight(getFont(), item.text, rect_.x1 - rect_.x0 - 8);
    item.height = h + 8;
    rect_.y1 += h + 20;
  }
}

// Modes other than First and Step keep the earlier choice.
bool OptionList::setFocus(FocusMode mode) {
  if (items_.empty()) return false;
  if (!Widget::setFocus(mode)) return false;
  if (mode == FocusMode::First) selected = 0;
  if (mode == FocusMode::Step) selected = static_cast<int>(items_.size()) - 1;
  return true;
}

bool OptionList::onKey(const SDL_KeyboardEvent& event) {
  if (event.keysym.sym == SDLK_UP && selected > 0) {
    --selected;
    return true;
  }
  if (event.keysym.sym == SDLK_DOWN && selected < static_cast<int>(items_.size()) - 1) {
    ++selected;
    return true;
  }
  if (isEnterKey(event)) {
    activate();
    return true;
  }
  return false;
}

bool OptionList::onMouseMotion(const SDL_MouseMotionEvent& event) {
  if (!rect_.contains(event.x, event.y)) return false;
  // Each band reaches 6 pixels beyond its item on both sides, so neighbours split the 12-pixel gap
  // and it has no dead zone.
  int band = rect_.y0 - 6;
  for (size_t k = 0; k < items_.size(); ++k) {
    const int next = band + items_[k].height + 12;
    if (event.y >= band && event.y < next) {
      selected = static_cast<int>(k);
      return true;
    }
    band = next;
  }
  return false;
}

// Reports the item last chosen by motion or keys, without testing which one lies under the press.
bool OptionList::onMouseButton(const SDL_MouseButtonEvent& event) {
  if (event.button == SDL_BUTTON_LEFT && event.state == SDL_PRESSED && rect_.contains(event.x, event.y)) activate();
  return false;
}

void OptionList::draw(float) {
  const Vector3 tint = tintColor();
  int y = rect_.y0;
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  for (size_t k = 0; k < items_.size(); ++k) {
    const OptionItem& item = items_[k];
    if (focused_ && static_cast<int>(k) == selected) {
      const Rect band{rect_.x0, y, rect_.x1, y + item.height};
      glColor4f(tint.x, tint.y, tint.z, 0.25f);
      fillQuad(band);
      drawGreyOutline(band);
    }
    glColor4f(1, 1, 1, 1);
    getFont().drawText(item.text, {rect_.x0 + 4, y + 4}, {rect_.x1, y + item.height}, WordWrap);
    y += item.height + 12;
  }
}

}  // namespace karvossa
