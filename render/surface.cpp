#include "render/surface.h"

#include <GL/glu.h>

#include <algorithm>
#include <vector>

#include "core/exception.h"
#include "core/log.h"
#include "render/gl_caps.h"

namespace karvossa {

namespace {

// Locks a surface for pixel access while in scope, when SDL says it must be locked.
class SurfaceLock {
 public:
  // A null surface locks nothing.
  explicit SurfaceLock(SDL_Surface* surface) : surface_(surface && SDL_MUSTLOCK(surface) ? surface : nullptr) {
    if (surface_) SDL_LockSurface(surface_);
  }
  ~SurfaceLock() {
    if (surface_) SDL_UnlockSurface(surface_);
  }
  SurfaceLock(const SurfaceLock&) = delete;
  SurfaceLock& operator=(const SurfaceLock&) = delete;

 private:
  SDL_Surface* surface_;
};

SDL_Surface* createSurface(int width, int height, bool withAlpha) {
  SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, withAlpha ? 32 : 24, kRedMask, kGreenMask,
                                              kBlueMask, withAlpha ? kAlphaMask : 0);
  if (!surface) throw SDLException("Failed to create SDL surface copy");
  return surface;
}

bool isAlphaOnly(GLint format) {
  return format == GL_ALPHA || format == GL_ALPHA4 || format == GL_ALPHA8 || format == GL_ALPHA12 ||
         format == GL_ALPHA16;
}

int nextPowerOfTwo(int n) {
  int p = 1;
  while (p < n) p *= 2;
  return p;
}

void interpolateLine(const uint8_t* source, int sourceCount, size_t sourceStride, uint8_t* dest, int destCount,
                     size_t destStride, size_t itemBytes) {
  const int a = 2 * sourceCount;
  const int b = 2 * destCount;
  int l = (a - b) >> 1;
  int current = 0;
  int previous = 0;
  for (int j = 0; j < destCount; ++j) {
    int t = l + b;
    if (l >= 0) {
      previous = current;
      l -= b;
      t -= b;
      if (current + 1 < sourceCount) ++current;
    }
    const uint8_t* cur = source + current * sourceStride;
    const uint8_t* prev = source + previous * sourceStride;
    uint8_t* out = dest + j * destStride;
    for (size_t k = 0; k < itemBytes; ++k) out[k] = static_cast<uint8_t>((t * cur[k] - l * prev[k]) / b);
    l += a;
  }
}

void boxFilterLine(const uint8_t* source, int sourceCount, size_t sourceStride, uint8_t* dest, int destCount,
                   size_t destStride, size_t itemBytes) {
  const int64_t a = 2 * static_cast<int64_t>(sourceCount);
  const int64_t b = 2 * static_cast<int64_t>(destCount);
  int64_t d = -a;
  int64_t weight = 0;
  std::vector<int64_t> sums(itemBytes, 0);
  int written = 0;
  for (int i = 0; i < sourceCount && written < destCount; ++i) {
    const uint8_t* pixel = source + i * sourceStride;
    const int64_t h = d + b;
    if (h < 0) {
      for (size_t k = 0; k < itemBytes; ++k) sums[k] += a * pixel[k];
      weight += a;
      d = h;
      continue;
    }
    uint8_t* out = dest + written * destStride;
    for (size_t k = 0; k < itemBytes; ++k) {
      out[k] = static_cast<uint8_t>((sums[k] + pixel[k] * (a - h)) / (weight + a - h));
      sums[k] = h * pixel[k];
    }
    weight = h;
    d = h - a;
    ++written;
  }
}

// The largest of 4, 2 and 1 that divides a row pitch, for the unpack alignment.
GLint rowAlignment(int pitch) { return pitch % 4 == 0 ? 4 : pitch % 2 == 0 ? 2 : 1; }

}  // namespace

OwnedSurface::~OwnedSurface() {
  if (surface_) SDL_FreeSurface(surface_);
}

