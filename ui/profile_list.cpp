/*
 * Keeps two row indices: the cursor, moved by pointer and arrows, and the selection, which takes
 * the cursor's row on a click or Enter. The scroll bar gets mouse events first, and while it is
 * dragged keys are swallowed. Its position links rows to pixels both in rowAt and in draw, so the
 * two must use the same offsets.
 */
#include "ui/profile_list.h"

#include <GL/gl.h>

#include <algorithm>

#include "render/shared_media.h"
#include "ui/font_metrics.h"
#include "ui/ui_scissor.h"
#include "ui/widget_drawing.h"

namespace karvossa {

int ProfileList::lineHeight() const { return fontLineHeight(getFont()); }

int ProfileList::rowAt(int y) const { return (y + scrollBar_.position() - (rect_.y0 + 5)) / lineHeight(); }

void ProfileList::setRect(const Rect& rect) {
  const Rect bar = rect.inset(1);
  // The visible height is 10 less than the rect's, for the 5-pixel inset at top and bottom.
  scrollBar_.setup(true, count() * lineHeight(), (rect.y1 - rect.y0) - 10, bar.x0, bar.y0, bar.x1, bar.y1);
  Widget::setRect(rect);
}

bool ProfileList::onKey(const SDL_KeyboardEvent& event) {
  if (scrollBar_.dragging()) return true;
  if (isEnterKey(event)) {
    // Enter on the row already selected is consumed without reporting a change.
    if (cursor != selected) {
      selected = cursor;
      notifyValueChanged();
    }
    return true;
  }
  if (event.keysym.sym == SDLK_UP) {
    cursor = std::max(cursor - 1, 0);
  } else if (event.keysym.sym == SDLK_DOWN) {
    cursor = std::min(cursor + 1, count() - 1);
  } else {
    return false;
  }
  scrollBar_.scrollIntoView(cursor * lineHeight(), (cursor + 1) * lineHeight());
  return true;
}

bool ProfileList::onMouseMotion(const SDL_MouseMotionEvent& event) {
  if (scrollBar_.onMouseMotion(event)) return true;
  if (count() > 0 && rect_.inset(5).contains(event.x, event.y)) {
    const int row = rowAt(event.y);
    // Over the empty space below the last entry the cursor stays where it was.
    if (row >= 0 && row < count()) cursor = row;
  }
  return false;
}

bool ProfileList::onMouseButton(const SDL_MouseButtonEvent& event) {
  if (scrollBar_.onMouseButton(event)) return true;
  if (!rect_.contains(event.x, event.y)) return false;
  if (cursor != selected) {
    selected = cursor;
    notifyValueChanged();
  }
  // A double click arrives as a button event of type SDL_USEREVENT. It must lie on the cursor's
  // row, so one in the empty space activates nothing.
  if (event.type == SDL_USEREVENT) {
    const int row = rowAt(event.y);
    if (row >= 0 && row < count() && row == cursor) activate();
  }
  return false;
}

void ProfileList::draw(float) {
  glColor4f(0, 0, 0, 1);
  fillQuad(rect_);
  const Rect inner = rect_.inset(5);
  // Cuts off rows scrolled partly out and keeps names clear of the bar; it must be off again
  // before the bar and the outline, which lie outside it.
  glEnable(GL_SCISSOR_TEST);
  scissorToWindow({inner.x0, inner.y0, inner.x1 - scrollBar_.width(), inner.y1});
  const int l = lineHeight();
  for (int k = 0; k < count(); ++k) {
    const Vector2i at(rect_.x0 + 5, rect_.y0 + 5 - scrollBar_.position() + k * l);
    const bool halo = focused_ && k == cursor;
    const std::string& name = entries[static_cast<size_t>(k)].shownName;
    if (k == selected) {
      drawHaloText(boldFont, name, at, halo, {0, 0}, 0);
    } else {
      drawCaption(name, at, halo, {0, 0}, 0);
    }
  }
  glDisable(GL_SCISSOR_TEST);
  scrollBar_.draw();
  drawGreyOutline(rect_);
}

}  // namespace karvossa
