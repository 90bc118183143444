/*
 * Cuts a picture into overlapping rectangle textures and records a display list that draws them as
 * one image. load() decodes a named picture and passes it to build(), which plans the tiles,
 * uploads each from the same pixel buffer and compiles the quads in picture coordinates. draw()
 * then only maps those coordinates onto the wanted rectangle and replays the list. The list refers
 * to the tile textures by name, so the two are replaced and deleted together.
 */
#include "render/tiled_image.h"

#include <algorithm>
#include <string>

#include "core/log.h"
#include "core/resource_file.h"
#include "render/gl_caps.h"
#include "render/picture_file.h"
#include "render/surface.h"
#include "render/texture.h"

namespace karvossa {

namespace {

// Origins step by tileSize - 1; the last tile of a row or column reaches the picture's edge.
struct TileSpan {
  // Origin and size select the texels to upload; start and end bound the quad in picture
  // coordinates.
  int origin, size;
  float start, end;
};

// Neighbours meet at the centre of the texel they share. Length 10 with tiles of 4 gives origins
// 0, 3 and 6, each of size 4, and quads 0 to 3.5, 3.5 to 6.5 and 6.5 to 10. The tile size must be
// at least 2, or the origin would never advance.
std::vector<TileSpan> planSpans(int length, int tileSize) {
  std::vector<TileSpan> spans;
  float edge = 0;
  int origin = 0;
  while (origin + tileSize < length) {
    const float end = static_cast<float>(origin + tileSize) - 0.5f;
    spans.push_back({origin, tileSize, edge, end});
    edge = end;
    origin += tileSize - 1;
  }
  spans.push_back({origin, length - origin, edge, static_cast<float>(length)});
  return spans;
}

}  // namespace

std::vector<ImageTile> planImageTiles(int width, int height, int tileSize) {
  std::vector<ImageTile> tiles;
  // This also covers a largest rectangle size of 0, as reported when rectangles are not available.
  if (width <= 0 || height <= 0 || tileSize < 2) return tiles;
  const std::vector<TileSpan> columns = planSpans(width, tileSize);
  for (const TileSpan& row : planSpans(height, tileSize)) {
    for (const TileSpan& column : columns) {
      tiles.push_back({column.origin, row.origin, column.size, row.size, column.start, row.start, column.end, row.end});
    }
  }
  return tiles;
}

TiledImage::~TiledImage() { release(); }

void TiledImage::load(std::string_view name) {
  ResourceFile file;
  if (!file.open(name)) {
    log.error() << "Could not open \"" << name << "\"" << std::endl;
    return;
  }
  OwnedSurface picture(decodeNamedPicture(file.handle(), name));
  if (!picture.get()) {
    release();
    return;
  }
  build(picture.get());
}

void TiledImage::build(SDL_Surface* surface) {
  release();
  const bool hasAlpha = surface->format->Amask != 0;
  // Reuse avoids a copy when the layout already matches; the extra reference goes when converted
  // leaves scope.
  OwnedSurface converted(hasAlpha ? convertSurface(surface, 32, kRedMask, kGreenMask, kBlueMask, kAlphaMask, true)
                                  : convertSurface(surface, 24, kRedMask, kGreenMask, kBlueMask, 0, true));
  SDL_Surface* pixels = converted.get();
  const GLenum format = hasAlpha ? GL_RGBA : GL_RGB;
  const std::vector<ImageTile> plan = planImageTiles(pixels->w, pixels->h, glCaps.maxRectangleSize);
  if (plan.empty()) return;
  // The pixels stay locked until the last tile is uploaded, since glTexImage2D reads them
  // directly.
  if (SDL_MUSTLOCK(pixels)) SDL_LockSurface(pixels);
  // SDL pads rows to four bytes, as OpenGL's default unpack alignment expects.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // With the row length set to the whole picture, each tile is read in place: the skip values
  // below move the start to its origin, and no tile needs a buffer of its own.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, pixels->w);
  tiles_.resize(plan.size());
  glGenTextures(static_cast<GLsizei>(tiles_.size()), tiles_.data());
  for (size_t i = 0; i < plan.size(); ++i) {
    const ImageTile& tile = plan[i];
    glBindTexture(Texture::RectangleTarget, tiles_[i]);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, tile.originX);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, tile.originY);
    glTexImage2D(Texture::RectangleTarget, 0, static_cast<GLint>(format), tile.width, tile.height, 0, format,
                 GL_UNSIGNED_BYTE, pixels->pixels);
    // Each tile has a single level, so the filter must not ask for mipmaps; rectangle textures do
    // not allow repeat wrapping either.
    glTexParameteri(Texture::RectangleTarget, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(Texture::RectangleTarget, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(Texture::RectangleTarget, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(Texture::RectangleTarget, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  // Unpack state belongs to the context, so values left here would shift the source of later
  // uploads.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  if (SDL_MUSTLOCK(pixels)) SDL_UnlockSurface(pixels);

  displayList_ = glGenLists(1);
  glNewList(displayList_, GL_COMPILE);
  glPushMatrix();
  glEnable(Texture::RectangleTarget);
  for (size_t i = 0; i < plan.size(); ++i) {
    const ImageTile& tile = plan[i];
    // Rectangle textures take coordinates in texels, not 0 to 1. A tile with origin 3 and quad 3.5
    // to 6.5 runs from u 0.5 to 3.5, so both sides of a seam sample the centre of the same texel.
    const float u0 = tile.left - static_cast<float>(tile.originX);
    const float u1 = tile.right - static_cast<float>(tile.originX);
    const float v0 = tile.top - static_cast<float>(tile.originY);
    const float v1 = tile.bottom - static_cast<float>(tile.originY);
    glBindTexture(Texture::RectangleTarget, tiles_[i]);
    glBegin(GL_QUADS);
    glTexCoord2f(u0, v0);
    glVertex2f(tile.left, tile.top);
    glTexCoord2f(u1, v0);
    glVertex2f(tile.right, tile.top);
    glTexCoord2f(u1, v1);
    glVertex2f(tile.right, tile.bottom);
    glTexCoord2f(u0, v1);
    glVertex2f(tile.left, tile.bottom);
    glEnd();
  }
  glDisable(Texture::RectangleTarget);
  glPopMatrix();
  glEndList();
  // Kept for draw(), which divides by it to undo the picture coordinates of the list.
  imageSize_ = Vector2i(pixels->w, pixels->h);
}

// Needs the context that made the names; forget() then clears them, so a second call deletes
// nothing.
void TiledImage::release() {
  if (!tiles_.empty()) glDeleteTextures(static_cast<GLsizei>(tiles_.size()), tiles_.data());
  if (displayList_ != 0) glDeleteLists(displayList_, 1);
  forget();
}

void TiledImage::forget() {
  tiles_.clear();
  displayList_ = 0;
  imageSize_ = Vector2i(0, 0);
}

void TiledImage::draw(float x0, float y0, float x1, float y1) const {
  // An empty picture draws nothing, and the divisions below never see a zero size.
  if (displayList_ == 0 || imageSize_.x == 0 || imageSize_.y == 0) return;
  glPushMatrix();
  // GL applies the scale to the vertices first and the translation second: a picture 200 wide
  // drawn from x 100 to 500 is scaled by 2, and its right edge lands at 400 + 100.
  glTranslatef(x0, y0, 0);
  glScalef((x1 - x0) / static_cast<float>(imageSize_.x), (y1 - y0) / static_cast<float>(imageSize_.y), 1);
  glCallList(displayList_);
  glPopMatrix();
}

}  // namespace karvossa
