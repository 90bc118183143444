/*
 * Keeps a row of items with one chosen, and opens them as a scrolled list under the box. Input
 * ends in select, setOpen or cancel. While the list is open, select moves the choice but leaves
 * the choice at opening alone, which is what lets cancel go back to it. The list's measured size
 * is kept between calls, a width of 0 meaning that it must be measured again, and listRect serves
 * drawing, presses and the scroll bar alike.
 */
#include "ui/drop_down_list.h"

#include <GL/gl.h>

#include <algorithm>

#include "render/shared_media.h"
#include "ui/font_metrics.h"
#include "ui/ui_scissor.h"
#include "ui/widget_drawing.h"

namespace karvossa {

namespace {

bool isWheel(const SDL_MouseButtonEvent& event) {
  return event.button == SDL_BUTTON_WHEELUP || event.button == SDL_BUTTON_WHEELDOWN;
}

}  // namespace

void DropDownList::addItem(std::string text, int value) {
  items_.push_back({std::move(text), value});
  // The new text may be the widest and adds a row, so the list has to be measured again.
  listWidth_ = 0;
}

void DropDownList::clear() {
  items_.clear();
  selected_ = 0;
  setOpen(false);
}

// An index outside the items goes to the nearest one: with 5 items, -1 gives 0 and 7 gives 4. The
// report goes out even when the choice stays the same.
void DropDownList::select(int index) {
  const int count = static_cast<int>(items_.size());
  selected_ = index <= 0 || count == 0 ? 0 : std::min(index, count - 1);
  if (open_) {
    const int lineHeight = fontLineHeight(getFont());
    scrollBar_.scrollIntoView(selected_ * lineHeight, (selected_ + 1) * lineHeight);
  } else {
    choiceAtOpening_ = selected_;
  }
  notifyValueChanged();
}

// Takes the first item with exactly this text. Without a match the choice stays and nothing is
// reported.
void DropDownList::selectByText(std::string_view text) {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].text == text) {
      select(static_cast<int>(i));
      return;
    }
  }
}

// Centres a box 26 high in the row, raised by one: for a row from 100 to 132, half is 3 and the
// box runs from 102 to 128.
Rect DropDownList::boxRect() const {
  const int half = (rect_.y1 - rect_.y0 - 26) / 2;
  return {rect_.x0 + labelColumn(), rect_.y0 + half - 1, rect_.x1, rect_.y1 - half - 1};
}

Rect DropDownList::listRect() {
  Font& font = getFont();
  const int lineHeight = fontLineHeight(font);
  const int top = boxRect().y1;
  int left = rect_.x0 + labelColumn() + lineHeight;
  const int count = static_cast<int>(items_.size());
  if (listWidth_ == 0) {
    // Up to ten rows get their full height plus 12 for the margins, cut at the bottom of the
    // screen. With a line height of 20, 4 items make 92 and 15 items make 200.
    listHeight_ = count > 10 ? 10 * lineHeight : std::min(count * lineHeight + 12, screenSize().y - top);
    listWidth_ = rect_.x1 - left;
    for (const DropDownItem& item : items_) {
      listWidth_ = std::max(listWidth_, textWidth(font, item.text) + scrollBar_.width() + 12);
    }
  }
  int right = left + listWidth_;
  // A list that would pass the right edge moves left and keeps its width: on a screen 800 wide, a
  // list 300 wide starting at 600 goes to 500. One wider than the screen starts at 0.
  if (right > screenSize().x) {
    right = screenSize().x;
    left = std::max(screenSize().x - listWidth_, 0);
  }
  return {left, top, right, top + listHeight_};
}

void DropDownList::setOpen(bool open) {
  if (open) {
    const int lineHeight = fontLineHeight(getFont());
    // open_ still has its old value here, which tells a real opening from a repeated call that
    // must not replace the choice to go back to.
    if (!open_) {
      choiceAtOpening_ = selected_;
      listWidth_ = 0;
    }
    Rect list = listRect();
    scrollBar_.setup(true, static_cast<int>(items_.size()) * lineHeight, listHeight_ - 12, list.x0, list.y0, list.x1,
                     list.y1);
    if (!open_) {
      // The bar's width is known only now; the width is measured again with it.
      listWidth_ = 0;
      list = listRect();
      scrollBar_.setup(true, static_cast<int>(items_.size()) * lineHeight, listHeight_ - 12, list.x0, list.y0, list.x1,
                       list.y1);
      scrollBar_.setPosition(selected_ * lineHeight);
    }
  } else {
    scrollBar_.reset();
  }
  open_ = open;
}

// Closes first, so the report of the restored choice goes out when the list is no longer open.
void DropDownList::cancel() {
  setOpen(false);
  restoreChoiceAtOpening();
}

void DropDownList::restoreChoiceAtOpening() {
  if (selected_ == choiceAtOpening_) return;
  // The arrows reported every step away from it: the way back is reported too.
  selected_ = choiceAtOpening_;
  notifyValueChanged();
}

