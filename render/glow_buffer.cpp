/*
 * Turns an image captured in a corner of the back buffer into a soft halo and adds it over the
 * frame. After resize has built the textures, beginCapture pushes state and confines drawing, blur
 * copies the capture, shrinks it level by level, adds the levels back up and pops that state, and
 * composite stretches the result over the viewport. The back buffer is the working surface: a
 * level is drawn there, then copied into a texture for the next step to sample. beginCapture and
 * blur must come in pairs, since one pops what the other pushed.
 */
#include "render/glow_buffer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "base/global_order.h"
#include "render/drawn_area.h"

namespace karvossa {

[[gnu::init_priority(global_order::kRender)]] GlowBuffer glowBuffer;

namespace {

// Texture coordinates (texels) of a full-viewport quad.
struct TexelRect {
  float left, bottom, right, top;
};

struct TapOffset {
  float s, t;
};

// One quad over the whole viewport, corners top left, top right, bottom right, bottom left.
void drawQuad(const TexelRect& r, TapOffset o) {
  glBegin(GL_QUADS);
  glTexCoord2f(r.left + o.s, r.top + o.t);
  glVertex2f(-1, 1);
  glTexCoord2f(r.right + o.s, r.top + o.t);
  glVertex2f(1, 1);
  glTexCoord2f(r.right + o.s, r.bottom + o.t);
  glVertex2f(1, -1);
  glTexCoord2f(r.left + o.s, r.bottom + o.t);
  glVertex2f(-1, -1);
  glEnd();
}

// Four taps of the bound level: the first replaces what is there, the other three are added.
void drawReplacingTaps(const TexelRect& r, const TapOffset (&taps)[4]) {
  // Blending is off for the first tap so that leftovers in the target area do not leak into the
  // sum.
  glDisable(GL_BLEND);
  drawQuad(r, taps[0]);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  for (int i = 1; i < 4; ++i) drawQuad(r, taps[i]);
  glDisable(GL_BLEND);
}

void setGrey(float value) { glColor4f(value, value, value, 1); }

// Identity matrices and the state a textured screen quad needs; undone by leaveQuadState.
void enterQuadState() {
  // The depth mask and the matrices are not covered by these attribute bits, so leaveQuadState
  // sets them by hand.
  glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glDisable(GL_FOG);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_TEXTURE_2D);
  glEnable(Texture::RectangleTarget);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void leaveQuadState() {
  glPopAttrib();
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

}  // namespace

int GlowLayout::levelCount(int height) {
  // A height of 768 gives log2(230.4) = 7.85, so 7 levels; 14 gives log2(4.2) = 2.07, so 2.
  const int count = static_cast<int>(std::log2(0.3 * height));
  return count < 1 ? 1 : count;
}

int GlowLayout::levelX(int level) const {
  // Neighbours are two pixels apart, one for the frame of each: at width 1024 level 1 starts at 1
  // and is 256 wide, so level 2 starts at 259.
  int x = 1;
  for (int i = 1; i < level; ++i) x += levelWidth(i) + 2;
  return x;
}

void copyToRectangleTexture(int x, int y, int w, int h) {
  resolveDrawnArea(x, y, w, h);
  glCopyTexSubImage2D(Texture::RectangleTarget, 0, 0, 0, x, y, w, h);
}

void GlowBuffer::resize(int width_, int height_) {
  releaseLevels();
  width = width_;
  height = height_;
  levelCount = GlowLayout::levelCount(height);
  levels = std::make_unique<Texture[]>(levelCount);
  framedLevels = std::make_unique<Texture[]>(levelCount);
  const GlowLayout chain = layout();
  for (int i = 0; i < levelCount; ++i) {
    levels[i].createRectangle(chain.levelWidth(i), chain.levelHeight(i), GL_RGB8, Texture::NoAnisotropy);
    // Level 0 has no framed copy; its slot stays unused so that both arrays share one index.
    if (i > 0) {
      framedLevels[i].createRectangle(chain.levelWidth(i) + 2, chain.levelHeight(i) + 2, GL_RGB8,
                                      Texture::NoAnisotropy);
    }
  }
}

void GlowBuffer::releaseLevels() {
  levels.reset();
  framedLevels.reset();
  // With a count of 0, blur merely restores the state and composite returns at once.
  levelCount = 0;
}

GlowRect GlowBuffer::captureRect() const {
  const GlowLayout chain = layout();
  return {chain.captureX(), chain.captureY(), chain.captureX() + chain.captureWidth(), height};
}

void GlowBuffer::beginCapture(Clear clear) {
  const GlowLayout chain = layout();
  glPushAttrib(GL_COLOR_BUFFER_BIT | GL_VIEWPORT_BIT | GL_SCISSOR_BIT);
  glClearColor(0, 0, 0, 0);
  // Clearing depth obeys the depth mask, so writes must be on first.
  glDepthMask(GL_TRUE);
  if (clear == Clear::Whole || levelCount == 0) {
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    // The levels' frames must start black; depth matters only where the glow is drawn.
    const int last = levelCount - 1;
    // The level row can reach further right than the capture: at 1024 by 768 the capture ends at
    // 513, but level 6 with its frame ends at 516.
    const int right =
        std::max(chain.captureX() + chain.captureWidth(), chain.levelX(last) + chain.levelWidth(last) + 1);
    const int bottom = std::max(0, chain.rowY() - 1);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, bottom, right, height - bottom);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(chain.captureX(), chain.captureY(), chain.captureWidth(), chain.captureHeight());
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glViewport(chain.captureX(), chain.captureY(), chain.captureWidth(), chain.captureHeight());
  glScissor(chain.captureX(), chain.captureY(), chain.captureWidth(), chain.captureHeight());
  glEnable(GL_SCISSOR_TEST);
}

void GlowBuffer::blur() {
  // The level row lies outside the capture scissor and would be clipped away.
  glDisable(GL_SCISSOR_TEST);
  if (levelCount > 0) {
    const GlowLayout chain = layout();
    enterQuadState();
    glBindTexture(Texture::RectangleTarget, levels[0].name);
    copyToRectangleTexture(chain.captureX(), chain.captureY(), chain.captureWidth(), chain.captureHeight());
    // With a single level (a window under 14 pixels high) the glow is the captured image unblurred.
    if (levelCount > 1) {
      downsample();
      accumulate();
      finish();
    }
    leaveQuadState();
  }
  // Matches the push in beginCapture, so it runs even when there are no levels.
  glPopAttrib();
}

void GlowBuffer::downsample() const {
  const GlowLayout chain = layout();
  static constexpr TapOffset kTaps[4] = {{-0.9f, -0.9f}, {-0.9f, 0.9f}, {0.9f, -0.9f}, {0.9f, 0.9f}};
  // Four taps at a quarter each add up to their mean.
  setGrey(0.25f);
  const int y = chain.rowY();
  for (int i = 1; i < levelCount; ++i) {
    glBindTexture(Texture::RectangleTarget, levels[i - 1].name);
    const int x = chain.levelX(i);
    glViewport(x, y, chain.levelWidth(i), chain.levelHeight(i));
    const TexelRect source{0, 0, static_cast<float>(chain.levelWidth(i - 1)),
                           static_cast<float>(chain.levelHeight(i - 1))};
    drawReplacingTaps(source, kTaps);
    // The last level is not copied here, as no further level is made from it.
    if (i != levelCount - 1) {
      glBindTexture(Texture::RectangleTarget, levels[i].name);
      copyToRectangleTexture(x, y, chain.levelWidth(i), chain.levelHeight(i));
    }
  }
  // The last level keeps its one-pixel frame, as the accumulation reads it like the others.
  const int last = levelCount - 1;
  glBindTexture(Texture::RectangleTarget, framedLevels[last].name);
  copyToRectangleTexture(chain.levelX(last) - 1, y - 1, chain.levelWidth(last) + 2, chain.levelHeight(last) + 2);
}

// Works from the smallest level upwards, adding each accumulated level onto the next larger image,
// which downsample left standing in the row. With two levels the loop does not run, so the
// division by levelCount - 2 is not reached with zero.
void GlowBuffer::accumulate() const {
  const GlowLayout chain = layout();
  static constexpr TapOffset kTaps[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
  const int y = chain.rowY() - 1;
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  for (int j = levelCount - 2; j >= 1; --j) {
    glBindTexture(Texture::RectangleTarget, framedLevels[j + 1].name);
    const int x = chain.levelX(j) - 1;
    const int w = chain.levelWidth(j) + 2;
    const int h = chain.levelHeight(j) + 2;
    glViewport(x, y, w, h);
    // With 7 levels the weight runs from 0.15 at level 5 to 0.31 at level 1, or 0.6 to 1.24 over
    // the four taps.
    setGrey(0.35f - 0.2f * static_cast<float>(j) / static_cast<float>(levelCount - 2));
    // Lines the two images up although both frames are one pixel wide. Exact halving gives v =
    // 0.5, so the first pixel inside the frame samples around 0.5 + 1.5 / 2 = 1.25, a quarter into
    // the smaller level's first image texel.
    const float v = 1 - static_cast<float>(chain.levelWidth(j + 1)) / static_cast<float>(chain.levelWidth(j));
    const float q = 1 - static_cast<float>(chain.levelHeight(j + 1)) / static_cast<float>(chain.levelHeight(j));
    const TexelRect source{v, q, static_cast<float>(chain.levelWidth(j + 1)) + 2 - v,
                           static_cast<float>(chain.levelHeight(j + 1)) + 2 - q};
    for (const TapOffset& tap : kTaps) drawQuad(source, tap);
    glBindTexture(Texture::RectangleTarget, framedLevels[j].name);
    copyToRectangleTexture(x, y, w, h);
  }
  glDisable(GL_BLEND);
}

void GlowBuffer::finish() const {
  const GlowLayout chain = layout();
  static constexpr TapOffset kTaps[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  setGrey(0.25f);
  glBindTexture(Texture::RectangleTarget, framedLevels[1].name);
  glViewport(chain.captureX(), chain.captureY(), chain.captureWidth(), chain.captureHeight());
  const float d = static_cast<float>(chain.levelWidth(1)) + 1;
  const float e = static_cast<float>(chain.levelHeight(1)) + 1;
  // The taps shift the source by half a texel on average, which moves the range 0.5 to
  // levelWidth(1) + 0.5 onto the image inside the frame, 1 to levelWidth(1) + 1.
  drawReplacingTaps({0.5f, 0.5f, d - 0.5f, e - 0.5f}, kTaps);
  glBindTexture(Texture::RectangleTarget, levels[0].name);
  copyToRectangleTexture(chain.captureX(), chain.captureY(), chain.captureWidth(), chain.captureHeight());
}

void GlowBuffer::composite() {
  if (levelCount == 0) return;
  const GlowLayout chain = layout();
  // leaveQuadState forces depth writes on; this outer push gives the caller its own depth and
  // blend state back.
  glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  enterQuadState();
  glBindTexture(Texture::RectangleTarget, levels[0].name);
  // The level as it is: white modulation would give the same texels for a multiply per pixel.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  drawQuad({0, 0, static_cast<float>(chain.captureWidth()), static_cast<float>(chain.captureHeight())}, {0, 0});
  leaveQuadState();
  glPopAttrib();
}

}  // namespace karvossa
