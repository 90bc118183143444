// A picture shown whole on the screen (title, rating star, menu and slide pictures), cut into rectangle
// texture tiles no larger than the driver allows. Neighbouring tiles share one row or column of texels so the
// filtered picture has no seams; one display list draws every tile in picture coordinates. The picture owns
// its textures and its list.
#pragma once

#include <GL/gl.h>
#include <SDL.h>

#include <string_view>
#include <vector>

#include "base/vector.h"

namespace karvossa {

// One tile: where its texels start in the picture, their size, and the picture-space span of its quad.
struct ImageTile {
  int originX = 0, originY = 0;
  int width = 0, height = 0;
  float left = 0, top = 0, right = 0, bottom = 0;
};

// The tiles of a width x height picture for tiles of at most tileSize texels, row by row, left to right.
std::vector<ImageTile> planImageTiles(int width, int height, int tileSize);

class TiledImage {
 public:
  TiledImage() = default;
  ~TiledImage();
  TiledImage(const TiledImage&) = delete;
  TiledImage& operator=(const TiledImage&) = delete;

  // Reads the picture through the search roots. A missing file logs an error line and keeps what the picture
  // held; one that does not decode leaves the picture empty.
  void load(std::string_view name);
  // Replaces the picture by the tiles of the surface (which stays the caller's).
  void build(SDL_Surface* surface);
  void release();
  // Empties the picture without deleting its names, which belonged to a context that is gone.
  void forget();
  // Draws the picture stretched over the rectangle; colour, blending and depth are the caller's.
  void draw(float x0, float y0, float x1, float y1) const;

  bool empty() const { return displayList_ == 0; }
  Vector2i size() const { return imageSize_; }
  const std::vector<GLuint>& tiles() const { return tiles_; }

 private:
  std::vector<GLuint> tiles_;
  GLuint displayList_ = 0;
  Vector2i imageSize_{0, 0};
};

}  // namespace karvossa
