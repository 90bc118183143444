/*
 * Edits one line of text through two indices, the caret and the other end of the selection, which
 * are equal when nothing is selected. Key presses and drags change the indices or the text and
 * then call scrollToCaret, which moves the view and restarts the blink. Drawing and hit testing
 * share one origin, the left edge plus 5 less the scroll, so a change to it must be made in both.
 */
#include "ui/text_entry.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "render/font.h"
#include "ui/font_metrics.h"
#include "ui/menu_hooks.h"
#include "ui/ui_scissor.h"
#include "ui/widget_drawing.h"

namespace karvossa {

void TextEntry::setText(std::string_view text) {
  text_ = text;
  selectionStart_ = caret_ = static_cast<int>(text_.size());
  scrollToCaret();
}

void TextEntry::relayout() {
  const int lineHeight = fontLineHeight(getFont());
  // Keeps the middle of the row and fits the height to the font: 100..160 with a line height of 20
  // becomes 115..145. y1 comes first because it needs the old y0.
  rect_.y1 = (rect_.y0 + rect_.y1) / 2 + (lineHeight + 10) / 2;
  rect_.y0 = rect_.y1 - lineHeight - 10;
  // Text written before the entry was placed was scrolled for another width.
  scrollToCaret();
}

int TextEntry::advanceBefore(int index) const {
  Font& font = getFont();
  int x = 0;
  for (int i = 0; i < index && i < static_cast<int>(text_.size()); ++i) x += charAdvance(font, text_[i]);
  return x;
}

int TextEntry::indexAt(int x) const {
  Font& font = getFont();
  int a = x + scroll_ - rect_.x0 - 5;
  for (size_t i = 0; i < text_.size(); ++i) {
    const int advance = charAdvance(font, text_[i]);
    // The left half of a character counts as before it: with an advance of 10, an offset of 5
    // stays before and 6 goes past.
    if (a - advance / 2 < 1) return static_cast<int>(i);
    a -= advance;
  }
  return static_cast<int>(text_.size());
}

// Scrolls no further than needed: in a rect 210 wide at scroll 0, a caret at 250 gives scroll 50.
void TextEntry::scrollToCaret() {
  const int x = advanceBefore(caret_);
  const int width = rect_.x1 - rect_.x0;
  if (x < scroll_) {
    scroll_ = x;
  } else if (x > scroll_ + width - 10) {
    scroll_ = x - width + 10;
  }
  blinkStart_ = menuNow();
}

// Takes the ends in either order, and removes nothing when they are equal, so typing can call it
// without a check.
void TextEntry::deleteSelection() {
  const int from = std::min(selectionStart_, caret_);
  const int to = std::max(selectionStart_, caret_);
  text_.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
  selectionStart_ = caret_ = from;
}

bool TextEntry::onKey(const SDL_KeyboardEvent& event) {
  // Keys are swallowed during a drag, so typing cannot shift the text under the selection being
  // made.
  if (dragging_) return true;
  const int length = static_cast<int>(text_.size());
  bool consumed = true;
  switch (event.keysym.sym) {
    case SDLK_BACKSPACE:
      if (hasSelection()) {
        deleteSelection();
      } else if (caret_ > 0) {
        text_.erase(static_cast<size_t>(--caret_), 1);
        selectionStart_ = caret_;
      }
      break;
    case SDLK_DELETE:
      if (hasSelection()) {
        deleteSelection();
      } else if (caret_ < length) {
        text_.erase(static_cast<size_t>(caret_), 1);
      }
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      // scrollToCaret still runs after the command, so its handler must not destroy this entry.
      activate();
      break;
    case SDLK_RIGHT:
      if (hasSelection()) {
        // With a selection, the arrow only collapses it to that side; the caret takes no further
        // step.
        caret_ = std::max(selectionStart_, caret_);
      } else if (caret_ < length) {
        ++caret_;
      }
      selectionStart_ = caret_;
      break;
    case SDLK_LEFT:
      if (hasSelection()) {
        caret_ = std::min(selectionStart_, caret_);
      } else if (caret_ > 0) {
        --caret_;
      }
      selectionStart_ = caret_;
      break;
    case SDLK_HOME:
      selectionStart_ = caret_ = 0;
      break;
    case SDLK_END:
      selectionStart_ = caret_ = length;
      break;
    default: {
      const uint16_t c = event.keysym.unicode;
      if (c >= 32 && c <= 125) {
        deleteSelection();
        text_.insert(static_cast<size_t>(caret_), 1, static_cast<char>(c));
        selectionStart_ = ++caret_;
      } else {
        consumed = false;
      }
    }
  }
  scrollToCaret();
  return consumed;
}

bool TextEntry::onMouseButton(const SDL_MouseButtonEvent& event) {
  if (event.button != SDL_BUTTON_LEFT) return dragging_;
  if (event.state == SDL_RELEASED) {
    // A drag to the left leaves the caret before the start; the swap puts the two in order.
    if (selectionStart_ > caret_) std::swap(selectionStart_, caret_);
    dragging_ = false;
    return true;
  }
  if (!rect_.contains(event.x, event.y)) return dragging_;
  if (event.type == SDL_USEREVENT) {
    selectionStart_ = 0;
    caret_ = static_cast<int>(text_.size());
    return true;
  }
  selectionStart_ = caret_ = indexAt(event.x);
  scrollToCaret();
  dragging_ = true;
  return true;
}

bool TextEntry::onMouseMotion(const SDL_MouseMotionEvent& event) {
  if (!dragging_) return false;
  // The pointer may be outside the rect: the scroll follows the caret, so further motion past an
  // edge scrolls on.
  caret_ = indexAt(event.x);
  scrollToCaret();
  return true;
}

void TextEntry::draw(float) {
  glColor4f(0, 0, 0, 1);
  fillQuad(rect_);
  const int left = rect_.x0 + 5 - scroll_;
  glEnable(GL_SCISSOR_TEST);
  if (hasSelection()) {
    const Vector3 tint = tintColor();
    scissorToWindow({rect_.x0 + 5, rect_.y0, rect_.x1 - 5, rect_.y1});
    glColor4f(tint.x * 0.5f, tint.y * 0.5f, tint.z * 0.5f, 1);
    fillQuad(left + advanceBefore(selectionStart_), rect_.y0 + 3, left + advanceBefore(caret_), rect_.y1 - 3);
  }
  scissorToWindow({rect_.x0 + 5, rect_.y0 + 5, rect_.x1 - 5, rect_.y1 - 5});
  glColor4f(1, 1, 1, 1);
  getFont().drawText(text_, {left, rect_.y0 + 5}, {0, 0}, 0);
  glDisable(GL_SCISSOR_TEST);
  // Without the focus the caret is steady; with it, the caret shows for the first half of each
  // second since the last scrollToCaret.
  const bool caretShown = !focused_ || std::fmod(menuNow() - blinkStart_, 1.0) < 0.5;
  // Drawn after the scissor is off, because at the scroll limit the caret lies on x1 - 5, the
  // right edge of the clip.
  if (!hasSelection() && caretShown) {
    const float x = static_cast<float>(left + advanceBefore(caret_));
    glColor4f(1, 1, 1, 1);
    drawLine(x, rect_.y0 + 4, x, rect_.y1 - 4, 1);
  }
  drawGreyOutline(rect_);
}

}  // namespace karvossa
