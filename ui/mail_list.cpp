#include "ui/mail_list.h"

#include "render/font.h"
#include "ui/font_metrics.h"

namespace karvossa {

void MailList::setRows(std::vector<MailRow> rows) {
  rows_ = std::move(rows);
  selected = 0;
}

int MailList::rowAt(int y) const { return (y - rect_.y0) / fontLineHeight(getFont()); }

void MailList::relayout() {
  rect_.y1 = rect_.y0 + count() * fontLineHeight(getFont());
  reveal_.restart();
}

bool MailList::setFocus(FocusMode mode) {
  if (rows_.empty()) return false;
  if (!Widget::setFocus(mode)) return false;
  if (mode == FocusMode::First) selected = 0;
  if (mode == FocusMode::Step) selected = count() - 1;
  return true;
}

bool MailList::onKey(const SDL_KeyboardEvent& event) {
  if (event.keysym.sym == SDLK_UP && selected > 0) {
    --selected;
    return true;
  }
  if (event.keysym.sym == SDLK_DOWN && selected < count() - 1) {
    ++selected;
    return true;
  }
  if (isEnterKey(event) && !rows_.empty()) {
    playPadSound();
    activate();
    return true;
  }
  return false;
}

bool MailList::onMouseMotion(const SDL_MouseMotionEvent& event) {
  if (!rect_.contains(event.x, event.y)) return false;
  const int row = rowAt(event.y);
  if (row < 0 || row >= count()) return false;
  selected = row;
  return true;
}

bool MailList::onMouseButton(const SDL_MouseButtonEvent& event) {
  if (event.button != SDL_BUTTON_LEFT || event.state != SDL_PRESSED || !rect_.contains(event.x, event.y)) {
    return false;
  }
  const int row = rowAt(event.y);
  if (row < 0 || row >= count()) return false;
  selected = row;
  playPadSound();
  activate();
  return true;
}

void MailList::draw(float t) {
  Font& font = getFont();
  const int l = fontLineHeight(font);
  const int ms = reveal_.elapsedMs(t);
  for (int k = 0; k < count(); ++k) {
    const MailRow& row = rows_[static_cast<size_t>(k)];
    const bool highlighted = focused_ && k == selected;
    const float grey = highlighted || !row.dimmed ? 1.0f : 0.7f;
    const int y = rect_.y0 + k * l;
    reveal_.drawLine(ms - k * l, highlighted, grey, font, row.subject, {rect_.x0 + textMargin.x, y}, {0, 0}, 0);
    reveal_.drawLine(ms - k * l, highlighted, grey, font, row.sender, {rect_.x0 + 2 * textMargin.x + 450, y}, {0, 0},
                     0);
  }
}

void MailList::drawGlow(float t) {
  Font& font = getFont();
  const int l = fontLineHeight(font);
  const int ms = reveal_.elapsedMs(t);
  for (int k = 0; k < count(); ++k) {
    const MailRow& row = rows_[static_cast<size_t>(k)];
    const int y = rect_.y0 + k * l;
    reveal_.drawLineGlow(ms - k * l, font, row.subject, {rect_.x0 + textMargin.x, y}, {0, 0}, 0);
    reveal_.drawLineGlow(ms - k * l, font, row.sender, {rect_.x0 + 2 * textMargin.x + 450, y}, {0, 0}, 0);
  }
}

}  // namespace karvossa
