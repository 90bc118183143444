/*
 * Runs an off-screen pass in one of two modes, chosen by whether create obtained a framebuffer.
 * setup prepares the buffers and the fallback area, begin saves the viewport and scissor state and
 * redirects drawing, and end restores them and copies the image into the texture if that has a GL
 * name. The target must be nonzero, because end takes an `active` of 0 to mean that no pass is
 * open.
 */
#include "render/render_target.h"

#include <algorithm>

#include "core/log.h"
#include "render/gl_caps.h"

namespace karvossa {

namespace {

bool framebuffersAvailable() { return glCaps.glGenFramebuffersEXT != nullptr; }

// The colour-renderable format with the requested channels: with or without alpha.
GLenum colorBufferFormat(GLenum format) {
  static const GLFormatBits rgb{GL_RGB, 8, 8, 8, 0};
  const GLFormatBits* bits = findGLFormatBits(format);
  // An unlisted format, such as 0 if the table lacks it, is treated as having no alpha and gets
  // GL_RGB8.
  if (bits == nullptr) bits = &rgb;
  return bits->alpha != 0 ? GL_RGBA8 : GL_RGB8;
}

}  // namespace

RenderTarget::RenderTarget(Vector2i size_, Vector2i position, GLenum target_, GLenum format_) {
  setup(size_, position, target_, format_);
}

RenderTarget::~RenderTarget() {
  // Must come first: closing an open pass may still copy from the framebuffer into the texture, so
  // both have to exist until then.
  end();
  texture.release();
  destroy();
}

void RenderTarget::setup(Vector2i size_, Vector2i position, GLenum target_, GLenum format_) {
  end();
  create(size_, target_, format_, 16);
  viewportX = position.x;
  viewportY = position.y;
  texture.width = size_.x;
  texture.height = size_.y;
  texture.target = target_;
}

bool RenderTarget::create(Vector2i size_, GLenum target_, GLenum format_, int depthBits) {
  // Without the extension `framebuffer` stays 0, so this returns false and begin falls back to the
  // back buffer.
  if (!framebuffersAvailable()) return hasFramebuffer();
  destroy();
  GLint largest = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE_EXT, &largest);
  // Each side is clamped separately: with a limit of 2048, a request for 4096 x 1024 gets 2048 x
  // 1024.
  const Vector2i granted(std::min(size_.x, largest), std::min(size_.y, largest));

  glCaps.glGenFramebuffersEXT(1, &framebuffer);
  glCaps.glGenRenderbuffersEXT(1, &colorBuffer);
  glCaps.glGenRenderbuffersEXT(1, &depthBuffer);
  glCaps.glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, colorBuffer);
  glCaps.glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, colorBufferFormat(format_), granted.x, granted.y);
  glCaps.glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, depthBuffer);
  glCaps.glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, depthBits > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                                  granted.x, granted.y);
  glCaps.glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);

  glCaps.glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
  glCaps.glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_RENDERBUFFER_EXT, colorBuffer);
  glCaps.glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, depthBuffer);
  const GLenum status = glCaps.glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
  glCaps.glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE_EXT) {
    // An unsupported combination of formats is the driver having no format for the request.
    log.error() << (status == GL_FRAMEBUFFER_UNSUPPORTED_EXT ? "No suitable formats for pbuffer"
                                                             : "Failed to create pbuffer")
                << std::endl;
    // Returns all three names to 0, which makes hasFramebuffer false and selects the fallback.
    destroy();
    return false;
  }
  size = granted;
  target = target_;
  format = format_;
  return true;
}

void RenderTarget::begin() {
  active = texture.target;
  // The scissor group includes the enable flag, so the glPopAttrib in end also undoes the glEnable
  // or glDisable below.
  glPushAttrib(GL_VIEWPORT_BIT | GL_SCISSOR_BIT);
  if (hasFramebuffer()) {
    glDisable(GL_SCISSOR_TEST);
    makeCurrent();
    return;
  }
  glViewport(viewportX, viewportY, texture.width, texture.height);
  glScissor(viewportX, viewportY, texture.width, texture.height);
  glEnable(GL_SCISSOR_TEST);
}

void RenderTarget::end() {
  if (active == 0) return;
  if (hasFramebuffer()) glCaps.glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
  glPopAttrib();
  // Runs after the pass is closed, because bindTexture binds the framebuffer itself for the copy.
  if (hasFramebuffer() && texture.name != 0) bindTexture(texture);
  active = 0;
}

void RenderTarget::bindTexture(const Texture& image) {
  glBindTexture(image.target, image.name);
  // A cube map is bound but not filled: glCopyTexImage2D takes a single face as its target, not
  // the whole cube.
  if (!hasFramebuffer() || (image.target != GL_TEXTURE_2D && image.target != Texture::RectangleTarget)) return;
  glCaps.glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
  glCopyTexImage2D(image.target, 0, format, 0, 0, size.x, size.y, 0);
  // Leaves the window's buffer bound, so drawing further into the framebuffer needs makeCurrent
  // again.
  glCaps.glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
}

void RenderTarget::makeCurrent() {
  if (!hasFramebuffer()) return;
  glCaps.glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
  glViewport(0, 0, size.x, size.y);
}

void RenderTarget::destroy() {
  if (framebuffer != 0) glCaps.glDeleteFramebuffersEXT(1, &framebuffer);
  if (colorBuffer != 0) glCaps.glDeleteRenderbuffersEXT(1, &colorBuffer);
  if (depthBuffer != 0) glCaps.glDeleteRenderbuffersEXT(1, &depthBuffer);
  framebuffer = colorBuffer = depthBuffer = 0;
}

}  // namespace karvossa
