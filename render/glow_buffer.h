// The full-screen glow post-process: the glowing parts of the scene are drawn once more at half resolution
// into a corner of the back buffer, blurred through a chain of ever smaller rectangle textures, the levels are
// added back up and the result is added over the finished frame. Everything happens in the back buffer with
// texture copies, before the scene is drawn over that corner. One global instance, `glowBuffer`; it owns its
// level textures. It must not be used before the first resize (there are no levels).
#pragma once

#include <memory>

#include "render/texture.h"

namespace karvossa {

// The layout of the chain for a screen of width by height pixels (window coordinates, origin bottom left).
struct GlowLayout {
  int width = 0;
  int height = 0;

  // trunc(log2(0.3 height)), at least 1.
  static int levelCount(int height);
  // Level i holds an image of (width >> (i + 1)) by (height >> (i + 1)).
  int levelWidth(int level) const { return width >> (level + 1); }
  int levelHeight(int level) const { return height >> (level + 1); }
  // The capture area: the top-left quarter, one pixel in from the left edge.
  int captureX() const { return 1; }
  int captureY() const { return height - height / 2; }
  int captureWidth() const { return width / 2; }
  int captureHeight() const { return height / 2; }
  // The row just below the capture area where levels 1 and up are drawn during the blur.
  int rowY() const { return captureY() - levelHeight(1) - 2; }
  // Left edge of level i (i at least 1) in that row.
  int levelX(int level) const;
};

// The rectangle (x0, y0) to (x1, y1) of an area.
struct GlowRect {
  int x0, y0, x1, y1;
};

class GlowBuffer {
 public:
  // Frees the levels and builds the chain for a new screen size; called whenever the window size is set.
  void resize(int width, int height);
  // Deletes the level textures; called before a video-mode change.
  void releaseLevels();
  GlowRect captureRect() const;
  // What beginCapture clears: the whole buffer, or only what the blur reads (the capture area and the level row
  // below it, frames included), for a caller that clears the whole buffer itself after the blur.
  enum class Clear { Whole, CaptureAndLevels };
  // Saves the colour-buffer and viewport state, clears and limits drawing to the capture area. The caller then
  // draws the glowing parts.
  void beginCapture(Clear clear = Clear::Whole);
  // Turns the captured image into the glow image in level 0 and restores what beginCapture saved.
  void blur();
  // Adds level 0 over the whole screen.
  void composite();

  // The downsampled images, each exactly its level's size and clamped at its edges, so sampling past the last
  // row or column reads that row or column; level 0 ends up holding the glow image.
  std::unique_ptr<Texture[]> levels;
  // From level 1 up: the accumulated levels with the one-pixel frame around them, two texels larger.
  std::unique_ptr<Texture[]> framedLevels;
  int levelCount = 0;
  int width = 0;
  int height = 0;

 private:
  GlowLayout layout() const { return {width, height}; }
  void downsample() const;
  void accumulate() const;
  void finish() const;
};

extern GlowBuffer glowBuffer;

// Copies the screen area, as drawn so far, into the bound rectangle texture at (0, 0).
void copyToRectangleTexture(int x, int y, int w, int h);

}  // namespace karvossa
