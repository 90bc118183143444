// The full-screen glow post-process: the glowing parts of the scene at half resolution, blurred through a
// chain of rectangle textures and added over the frame. One global instance, `glowBuffer`.
#pragma once

namespace karvossa {

class GlowBuffer {
 public:
  // Sizes the chain for a new screen size.
  void resize(int width, int height);
  // Frees the level textures before a video-mode change.
  void releaseLevels();
  // The World's frame: capture the glowing parts, blur them before the scene is drawn, add them after it.
  void beginCapture();
  void blur();
  void composite();

  int width = 0;
  int height = 0;
};

extern GlowBuffer glowBuffer;

}  // namespace karvossa
