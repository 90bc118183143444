// A float RGB canvas for the painted pictures (the cell, the infirmary, the mission and story scenes): shapes
// are laid over each other with soft anti-aliased edges, light is added, and a finishing pass gives every
// picture the same dim, grainy, vignetted look. Shapes are evaluated only inside their bounding boxes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/vector.h"
#include "tools/datakit/formats/png_writer.h"

namespace karvossa {

// Colour of a pixel of a shape, from the pixel's centre.
using ShadeFunction = std::function<Vector3(Vector2)>;

class PaintedScene {
 public:
  PaintedScene(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  Vector3& at(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  const Vector3& at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

  // Replaces every pixel by shade(centre).
  void paintAll(const ShadeFunction& shade);
  // Lays a polygon over the scene, coloured by shade, at `opacity`.
  void polygon(const std::vector<Vector2>& corners, const ShadeFunction& shade, float opacity = 1);
  void polygon(const std::vector<Vector2>& corners, Vector3 colour, float opacity = 1);
  // An ellipse with radii (rx, ry), the same way.
  void ellipse(Vector2 centre, Vector2 radii, const ShadeFunction& shade, float opacity = 1);
  void ellipse(Vector2 centre, Vector2 radii, Vector3 colour, float opacity = 1);
  // A stroke of the given width with round ends.
  void line(Vector2 a, Vector2 b, float width, Vector3 colour, float opacity = 1);
  // Light added on top: a soft round glow falling off as a Gaussian of the given radius.
  void glow(Vector2 centre, float radius, Vector3 colour);
  // Light added along a segment, falling off with the distance from it.
  void glowLine(Vector2 a, Vector2 b, float radius, Vector3 colour);
  // Stars of varied brightness and a faint tint where mask (pixel centre) is above 0; mask null means everywhere.
  void stars(uint32_t seed, int count, float brightness, const std::function<float(Vector2)>& mask = nullptr);
  // Light bleeding from what is brighter than `threshold`, spread over about `radius` pixels.
  void bloom(float threshold, int radius, float strength);
  // The common finish: darkened corners, a little film grain, gentle tone mapping. Every picture ends with it.
  void finish(uint32_t seed, float vignette = 0.55f);

  Picture picture() const;
  // Bloom, finish and picture in one: how every painted scene ends.
  Picture develop(float bloomThreshold, int bloomRadius, float bloomStrength, uint32_t seed, float vignette = 0.55f);

 private:
  // Calls paint(x, y, centre) for every pixel of the box, clipped to the canvas.
  void forBox(Vector2 low, Vector2 high, const std::function<void(int, int, Vector2)>& paint);
  void blend(int x, int y, Vector3 colour, float alpha);

  int width_;
  int height_;
  std::vector<Vector3> pixels_;
};

// A ship seen from the side: a hull outline facing +x, scaled and placed, for the space scenes.
std::vector<Vector2> placeShape(const std::vector<Vector2>& shape, Vector2 position, float scale,
                                bool mirrored = false);

}  // namespace karvossa