SDL_Surface* OwnedSurface::release() {
  SDL_Surface* surface = surface_;
  surface_ = nullptr;
  return surface;
}

SDL_Surface* convertSurface(SDL_Surface* surface, int bitsPerPixel, Uint32 red, Uint32 green, Uint32 blue, Uint32 alpha,
                            bool reuse) {
  const SDL_PixelFormat* format = surface->format;
  if (reuse && format->BitsPerPixel == bitsPerPixel && format->Rmask == red && format->Gmask == green &&
      format->Bmask == blue && format->Amask == alpha) {
    ++surface->refcount;
    return surface;
  }
  SDL_Surface* copy =
      SDL_CreateRGBSurface(SDL_SWSURFACE, surface->w, surface->h, bitsPerPixel, red, green, blue, alpha);
  if (!copy) throw SDLException("Failed to create SDL surface copy");
  // Per-surface blending would blend the alpha values instead of copying them.
  const Uint32 alphaFlags = surface->flags & (SDL_SRCALPHA | SDL_RLEACCELOK);
  const Uint8 surfaceAlpha = surface->format->alpha;
  const bool blending = (surface->flags & SDL_SRCALPHA) != 0;
  if (blending) SDL_SetAlpha(surface, 0, 0);
  SDL_BlitSurface(surface, nullptr, copy, nullptr);
  if (blending) SDL_SetAlpha(surface, alphaFlags, surfaceAlpha);
  return copy;
}

void resampleLine(const uint8_t* source, int sourceCount, size_t sourceStride, uint8_t* dest, int destCount,
                  size_t destStride, size_t itemBytes) {
  if (sourceCount <= 0 || destCount <= 0) return;
  if (sourceCount < destCount) {
    interpolateLine(source, sourceCount, sourceStride, dest, destCount, destStride, itemBytes);
  } else {
    boxFilterLine(source, sourceCount, sourceStride, dest, destCount, destStride, itemBytes);
  }
}

SDL_Surface* resampleSurface(SDL_Surface* surface, int width, int height, bool reuseWhenSizeFits) {
  const bool withAlpha = surface->format->Amask != 0;
  OwnedSurface conv(
      convertSurface(surface, withAlpha ? 32 : 24, kRedMask, kGreenMask, kBlueMask, withAlpha ? kAlphaMask : 0, true));
  if (reuseWhenSizeFits && conv->w == width && conv->h == height) return conv.release();

  OwnedSurface dest(createSurface(width, height, withAlpha));
  const size_t channels = withAlpha ? 4 : 3;
  const size_t rowBytes = width * channels;
  const int sourceHeight = conv->h;
  std::vector<uint8_t> rows(rowBytes * sourceHeight);
  {
    SurfaceLock sourceLock(conv.get());
    SurfaceLock destLock(dest.get());
    const auto* pixels = static_cast<const uint8_t*>(conv->pixels);
    for (int y = 0; y < sourceHeight; ++y) {
      resampleLine(pixels + y * conv->pitch, conv->w, channels, rows.data() + y * rowBytes, width, channels, channels);
    }
    resampleLine(rows.data(), sourceHeight, rowBytes, static_cast<uint8_t*>(dest->pixels), height, dest->pitch,
                 rowBytes);
  }
  return dest.release();
}

GLuint uploadTexture(SDL_Surface* surface, GLint internalFormat, GLenum pixelFormat, GLenum pixelType, bool mipmapped) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, rowAlignment(surface->pitch));
  if (mipmapped) {
    SurfaceLock lock(surface);
    gluBuild2DMipmaps(GL_TEXTURE_2D, internalFormat, surface->w, surface->h, pixelFormat, pixelType, surface->pixels);
  } else {
    int width = nextPowerOfTwo(surface->w);
    int height = nextPowerOfTwo(surface->h);
    if (glCaps.maxTextureSize > 0) {
      width = std::min(width, glCaps.maxTextureSize);
      height = std::min(height, glCaps.maxTextureSize);
    }
    OwnedSurface sized(resampleSurface(surface, width, height, true));
    // The resampled copy has rows of its own padding, whatever the source's were.
    glPixelStorei(GL_UNPACK_ALIGNMENT, rowAlignment(sized->pitch));
    SurfaceLock lock(sized.get());
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, pixelFormat, pixelType, sized->pixels);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glGetError();
  return name;
}

