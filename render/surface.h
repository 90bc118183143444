// SDL surfaces in the program's two working layouts, resampled to the sizes OpenGL accepts and uploaded as
// textures. RGB is 24 bits (bytes R, G, B), RGBA 32 bits (bytes R, G, B, A); rows are padded as SDL pads
// them. Every function returning a surface hands the caller one reference to free.
#pragma once

#include <GL/gl.h>
#include <SDL.h>

#include <cstddef>
#include <cstdint>

namespace karvossa {

inline constexpr Uint32 kRedMask = 0xff;
inline constexpr Uint32 kGreenMask = 0xff00;
inline constexpr Uint32 kBlueMask = 0xff0000;
inline constexpr Uint32 kAlphaMask = 0xff000000;

// Frees one surface reference when it goes out of scope, exceptions included.
class OwnedSurface {
 public:
  explicit OwnedSurface(SDL_Surface* surface = nullptr) : surface_(surface) {}
  ~OwnedSurface();
  OwnedSurface(const OwnedSurface&) = delete;
  OwnedSurface& operator=(const OwnedSurface&) = delete;

  SDL_Surface* get() const { return surface_; }
  SDL_Surface* operator->() const { return surface_; }
  // Gives up ownership without freeing.
  SDL_Surface* release();

 private:
  SDL_Surface* surface_;
};

// A copy in the given layout; with reuse and a matching layout, the surface itself with one more reference.
// Throws SDLException "Failed to create SDL surface copy".
SDL_Surface* convertSurface(SDL_Surface* surface, int bitsPerPixel, Uint32 red, Uint32 green, Uint32 blue, Uint32 alpha,
                            bool reuse);

// The picture at width x height, RGBA when the source has an alpha mask, else RGB: linear interpolation to
// enlarge, a box filter to shrink, separably and in integer arithmetic. With reuseWhenSizeFits and the size
// already right, the converted surface itself. Throws SDLException when the destination cannot be created.
SDL_Surface* resampleSurface(SDL_Surface* surface, int width, int height, bool reuseWhenSizeFits);

// One line of items (pixels, or whole rows for the vertical pass) of itemBytes bytes each, resampled from
// sourceCount to destCount items; strides are in bytes between item starts.
void resampleLine(const uint8_t* source, int sourceCount, size_t sourceStride, uint8_t* dest, int destCount,
                  size_t destStride, size_t itemBytes);

// A new 2D texture from a surface already in a working layout. Without mipmaps the picture is resampled to
// powers of two (at most the largest texture size).
GLuint uploadTexture(SDL_Surface* surface, GLint internalFormat, GLenum pixelFormat, GLenum pixelType, bool mipmapped);

// Throws Exception "Attempted to create OpenGL texture from NULL surface." for a null surface. An alpha-only
// internal format over a picture without alpha takes its alpha from the brightness.
GLuint createTextureFromSurface(SDL_Surface* surface, GLint internalFormat, bool mipmapped);

// A texture whose alpha is the brightness of alphaSurface. When the two sizes differ the result is a plain,
// always mipmapped RGB texture of the colour picture (a warning is logged).
GLuint createTextureWithAlpha(SDL_Surface* colour, SDL_Surface* alphaSurface, GLint internalFormat, bool mipmapped);

// Writes (R + G + B) / 3 of each source pixel into the alpha byte of the destination pixel. The destination
// has 4 bytes per pixel and is at least as large as the source; both may be the same surface.
void alphaFromRgbAverage(SDL_Surface* source, SDL_Surface* dest);

// Swaps the rows top for bottom in place.
void flipSurfaceVertically(SDL_Surface* surface);

}  // namespace karvossa
