// Off-screen drawing for the renderer (the backdrop's reflection cube maps): a pass between begin and end
// draws into a framebuffer object of the requested size and format with 16 depth bits, sharing everything
// with the main context. Without framebuffer objects, or when one cannot be made, the pass draws into an area
// of the back buffer instead, clipped by viewport and scissor; the two failures are logged as errors. A
// caller copies what it needs out of the current buffer before end. Lives on the stack of its user; owns its
// framebuffer, renderbuffers and `texture`.
#pragma once

#include <GL/gl.h>

#include "base/vector.h"
#include "render/texture.h"

namespace karvossa {

class RenderTarget {
 public:
  RenderTarget(Vector2i size, Vector2i position, GLenum target, GLenum format);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // Ends an open pass and makes the buffer again for a new request.
  void setup(Vector2i size, Vector2i position, GLenum target, GLenum format);
  // True when a framebuffer exists afterwards.
  bool create(Vector2i size, GLenum target, GLenum format, int depthBits);
  void begin();
  void end();
  // Binds the texture and gives it the framebuffer's image.
  void bindTexture(const Texture& image);
  // Draws into the framebuffer from now on, over its whole area.
  void makeCurrent();
  void destroy();

  bool hasFramebuffer() const { return framebuffer != 0; }

  GLuint framebuffer = 0;
  GLuint colorBuffer = 0;
  GLuint depthBuffer = 0;
  Vector2i size;  // the framebuffer's actual size (it may be smaller than asked)
  GLenum target = 0;
  GLenum format = 0;
  Texture texture;  // GL name 0 when the caller does not use one
  int viewportX = 0;
  int viewportY = 0;
  GLenum active = 0;  // the texture target while a pass is open
};

}  // namespace karvossa
