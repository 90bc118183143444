// An entry of the PAD home page: its caption and, 200 pixels to the right, a status text the screens write
// (such as the number of new mails), both typed in by one reveal. Keys and clicks as the PAD's text buttons.
#pragma once

#include <string>

#include "ui/text_reveal.h"
#include "ui/widget.h"

namespace karvossa {

class PadEntryButton : public Widget {
 public:
  PadEntryButton(int32_t commandId, const char* caption) : Widget(commandId, ""), caption_(caption) {}

  void draw(float t) override;
  void drawGlow(float t) override;
  void relayout() override { reveal_.restart(); }
  bool onKey(const SDL_KeyboardEvent& event) override;
  bool onMouseButton(const SDL_MouseButtonEvent& event) override;

  std::string status;

 private:
  const char* caption_;
  TextReveal reveal_;
};

}  // namespace karvossa