void DropDownList::relayout() { listWidth_ = listHeight_ = 0; }

bool DropDownList::setFocus(FocusMode mode) {
  if (mode == FocusMode::Lose && open_) cancel();
  return Widget::setFocus(mode);
}

bool DropDownList::onKey(const SDL_KeyboardEvent& event) {
  // Keys are swallowed during a drag, since a new choice would scroll the list under the mouse.
  if (scrollBar_.dragging()) return true;
  if (isEnterKey(event)) {
    if (open_ && choiceAtOpening_ != selected_) notifyValueChanged();
    setOpen(!open_);
    return true;
  }
  if (!open_) return false;
  switch (event.keysym.sym) {
    case SDLK_ESCAPE:
      cancel();
      return true;
    case SDLK_UP:
    case SDLK_LEFT:
      select(selected_ - 1);
      return true;
    case SDLK_DOWN:
    case SDLK_RIGHT:
      select(selected_ + 1);
      return true;
    default:
      return false;
  }
}

bool DropDownList::onMouseMotion(const SDL_MouseMotionEvent& event) { return scrollBar_.onMouseMotion(event) || open_; }

bool DropDownList::onMouseButton(const SDL_MouseButtonEvent& event) {
  // The bar lies inside the list's rectangle, so it is asked first, or a press on it would choose
  // a row.
  if (scrollBar_.onMouseButton(event)) return true;
  // The open list hangs over the rows below: a wheel notch there, passed on, would move the focus and close it.
  if (open_ && isWheel(event)) return true;
  if (event.button != SDL_BUTTON_LEFT || event.state != SDL_PRESSED) return false;
  if (open_) {
    const Rect list = listRect();
    if (list.contains(event.x, event.y)) {
      const int count = static_cast<int>(items_.size());
      // Reverses the placing done in draw. With a line height of 20 and a scroll position of 40, a
      // press 50 below the list's top gives (50 + 40 - 6) / 20 = 4, the fifth item. The minimum
      // below sends a press in the bottom margin to the last item.
      const int row = (event.y + scrollBar_.position() - list.y0 - 6) / fontLineHeight(getFont());
      select(std::min(row, count - 1));
      setOpen(false);
      return true;
    }
    setOpen(false);
    if (!rect_.contains(event.x, event.y)) return false;
    // A press on the box keeps the choice the arrows reached, while one beside it on the row takes
    // it back.
    if (!boxRect().contains(event.x, event.y)) restoreChoiceAtOpening();
    return true;
  }
  if (!boxRect().contains(event.x, event.y)) return false;
  setOpen(true);
  return true;
}

void DropDownList::draw(float) {
  Font& font = getFont();
  const int lineHeight = fontLineHeight(font);
  const Rect box = boxRect();
  // Without depth testing the quads cover one another in the order they are drawn.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(0, 0, 0, 1);
  fillQuad(box);
  glColor4f(1, 1, 1, 1);
  outlineRect(box, 1.5f);
  if (dropArrowTexture) {
    const Vector3 tint = tintColor();
    if (open_) {
      glColor4f(tint.x, tint.y, tint.z, 1);
    } else {
      glColor4f(1, 1, 1, 1);
    }
    drawTexturedQuad(dropArrowTexture->name, rect_.x1 - 30, rect_.y0, rect_.x1 + 2, rect_.y0 + 32);
  }
  if (open_) {
    const Rect list = listRect();
    glColor4f(0, 0, 0, 0.9f);
    fillQuad(list);
    scrollBar_.draw();
    glEnable(GL_SCISSOR_TEST);
    // The loop draws the items outside the view too, and the scissor cuts them off, along with
    // text that would run under the bar.
    scissorToWindow({list.x0 + 6, list.y0 + 6, list.x1 - scrollBar_.width() - 6, list.y1 - 6});
    const Vector3 tint = tintColor();
    for (size_t k = 0; k < items_.size(); ++k) {
      if (static_cast<int>(k) == selected_) {
        glColor4f(tint.x, tint.y, tint.z, 1);
      } else {
        glColor4f(1, 1, 1, 1);
      }
      font.drawText(items_[k].text,
                    {list.x0 + 6, list.y0 + 6 - scrollBar_.position() + static_cast<int>(k) * lineHeight}, {0, 0}, 0);
    }
    glDisable(GL_SCISSOR_TEST);
  }
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  // The choice is 0 in an empty list too, so it must not be used as an index then.
  if (!items_.empty()) {
    glEnable(GL_SCISSOR_TEST);
    scissorToWindow({box.x0, box.y0, rect_.x1 - 26, box.y1});
    glColor4f(1, 1, 1, 1);
    font.drawText(items_[static_cast<size_t>(selected_)].text, {box.x0 + 6, (rect_.y0 + rect_.y1 - lineHeight) / 2},
                  {0, 0}, 0);
    glDisable(GL_SCISSOR_TEST);
  }
  drawRowCaption(caption_);
}

}  // namespace karvossa
