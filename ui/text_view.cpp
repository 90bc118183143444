/*
 * Holds paragraphs and icons at fixed content positions and draws them through a scrolled
 * rectangle, hiding what the reveal has not reached yet. The view is filled once its rect is set,
 * then relayout measures the content and sizes the scroll bar that drawing, focus and keys rely
 * on. The normal and the glow pass share drawContent and one reveal clock, which is started by
 * whichever pass draws first after a clear.
 */
#include "ui/text_view.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "render/font.h"
#include "render/tiled_image.h"
#include "ui/font_metrics.h"
#include "ui/ui_scissor.h"

namespace karvossa {

// Command id 0 makes the base class start disabled, and a disabled widget refuses the focus, so
// the view enables itself.
TextView::TextView() : Widget(0, "") { enabled_ = true; }

void TextView::clear() {
  paragraphs_.clear();
  icons_.clear();
  scrollBar_.reset();
  // The reveal starts over at the next draw; this also undoes an earlier showAll, so showAll has
  // to follow clear.
  revealFlags_ = kRestartPending;
  enabled_ = true;
}

void TextView::addText(std::string text, int x, int y, float r, float g, float b) {
  paragraphs_.push_back({std::move(text), x, y, false, {r, g, b}});
}

void TextView::addPulsingText(std::string text, int x, int y, float r, float g, float b) {
  paragraphs_.push_back({std::move(text), x, y, true, {r, g, b}});
}

void TextView::addCentredParagraph(std::string text, float r, float g, float b) {
  const int h = wrappedHeight(getFont(), text, rect_.x1 - rect_.x0 - 10);
  // Needs the rect to be set already. In a view 400 high a text of 100 starts at 150; one taller
  // than the view starts at 0 rather than above the top.
  addParagraph(std::move(text), std::max(0, (rect_.y1 - rect_.y0 - h) / 2), r, g, b);
}

void TextView::relayout() {
  Font& font = getFont();
  const int width = rect_.x1 - rect_.x0 - 10;
  // Starting from the view's own height keeps the content from ever measuring smaller than the
  // view.
  int content = rect_.y1 - rect_.y0;
  for (const TextParagraph& p : paragraphs_) {
    // Text off x = 0 is not wrapped, so its newlines alone give the height: two of them make three
    // lines.
    const int height =
        p.x == 0 ? wrappedHeight(font, p.text, width)
                 : fontLineHeight(font) * static_cast<int>(1 + std::count(p.text.begin(), p.text.end(), '\n'));
    content = std::max(content, p.y + height);
  }
  for (const TextIcon& icon : icons_) {
    if (icon.picture) content = std::max(content, icon.y + icon.picture->size().y);
  }
  scrollBar_.setup(true, content, rect_.y1 - rect_.y0, rect_.x0, rect_.y0, rect_.x1, rect_.y1);
  scrollBar_.setPosition(0);
}

int TextView::revealedDepth(float t) {
  if (revealFlags_ & kRestartPending) {
    revealStart_ = t;
    revealFlags_ = kRunning;
  }
  if (!(revealFlags_ & kRunning)) return kEverything;
  // Ending the reveal here also bounds the product below: at most 10000 * 700 = 7000000, well
  // within int.
  if (t - revealStart_ > 10000) {
    revealFlags_ &= ~kRunning;
    return kEverything;
  }
  return static_cast<int>((t - revealStart_) * 700);
}

// A 10-pixel ramp at the front, full alpha behind it, then a 100-pixel tail before f. With f =
// -20, e = 0 gives 0, -5 gives 0.5, -15 gives 1, -70 gives 0.5 and -120 gives 0.
float TextView::iconAlpha(int e, int f) {
  if (e >= -10 && e < 0) return 1 - (e + 10) * 0.1f;
  if (e >= f && e < -10) return 1;
  if (e >= f - 100 && e < f) return static_cast<float>(e - f + 100) / 100;
  return 0;
}

void TextView::drawContent(float t, bool glow) {
  // The far edge: 20 pixels behind the front in the glow pass, so the glow moves on with it; in
  // the normal pass so far back that revealed content stays.
  const int f = glow ? -20 : -kEverything;
  const int ms = revealedDepth(t);
  const Rect visible{rect_.x0, rect_.y0, rect_.x1 - scrollBar_.width(), rect_.y1};
  glEnable(GL_SCISSOR_TEST);
  if (glow) {
    scissorToGlow(visible);
  } else {
    scissorToWindow(visible);
  }
  const Vector3 base = glow ? glowTextColor : Vector3{1, 1, 1};
  const Vector2i origin(rect_.x0, rect_.y0 - scrollBar_.position());
  // Swings between 1 (t = 0) and 0.4 (t = 0.5), once per unit of t.
  const float pulse = std::cos(2 * std::numbers::pi_v<float> * t) * 0.3f + 0.7f;
  Font& font = getFont();
  for (const TextParagraph& p : paragraphs_) {
    const float k = p.pulsing ? pulse : 1.0f;
    const int d = ms - p.y;
    const bool wrapped = p.x == 0;
    const Vector2i at(origin.x + p.x, origin.y + p.y);
    const Vector2i corner = wrapped ? Vector2i(visible.x1, visible.y1) : Vector2i(0, 0);
    // The four edges are those of iconAlpha shifted by d, which turns them into offsets from the
    // paragraph's own top.
    font.drawTextLineFade(p.text, at, corner, wrapped ? WordWrap : 0, base.x * p.colour.x * k, base.y * p.colour.y * k,
                          base.z * p.colour.z * k, 1, d + f - 100, d + f, d - 10, d);
  }
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  for (const TextIcon& icon : icons_) {
    const float alpha = iconAlpha(icon.y - ms, f);
    if (!icon.picture || alpha <= 0) continue;
    glColor4f(base.x, base.y, base.z, alpha);
    const Vector2i size = icon.picture->size();
    const int x = origin.x + icon.x;
    const int y = origin.y + icon.y;
    icon.picture->draw(x, y, x + size.x, y + size.y);
  }
  glDisable(GL_BLEND);
  // Left on, the test would clip what is drawn next, such as the scroll bar in draw, whose column
  // visible leaves out.
  glDisable(GL_SCISSOR_TEST);
}

void TextView::draw(float t) {
  drawContent(t, false);
  scrollBar_.draw();
}

void TextView::drawGlow(float t) { drawContent(t, true); }

bool TextView::setFocus(FocusMode mode) {
  // Uses the range set by relayout, so relayout has to run before the focus is offered, as
  // focusFirstWidget does.
  if (scrollBar_.maximum() < 1) return false;
  return Widget::setFocus(mode);
}

bool TextView::onKey(const SDL_KeyboardEvent& event) {
  const int l = fontLineHeight(getFont());
  const int p = scrollBar_.position();
  switch (event.keysym.sym) {
    case SDLK_SPACE:
    case SDLK_PAGEDOWN:
      // Paging moves by the visible height, the arrows by one text line; the key counts as taken
      // even if the position cannot change.
      scrollBar_.setPosition(p + scrollBar_.visible());
      return true;
    case SDLK_PAGEUP:
      scrollBar_.setPosition(p - scrollBar_.visible());
      return true;
    case SDLK_UP:
      scrollBar_.setPosition(p - l);
      return true;
    case SDLK_DOWN:
      scrollBar_.setPosition(p + l);
      return true;
    default:
      return false;
  }
}

bool TextView::onMouseMotion(const SDL_MouseMotionEvent& event) { return scrollBar_.onMouseMotion(event); }

bool TextView::onMouseButton(const SDL_MouseButtonEvent& event) { return scrollBar_.onMouseButton(event); }

}  // namespace karvossa
