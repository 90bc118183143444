// Anti-aliased vector shapes for the interface pictures: signed distances in pixels turned into coverage,
// painted onto a float canvas of premultiplied colour and written out straight or premultiplied.
#pragma once

#include <vector>

#include "base/vector.h"
#include "tools/datakit/formats/png_writer.h"

namespace karvossa {

// About one pixel of soft edge: 1 well inside (distance below -0.5), 0 well outside.
float coverage(float signedDistance);
float segmentDistance(Vector2 p, Vector2 a, Vector2 b);
// Negative inside the polygon (any simple polygon, either winding).
float polygonDistance(const std::vector<Vector2>& polygon, Vector2 p);

class Canvas {
 public:
  Canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  // Paints `colour` at `alpha` over what is there.
  void paint(int x, int y, Vector3 colour, float alpha);
  // Calls shade(centre of the pixel) for every pixel; it returns the alpha to paint `colour` with.
  template <class Shade>
  void fill(Vector3 colour, Shade shade) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        paint(x, y, colour, shade(Vector2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)));
  }

  // RGBA with straight colour, or with colour multiplied by alpha.
  Picture straight() const;
  Picture premultiplied() const;
  // RGBA whose colour channels repeat alpha: white shapes on black for pictures read as alpha only.
  Picture alphaAsGrey() const;
  // RGB over black.
  Picture opaque() const;

 private:
  Picture write(int channels, bool premultiply, bool greyFromAlpha) const;

  int width_;
  int height_;
  std::vector<Vector4> pixels_;  // premultiplied colour and alpha
};

}  // namespace karvossa
