/*
 * Creates OpenGL textures and keeps the recorded name, size, target and flags in step with them.
 * Surface uploads drop the old texture, let the surface helpers make a new name and then adopt it,
 * which also sets the sampling. Rectangles and the cube map go through create() and define their
 * images directly. A GL context has to be current for all of this.
 */
#include "render/texture.h"

#include <GL/glext.h>
#include <SDL/SDL.h>

#include <algorithm>
#include <vector>

#include "core/exception.h"
#include "core/log.h"
#include "core/settings.h"
#include "render/gl_caps.h"
#include "render/surface.h"
#include "render/texel_generators.h"

namespace karvossa {

Texture::~Texture() { release(); }

void Texture::release() {
  if (name != 0) glDeleteTextures(1, &name);
  name = 0;
  width = 0;
  height = 0;
  target = 0;
  flags = 0;
}

void Texture::create(GLenum target_, int32_t width_, int32_t height_, uint32_t flags_) {
  release();
  target = target_;
  width = width_;
  height = height_;
  flags = flags_;
  glGenTextures(1, &name);
  glBindTexture(target, name);
}

namespace {

// Stores what a successful 2D upload gives; an upload without a name leaves the
// texture empty.
void adoptUpload(Texture& texture, GLuint name, const SDL_Surface* size, uint32_t flags) {
  if (name == 0) return;
  texture.name = name;
  // The recorded size is the picture's own, even where uploadTexture resampled the stored image to
  // powers of two.
  texture.width = size->w;
  texture.height = size->h;
  texture.target = GL_TEXTURE_2D;
  texture.flags = flags;
  texture.applySampling();
}

}  // namespace

void Texture::upload(SDL_Surface* surface, GLint format, uint32_t flags_) {
  release();
  // The old texture is gone before the helper runs, so an exception from it leaves this one empty.
  adoptUpload(*this, createTextureFromSurface(surface, format, (flags_ & NoMipmaps) == 0), surface, flags_);
}

void Texture::uploadWithAlpha(SDL_Surface* colour, SDL_Surface* alpha, GLint format, uint32_t flags_) {
  release();
  adoptUpload(*this, createTextureWithAlpha(colour, alpha, format, (flags_ & NoMipmaps) == 0), colour, flags_);
}

void Texture::buildNormalMap(SDL_Surface* heightSurface, float scale) {
  // release() below zeroes the flags, so they are saved here for the new texture.
  const uint32_t keptFlags = flags;
  // Reuse may hand back the caller's own surface with one more reference; OwnedSurface drops just
  // that reference.
  OwnedSurface rgb(convertSurface(heightSurface, 24, 0xff, 0xff00, 0xff0000, 0, true));
  SDL_Surface* source = rgb.get();
  const int32_t w = source->w;
  const int32_t h = source->h;
  std::vector<int32_t> heights(static_cast<size_t>(w) * h);
  SDL_LockSurface(source);
  for (int32_t i = 0; i < h; ++i) {
    // Rows are stepped by pitch because they may be padded: 5 pixels take 15 bytes but fill 16.
    const auto* row = static_cast<const uint8_t*>(source->pixels) + static_cast<size_t>(i) * source->pitch;
    for (int32_t j = 0; j < w; ++j)
      heights[static_cast<size_t>(i) * w + j] = row[3 * j] + row[3 * j + 1] + row[3 * j + 2];
  }
  SDL_UnlockSurface(source);
  const std::vector<uint8_t> texels = normalMapTexels(heights, w, h, scale);
  // The normals get a surface of their own, because source may be the caller's height picture.
  OwnedSurface normals(SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xff, 0xff00, 0xff0000, 0));
  if (normals.get() == nullptr) throw SDLException("Failed to create SDL surface copy");
  SDL_Surface* out = normals.get();
  SDL_LockSurface(out);
  for (int32_t i = 0; i < h; ++i) {
    std::copy_n(&texels[static_cast<size_t>(i) * w * 3], static_cast<size_t>(w) * 3,
                static_cast<uint8_t*>(out->pixels) + static_cast<size_t>(i) * out->pitch);
  }
  SDL_UnlockSurface(out);
  // Released only now, so that a failed conversion or allocation above keeps the old texture.
  release();
  adoptUpload(*this, createTextureFromSurface(out, 0, (keptFlags & NoMipmaps) == 0), out, keptFlags);
}

void Texture::createRectangle(int32_t width_, int32_t height_, GLint internalFormat, uint32_t flags_) {
  if (width_ > glCaps.maxRectangleSize || height_ > glCaps.maxRectangleSize) {
    release();
    log.error() << "Texture rectangle (" << width_ << ", " << height_ << ") exceeds maximum" << std::endl;
  }
  // NoTrilinear means nothing without mipmaps and is dropped: flags 9 (NoTrilinear and
  // NoAnisotropy) are stored as 14.
  create(RectangleTarget, width_, height_, (flags_ & ~NoTrilinear) | NoMipmaps | ClampToEdge);
  // One byte per texel, with rows rounded up to the default unpack alignment of 4: a width of 5
  // takes 8 bytes a row. The vector starts zeroed, so the image does too.
  std::vector<uint8_t> scratch(static_cast<size_t>((width_ + 3) & ~3) * height_);
  glTexImage2D(RectangleTarget, 0, internalFormat, width_, height_, 0, GL_RED, GL_UNSIGNED_BYTE, scratch.data());
  applySampling();
}

void Texture::buildNormalizationCubeMap(int32_t size) {
  // The recorded width and height stay 0 for the cube map; the face size is not kept.
  create(GL_TEXTURE_CUBE_MAP, 0, 0, 0);
  for (int32_t face = 0; face < 6; ++face) {
    const std::vector<uint8_t> texels = normalizationCubeFaceTexels(face, size);
    // The face rows are unpadded, so at size 2 a row is 6 bytes, which an alignment of 4 would
    // read as 8. The alignment goes back to 4 because other uploads rely on it.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA8, size, size, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 texels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  }
  const GLenum error = glGetError();
  if (error != GL_NO_ERROR) {
    log.error() << "Failed to create normalized cube map: " << static_cast<unsigned>(error) << std::endl;
    return;
  }
  // Set here rather than by applySampling(), which with flags 0 would pick a mipmap filter; the
  // faces have only level 0, and the cube map would then be incomplete.
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
}

void Texture::applySampling() const {
  glBindTexture(target, name);
  if (flags & ClampToEdge) {
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
  }
  GLint minFilter = GL_LINEAR;
  if ((flags & NoMipmaps) == 0) {
    // The trilinear setting applies only where the texture has not opted out with NoTrilinear.
    minFilter = (flags & NoTrilinear) == 0 && settings.trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
  }
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minFilter);
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // The extension accepts no value below 1, so a smaller setting leaves the texture's anisotropy
  // untouched.
  if (glCaps.hasAnisotropicFilter && settings.anisotropy >= 1.0f && (flags & NoAnisotropy) == 0) {
    glTexParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, settings.anisotropy);
  }
}

}  // namespace karvossa
