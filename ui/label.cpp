#include "ui/label.h"

#include "render/shared_media.h"

namespace karvossa {

Label::Label(std::string text, int alignment, bool reveal)
    : Widget(0, ""), text_(std::move(text)), alignment_(alignment) {
  reveal_.setEnabled(reveal);
}

void Label::setText(std::string_view text) {
  if (text == text_) return;
  reveal_.restart();
  text_ = text;
}

Font& Label::getFont() const { return font_ ? *font_ : standardFont; }

void Label::draw(float t) {
  reveal_.drawText(t, getFont(), text_, {rect_.x0, rect_.y0}, {rect_.x1, rect_.y1}, alignment_);
}

void Label::drawGlow(float t) {
  reveal_.drawGlow(t, getFont(), text_, {rect_.x0, rect_.y0}, {rect_.x1, rect_.y1}, alignment_);
}

}  // namespace karvossa
