/*
 * Supplies the defaults that concrete widgets override: drawing and relayout do nothing and events
 * are declined. The focus and enabled flags kept here decide whether a widget may be focused and
 * whether activate and notifyValueChanged pass its command id on. The text helpers share one tint,
 * whose pulsing form is updated for all widgets together.
 */
#include "ui/widget.h"

#include <GL/gl.h>

#include <cmath>

#include "audio/audio_system.h"
#include "render/shared_media.h"
#include "ui/font_metrics.h"
#include "ui/menu_hooks.h"

namespace karvossa {

Vector3 Widget::pulseTint_ = Widget::kTint;

// A widget without a command (id 0) starts disabled. The tooltip pointer is kept, not its text, so
// the string must outlive the widget; null becomes an empty string.
Widget::Widget(int32_t commandId, const char* tooltip)
    : enabled_(commandId != 0), commandId_(commandId), tooltip_(tooltip ? tooltip : "") {}

Widget::~Widget() = default;

void Widget::draw(float) {}
void Widget::drawGlow(float) {}
void Widget::relayout() {}

bool Widget::setFocus(FocusMode mode) {
  // A focused widget is let through even when disabled, so it can still lose the focus after
  // setEnabled(false).
  if (!focused_ && !enabled_) return false;
  focused_ = mode != FocusMode::Lose;
  return true;
}

void Widget::setEnabled(bool enabled) { enabled_ = enabled; }
bool Widget::onKey(const SDL_KeyboardEvent&) { return false; }
bool Widget::onMouseMotion(const SDL_MouseMotionEvent&) { return false; }
bool Widget::onMouseButton(const SDL_MouseButtonEvent&) { return false; }
Rect Widget::getRect() const { return rect_; }
void Widget::setRect(const Rect& rect) { rect_ = rect; }
Font& Widget::getFont() const { return standardFont; }

bool Widget::isEnterKey(const SDL_KeyboardEvent& event) {
  return event.keysym.unicode == 13 || event.keysym.unicode == 10;
}

void Widget::activate() {
  if (enabled_) onUiCommand(commandId_);
}

void Widget::notifyValueChanged() {
  if (enabled_) onWidgetValueChanged(commandId_);
}

void Widget::playClickSound() { playInterfaceSound(buttonClickSound.get(), InterfaceSounds); }

void Widget::playPadSound() { playInterfaceSound(padButtonSound.get(), InterfaceSounds); }

void Widget::drawHaloTextInGrey(Font& font, std::string_view text, Vector2i position, bool halo, float grey,
                                Vector2i corner, int flags) {
  if (halo) {
    glColor4f(kTint.x, kTint.y, kTint.z, 0.9f);
    // The corner moves with the position, so the layout box keeps its size and the halo lines up
    // with the text drawn over it.
    font.drawText(text, {position.x, position.y - 1}, {corner.x, corner.y - 1}, flags);
    font.drawText(text, {position.x, position.y + 1}, {corner.x, corner.y + 1}, flags);
  }
  glColor4f(grey, grey, grey, 1);
  font.drawText(text, position, corner, flags);
}

void Widget::drawRowCaption(std::string_view caption) const {
  // A row from y 100 to 130 with a line height of 20 puts the caption at (230 - 20) / 2 = 105.
  drawCaption(caption, {rect_.x0, (rect_.y0 + rect_.y1 - fontLineHeight(standardFont)) / 2}, focused_, {0, 0}, 0);
}

void Widget::updatePulseTint(float t) {
  // Ranges from 0.6 to 1, so the tint dims but never exceeds kTint.
  const float factor = std::sin(4 * t) * 0.2f + 0.8f;
  pulseTint_ = {kTint.x * factor, kTint.y * factor, kTint.z * factor};
}

}  // namespace karvossa
