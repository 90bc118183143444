/*
 * Turns the time since a restart into fade bounds that the font applies by character or by line.
 * drawText, drawHaloText and drawGlow take the time step themselves; drawLine and drawLineGlow are
 * const and rely on an earlier elapsedMs call, without which a pending restart is not taken up.
 * While the reveal is not shown, texts are drawn plainly and glows not at all.
 */
#include "ui/text_reveal.h"

#include <GL/gl.h>

#include <climits>
#include <cstdint>

#include "render/font.h"
#include "ui/widget.h"

namespace karvossa {

namespace {

// In seconds, about 115 days; past it elapsedMs clears the running flag.
constexpr double kRevealEnd = 10000000.0;

// Draws the halo (when asked) and the text with one fade, by characters or by lines.
void drawFadedHalo(bool lines, bool halo, float grey, Font& font, std::string_view text, Vector2i position,
                   Vector2i corner, int flags, int edge, int ms) {
  const auto fade = [&](Vector2i p, Vector2i c, float r, float g, float b, float a) {
    if (lines) {
      font.drawTextLineFade(text, p, c, flags, r, g, b, a, 0, 0, ms - edge, ms);
    } else {
      font.drawTextCharacterFade(text, p, c, flags, r, g, b, a, 0, 0, ms - edge, ms);
    }
  };
  // The halo is two tinted copies, one pixel up and one down, drawn first so that the text lies
  // over them. The corner moves with the position to keep the box the same size.
  if (halo) {
    const Vector3 tint = Widget::tintColor();
    fade({position.x, position.y - 1}, {corner.x, corner.y - 1}, tint.x, tint.y, tint.z, 0.9f);
    fade({position.x, position.y + 1}, {corner.x, corner.y + 1}, tint.x, tint.y, tint.z, 0.9f);
  }
  // The grey is the alpha too, so a dimmed text is also more transparent.
  fade(position, corner, grey, grey, grey, grey);
}

}  // namespace

// On a new object the flags go from 3 (pending, enabled) to 6 (enabled, running) and the result is
// 0; a start at 5 s gives 250 at 5.25 s. The clock also runs while the reveal is disabled, so
// enabling it later joins midway.
int TextReveal::elapsedMs(float t) {
  if (flags_ & kRestartPending) {
    startTime_ = t;
    flags_ = static_cast<uint8_t>((flags_ & ~kRestartPending) | kRunning);
  }
  const double d = static_cast<double>(t) - startTime_;
  if (d > kRevealEnd) flags_ &= ~kRunning;
  const int64_t ms = static_cast<int64_t>(d * 1000);
  // Past 24 days of running the milliseconds no longer fit the font's fades; the text is shown whole by then.
  return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

void TextReveal::drawText(float t, Font& font, std::string_view text, Vector2i position, Vector2i corner, int flags,
                          Vector3 colour) {
  // Must come before shown(), which is false on a new object until this step sets the running
  // flag.
  const int ms = elapsedMs(t);
  if (shown()) {
    font.drawTextCharacterFade(text, position, corner, flags, colour.x, colour.y, colour.z, 1, 0, 0, ms - 30, ms);
    return;
  }
  glColor4f(colour.x, colour.y, colour.z, 1);
  font.drawText(text, position, corner, flags);
}

void TextReveal::drawHaloText(bool halo, float grey, float t, Font& font, std::string_view text, Vector2i position,
                              Vector2i corner, int flags) {
  const int ms = elapsedMs(t);
  if (shown()) {
    drawFadedHalo(false, halo, grey, font, text, position, corner, flags, 30, ms);
  } else {
    Widget::drawHaloTextInGrey(font, text, position, halo, grey, corner, flags);
  }
}

void TextReveal::drawGlow(float t, Font& font, std::string_view text, Vector2i position, Vector2i corner, int flags,
                          Vector3 colour) {
  const int ms = elapsedMs(t);
  if (!shown()) return;
  // The last two bounds match the 30 ms edge of the text, so the band keeps to its front: at 500
  // ms the bounds are 300, 400, 470 and 500.
  font.drawTextCharacterFade(text, position, corner, flags, colour.x, colour.y, colour.z, 1, ms - 200, ms - 100,
                             ms - 30, ms);
}

void TextReveal::drawLine(int ms, bool halo, float grey, Font& font, std::string_view text, Vector2i position,
                          Vector2i corner, int flags) const {
  if (shown()) {
    drawFadedHalo(true, halo, grey, font, text, position, corner, flags, 10, ms);
  } else {
    Widget::drawHaloTextInGrey(font, text, position, halo, grey, corner, flags);
  }
}

void TextReveal::drawLineGlow(int ms, Font& font, std::string_view text, Vector2i position, Vector2i corner,
                              int flags) const {
  if (!shown()) return;
  // The closing 10 ms match the edge that drawLine uses; change them together.
  font.drawTextLineFade(text, position, corner, flags, glowTextColor.x, glowTextColor.y, glowTextColor.z, 1, ms - 100,
                        ms - 20, ms - 10, ms);
}

}  // namespace karvossa
