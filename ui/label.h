// A static text: owned, drawn in white in its rect with its alignment, in its own font (the standard font
// unless set), typed in when built with the reveal on. Setting a different text starts the reveal again.
#pragma once

#include <string>

#include "ui/text_reveal.h"
#include "ui/widget.h"

namespace karvossa {

class Label : public Widget {
 public:
  Label(std::string text, int alignment, bool reveal);

  void draw(float t) override;
  void drawGlow(float t) override;
  Font& getFont() const override;

  void setText(std::string_view text);
  void setFont(Font* font) { font_ = font; }
  void setAlignment(int alignment) { alignment_ = alignment; }
  const std::string& text() const { return text_; }
  const TextReveal& reveal() const { return reveal_; }

 private:
  Font* font_ = nullptr;
  std::string text_;
  int alignment_;
  TextReveal reveal_;
};

}  // namespace karvossa
