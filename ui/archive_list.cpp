/*
 * Draws a scrolling list of titles and turns key and mouse input into cursor moves and choices.
 * Rows are placed in content pixels, row k starting at k line heights, and the scroll bar's
 * position maps them to the screen. Cursor and selection are separate, so moving over rows
 * activates nothing. After the titles change, relayout() has to run, as it gives the bar the new
 * content height.
 */
#include "ui/archive_list.h"

#include <GL/gl.h>

#include <algorithm>

#include "render/shared_media.h"
#include "ui/font_metrics.h"
#include "ui/ui_scissor.h"

namespace karvossa {

int ArchiveList::lineHeight() const { return fontLineHeight(getFont()); }

int ArchiveList::rowAt(int y) const { return (y + scrollBar_.position() - rect_.y0) / lineHeight(); }

void ArchiveList::relayout() {
  scrollBar_.setup(true, count() * lineHeight(), rect_.y1 - rect_.y0, rect_.x0, rect_.y0, rect_.x1, rect_.y1);
  scrollBar_.setPosition(0);
  selected_ = kNoSelection;
  reveal_.restart();
}

void ArchiveList::choose(int row) {
  playPadSound();
  // Set before activate(), so that whatever it runs finds the new row in selected().
  selected_ = row;
  activate();
}

bool ArchiveList::onKey(const SDL_KeyboardEvent& event) {
  const int l = lineHeight();
  const int old = cursor_;
  switch (event.keysym.sym) {
    case SDLK_UP:
      if (count() == 0) return true;
      cursor_ = std::clamp(cursor_ - 1, 0, count() - 1);
      scrollBar_.scrollIntoView((old - 1) * l, old * l);
      return true;
    case SDLK_DOWN:
      if (count() == 0) return true;
      cursor_ = std::clamp(cursor_ + 1, 0, count() - 1);
      scrollBar_.scrollIntoView((old + 1) * l, (old + 2) * l);
      return true;
    case SDLK_PAGEUP:
      scrollBar_.setPosition(scrollBar_.position() - scrollBar_.visible());
      return true;
    case SDLK_PAGEDOWN:
      scrollBar_.setPosition(scrollBar_.position() + scrollBar_.visible());
      return true;
    default:
      break;
  }
  if (!isEnterKey(event)) return false;
  // Enter on the row already selected is taken, but repeats neither the sound nor the activation.
  if (count() > 0 && cursor_ != selected_) choose(cursor_);
  return true;
}

bool ArchiveList::onMouseMotion(const SDL_MouseMotionEvent& event) {
  if (scrollBar_.onMouseMotion(event)) return true;
  if (!rect_.contains(event.x, event.y)) return false;
  const int row = rowAt(event.y);
  if (row >= 0 && row < count()) cursor_ = row;
  return true;
}

bool ArchiveList::onMouseButton(const SDL_MouseButtonEvent& event) {
  if (scrollBar_.onMouseButton(event)) return true;
  if (event.button != SDL_BUTTON_LEFT || event.state != SDL_PRESSED || !rect_.contains(event.x, event.y)) {
    return false;
  }
  const int row = rowAt(event.y);
  if (row < 0 || row >= count()) return true;
  cursor_ = row;
  scrollBar_.scrollIntoView(row * lineHeight(), (row + 1) * lineHeight());
  if (row != selected_) choose(row);
  return true;
}

void ArchiveList::drawRows(float t, bool glow) {
  glEnable(GL_SCISSOR_TEST);
  if (glow) {
    scissorToGlow(rect_);
  } else {
    scissorToWindow(rect_);
  }
  int ms = reveal_.elapsedMs(t);
  int y = rect_.y0 - scrollBar_.position();
  for (int k = 0; k < count(); ++k) {
    Font& font = k == selected_ ? boldFont : standardFont;
    const Vector2i at(rect_.x0, y);
    if (glow) {
      reveal_.drawLineGlow(ms, font, titles[static_cast<size_t>(k)], at, {0, 0}, 0);
    } else {
      reveal_.drawLine(ms, focused_ && k == cursor_, 1, font, titles[static_cast<size_t>(k)], at, {0, 0}, 0);
    }
    const int step = fontLineHeight(font);
    y += step;
    ms -= step;
  }
  glDisable(GL_SCISSOR_TEST);
}

void ArchiveList::draw(float t) {
  drawRows(t, false);
  scrollBar_.draw();
}

void ArchiveList::drawGlow(float t) { drawRows(t, true); }

}  // namespace karvossa
