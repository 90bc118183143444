/*
 * Paints the PAD's background, title and rulings, and adds the glow of the texts being typed in.
 * setTitle splits the title into a plain start and a typed end and restarts the reveal, which the
 * inbox's column heads share. draw takes one flicker value per frame for all the scan bands, then
 * adds the texts and lines that the current UI state calls for. drawGlow repeats the text
 * positions of draw, so a change to one must be made in the other.
 */
#include "ui/pad_frame.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "render/shared_media.h"
#include "ui/font_metrics.h"
#include "ui/ui_state.h"
#include "ui/widget_drawing.h"

namespace karvossa {

namespace {

constexpr Vector4 kBandBlue{0, 0.5f, 1, 1};
constexpr Vector4 kBandWhite{1, 1, 1, 1};

Vector4 mix(Vector4 a, Vector4 b, float f) {
  return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f, a.w + (b.w - a.w) * f};
}

Vector4 withAlpha(Vector4 c, float alpha) { return {c.x, c.y, c.z, alpha}; }

// A vertical gradient from ya to yb cut to top..bottom, its colours interpolated at the cuts.
void clippedGradient(float x0, float x1, float ya, float yb, Vector4 a, Vector4 b, float top, float bottom) {
  const float from = std::max(ya, top);
  const float to = std::min(yb, bottom);
  // The second test also keeps the span below from being zero, as it is divided by.
  if (from >= to || yb <= ya) return;
  const float span = yb - ya;
  // A gradient from 0 to 100 cut at 25 starts with the colour a quarter of the way from a to b, so
  // cutting does not squeeze it.
  fillGradientQuad(x0, from, x1, to, mix(a, b, (from - ya) / span), mix(a, b, (to - ya) / span));
}

// Scales a 32-bit random number to seconds from 4 to about 15: 0 gives 4 and 2147483648 gives 9.5.
float nextFlickerDelay(Random& random) { return static_cast<float>(random.next()) * 11 / 4294967296.0f + 4; }

}  // namespace

PadFrame::PadFrame() : Panel(0.4f) {
  random_.seedFromTime();
  nextFlicker_ = nextFlickerDelay(random_);
}

void PadFrame::setTitle(std::string_view text) {
  const std::string shown = title_ + subTitle_;
  // The common start of the old and new titles stays plain. Going from "PAD Version 3.0 / Inbox"
  // to "PAD Version 3.0 / Inbox / Message" types in " / Message"; going back leaves nothing to
  // type, as the whole new title was already shown.
  const size_t common =
      static_cast<size_t>(std::mismatch(shown.begin(), shown.end(), text.begin(), text.end()).first - shown.begin());
  title_ = std::string(text.substr(0, common));
  subTitle_ = std::string(text.substr(common));
  subTitleOffset_ = textWidth(boldFont, title_) - (title_.empty() ? 0 : 2);
  reveal_.restart();
}

// Also moves the schedule on, so draw calls it once a frame. The time is tested before it is
// renewed, so the frame that reaches the flicker is still dimmed; after a long pause one dim frame
// follows and a new delay begins.
float PadFrame::flickerBrightness(float t) {
  float brightness = 1;
  if (t >= nextFlicker_ - 0.5f) brightness = static_cast<float>(random_.next()) / 8589934592.0f + 0.5f;
  if (t >= nextFlicker_) nextFlicker_ = t + nextFlickerDelay(random_);
  return brightness;
}

void PadFrame::drawScanBand(float y, float height, float alpha) const {
  const float top = static_cast<float>(rect_.y0);
  const float bottom = static_cast<float>(rect_.y1);
  const float x0 = static_cast<float>(rect_.x0);
  const float x1 = static_cast<float>(rect_.x1);
  const Vector4 white = withAlpha(kBandWhite, alpha);
  const Vector4 blue = withAlpha(kBandBlue, alpha);
  // Six stops make five gradients, clear at both ends. A band 232 high is whitest about 30 pixels
  // in and blue from about 93 to 139.
  const float stops[] = {0, 0.13f, 0.4f, 0.6f, 0.87f, 1};
  const Vector4 colours[] = {withAlpha(kBandWhite, 0), white, blue, blue, white, withAlpha(kBandWhite, 0)};
  for (int i = 0; i < 5; ++i) {
    clippedGradient(x0, x1, y + stops[i] * height, y + stops[i + 1] * height, colours[i], colours[i + 1], top, bottom);
  }
}

