// The PAD's text buttons: a typed-in caption with the tint halo while focused, and an optional attention
// pulse (two gentle dips every two seconds) armed by the screens. Enter or any press on it activates it with
// the PAD sound.
#pragma once

#include <limits>

#include "ui/text_reveal.h"
#include "ui/widget.h"

namespace karvossa {

class TextButton : public Widget {
 public:
  static constexpr float kNoPulse = std::numeric_limits<float>::max();

  TextButton(int32_t commandId, const char* caption, int alignment)
      : Widget(commandId, ""), caption_(caption), alignment_(alignment) {}

  void draw(float t) override;
  void drawGlow(float t) override;
  void relayout() override { reveal_.restart(); }
  bool onKey(const SDL_KeyboardEvent& event) override;
  bool onMouseButton(const SDL_MouseButtonEvent& event) override;

  // The pulse begins 2 s after the next draw.
  void armPulse() { pulseStart_ = 0; }
  void stopPulse() { pulseStart_ = kNoPulse; }
  float pulseStart() const { return pulseStart_; }
  // The caption's grey level at t (dimmed when disabled, dipping while the pulse runs).
  float greyAt(float t);
  const TextReveal& reveal() const { return reveal_; }

 private:
  const char* caption_;
  int alignment_;
  TextReveal reveal_;
  float pulseStart_ = kNoPulse;
};

// Enter, or any button pressed inside the rect: the PAD sound and the command. Shared by the PAD's text rows.
bool activateOnPadEnter(Widget& widget, const SDL_KeyboardEvent& event);
bool activateOnPadPress(Widget& widget, const SDL_MouseButtonEvent& event);

}  // namespace karvossa