GLuint createTextureFromSurface(SDL_Surface* surface, GLint internalFormat, bool mipmapped) {
  if (!surface) throw Exception("Attempted to create OpenGL texture from NULL surface.");
  const bool sourceAlpha = surface->format->Amask != 0;
  bool alphaFromBrightness = false;
  bool withAlpha = sourceAlpha;
  if (isAlphaOnly(internalFormat)) {
    withAlpha = true;
    alphaFromBrightness = !sourceAlpha;
  }
  const GLenum pixelFormat = withAlpha ? GL_RGBA : GL_RGB;
  if (internalFormat == 0) internalFormat = pixelFormat;
  if (internalFormat == GL_ALPHA) internalFormat = GL_ALPHA8;
  if (internalFormat == GL_RGB) internalFormat = GL_RGB8;
  if (internalFormat == GL_RGBA) internalFormat = GL_RGBA8;

  OwnedSurface conv(convertSurface(surface, withAlpha ? 32 : 24, kRedMask, kGreenMask, kBlueMask,
                                   withAlpha ? kAlphaMask : 0, !alphaFromBrightness));
  if (alphaFromBrightness) alphaFromRgbAverage(conv.get(), conv.get());
  return uploadTexture(conv.get(), internalFormat, pixelFormat, GL_UNSIGNED_BYTE, mipmapped);
}

GLuint createTextureWithAlpha(SDL_Surface* colour, SDL_Surface* alphaSurface, GLint internalFormat, bool mipmapped) {
  OwnedSurface q(convertSurface(colour, 32, kRedMask, kGreenMask, kBlueMask, kAlphaMask, false));
  if (alphaSurface && alphaSurface->w == colour->w && alphaSurface->h == colour->h) {
    OwnedSurface r(convertSurface(alphaSurface, 32, kRedMask, kGreenMask, kBlueMask, 0, true));
    alphaFromRgbAverage(r.get(), q.get());
    return uploadTexture(q.get(), internalFormat == 0 ? GL_RGBA : internalFormat, GL_RGBA, GL_UNSIGNED_BYTE, mipmapped);
  }
  log.warning() << "Alpha picture does not match the size of its colour picture; the texture has no alpha."
                << std::endl;
  return createTextureFromSurface(colour, GL_RGB, true);
}

void alphaFromRgbAverage(SDL_Surface* source, SDL_Surface* dest) {
  SurfaceLock sourceLock(source);
  SurfaceLock destLock(source == dest ? nullptr : dest);
  const int sourceBytes = source->format->BytesPerPixel;
  for (int y = 0; y < source->h; ++y) {
    const auto* in = static_cast<const uint8_t*>(source->pixels) + y * source->pitch;
    auto* out = static_cast<uint8_t*>(dest->pixels) + y * dest->pitch;
    for (int x = 0; x < source->w; ++x) {
      const uint8_t* pixel = in + x * sourceBytes;
      out[4 * x + 3] = static_cast<uint8_t>((pixel[0] + pixel[1] + pixel[2]) / 3);
    }
  }
}

void flipSurfaceVertically(SDL_Surface* surface) {
  SurfaceLock lock(surface);
  auto* pixels = static_cast<uint8_t*>(surface->pixels);
  const size_t pitch = surface->pitch;
  std::vector<uint8_t> scratch(pitch);
  for (int top = 0, bottom = surface->h - 1; top < bottom; ++top, --bottom) {
    uint8_t* a = pixels + top * pitch;
    uint8_t* b = pixels + bottom * pitch;
    std::copy_n(a, pitch, scratch.data());
    std::copy_n(b, pitch, a);
    std::copy_n(scratch.data(), pitch, b);
  }
}

}  // namespace karvossa