void PadFrame::drawDarkeningLine(float x0, float y0, float x1, float y1) const {
  glEnable(GL_BLEND);
  // The source is multiplied by zero, so the line's white never shows; its alpha of 0.3 leaves 70%
  // of what lies beneath.
  glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(1, 1, 1, 0.3f);
  drawLine(x0, y0, x1, y1, 1.5f);
}

void PadFrame::draw(float t) {
  const int lineHeight = fontLineHeight(standardFont);
  const int mx = textMargin.x;
  const int my = textMargin.y;
  glDisable(GL_DEPTH_TEST);
  drawBacking();

  const float brightness = flickerBrightness(t);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  const float frameHeight = static_cast<float>(rect_.y1 - rect_.y0);
  // Rolls down 25 pixels a second and wraps at the frame's height: in a frame 600 high, 30 s gives
  // 750, which is 150 below the top. An empty frame skips fmod, which has no result for a zero
  // divisor.
  const float p = rect_.y0 + (frameHeight > 0 ? std::fmod(25 * t, frameHeight) : 0);
  drawScanBand(p, 232, 0.025f * brightness);
  // The copy one frame height higher shows what has run off the bottom: with the band at 500 of
  // 600, it fills the first 132 pixels with the band's remaining part.
  drawScanBand(p - frameHeight, 232, 0.025f * brightness);
  drawScanBand(p + 400, 154, 0.015f * brightness);
  drawScanBand(p + 400 - frameHeight, 154, 0.015f * brightness);

  glColor4f(1, 1, 1, 1);
  const Vector2i titleAt(rect_.x0 + mx, rect_.y0 + my);
  boldFont.drawText(title_, titleAt, {0, 0}, 0);
  reveal_.drawText(t, boldFont, subTitle_, {titleAt.x + subTitleOffset_, titleAt.y}, {0, 0}, 0);

  const float x0 = static_cast<float>(rect_.x0);
  const float x1 = static_cast<float>(rect_.x1);
  const float headTop = static_cast<float>(rect_.y0 + lineHeight + 2 * my);
  const float footTop = static_cast<float>(rect_.y1 - lineHeight - 2 * my);
  drawDarkeningLine(x0, headTop, x1, headTop);
  drawDarkeningLine(x0, footTop, x1, footTop);
  const UiState state = getUiState();
  if (state == UiState::PadInbox) {
    const int headY = rect_.y0 + lineHeight + 3 * my;
    reveal_.drawText(t, boldFont, "Subject", {rect_.x0 + mx, headY}, {0, 0}, 0);
    reveal_.drawText(t, boldFont, "Sender", {rect_.x0 + 2 * mx + 450, headY}, {0, 0}, 0);
    const float underHeads = static_cast<float>(rect_.y0 + 2 * lineHeight + 4 * my);
    drawDarkeningLine(x0, underHeads, x1, underHeads);
    const float divider = static_cast<float>(rect_.x0 + mx + 450);
    drawDarkeningLine(divider, headTop, divider, footTop);
  } else if (state == UiState::PadArchive) {
    // The archive page ends its list at 266 and starts its text at 294, 14 pixels either side of
    // this divider.
    const float divider = static_cast<float>(rect_.x0 + 280);
    drawDarkeningLine(divider, headTop, divider, footTop);
  }
  drawGreyOutline(rect_);
  glEnable(GL_DEPTH_TEST);
}

void PadFrame::drawGlow(float t) {
  const Vector2i titleAt(rect_.x0 + textMargin.x, rect_.y0 + textMargin.y);
  reveal_.drawGlow(t, boldFont, subTitle_, {titleAt.x + subTitleOffset_, titleAt.y}, {0, 0}, 0);
  if (getUiState() != UiState::PadInbox) return;
  const int headY = rect_.y0 + fontLineHeight(standardFont) + 3 * textMargin.y;
  reveal_.drawGlow(t, boldFont, "Subject", {titleAt.x, headY}, {0, 0}, 0);
  reveal_.drawGlow(t, boldFont, "Sender", {rect_.x0 + 2 * textMargin.x + 450, headY}, {0, 0}, 0);
}

}  // namespace karvossa
