// One OpenGL texture object: its name, the size of the picture it was built from, its target and the
// behaviour flags. A Texture owns its GL name: release() and the destructor delete it. Built from SDL
// surfaces (plain, with a separate alpha picture, or as a normal map of a height picture), as an empty
// render-target rectangle, or as the normalisation cube map of the bump-mapping paths. Upload failures
// leave the texture empty (name 0); nothing here throws except the surface helpers it calls.
#pragma once

#include <GL/gl.h>

#include <cstdint>

struct SDL_Surface;

namespace karvossa {

class Texture {
 public:
  // Flag bits.
  static constexpr uint32_t NoTrilinear = 1;
  static constexpr uint32_t NoMipmaps = 2;
  static constexpr uint32_t ClampToEdge = 4;
  // For images sampled about one texel per pixel (the glow levels): the anisotropy setting is not applied.
  static constexpr uint32_t NoAnisotropy = 8;

  static constexpr GLenum RectangleTarget = 0x84F5;

  Texture() = default;
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Deletes the GL texture (if any) and zeroes every field, the flags included.
  void release();
  // Releases, stores target, size and flags, generates a name and binds it; the caller defines the image.
  void create(GLenum target, int32_t width, int32_t height, uint32_t flags);
  // A 2D texture from a surface (which stays the caller's). Format 0 takes the surface's own layout.
  void upload(SDL_Surface* surface, GLint format, uint32_t flags);
  // The colour picture with the RGB average of the alpha picture as its alpha (RGB only when sizes differ).
  void uploadWithAlpha(SDL_Surface* colour, SDL_Surface* alpha, GLint format, uint32_t flags);
  // A tangent-space normal map of the brightness of a height picture, with the texture's current flags.
  void buildNormalMap(SDL_Surface* height, float scale);
  // An empty rectangle texture for render targets (always unmipmapped and clamped).
  void createRectangle(int32_t width, int32_t height, GLint internalFormat, uint32_t flags);
  // The cube map whose texels hold the unit vector through their centre, packed into RGB.
  void buildNormalizationCubeMap(int32_t size);
  // Binds the texture and sets filtering, wrapping and anisotropy from the flags and the settings.
  void applySampling() const;

  GLuint name = 0;
  int32_t width = 0;
  int32_t height = 0;
  GLenum target = 0;
  uint32_t flags = 0;
};

}  // namespace karvossa
