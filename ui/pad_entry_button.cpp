/*
 * Draws caption and status through one reveal, at the same positions in the normal and the glow
 * pass, and leaves input to the PAD's shared helpers. A disabled entry is drawn with grey 0.5 in
 * place of 1.
 */
#include "ui/pad_entry_button.h"

#include "ui/text_button.h"

namespace karvossa {

void PadEntryButton::draw(float t) {
  const float grey = enabled_ ? 1.0f : 0.5f;
  reveal_.drawHaloText(focused_, grey, t, getFont(), caption_, {rect_.x0, rect_.y0}, {0, 0}, 0);
  reveal_.drawHaloText(focused_, grey, t, getFont(), status, {rect_.x0 + 200, rect_.y0}, {0, 0}, 0);
}

void PadEntryButton::drawGlow(float t) {
  reveal_.drawGlow(t, getFont(), caption_, {rect_.x0, rect_.y0}, {0, 0}, 0);
  reveal_.drawGlow(t, getFont(), status, {rect_.x0 + 200, rect_.y0}, {0, 0}, 0);
}

bool PadEntryButton::onKey(const SDL_KeyboardEvent& event) { return activateOnPadEnter(*this, event); }

bool PadEntryButton::onMouseButton(const SDL_MouseButtonEvent& event) { return activateOnPadPress(*this, event); }

}  // namespace karvossa
