// The World's draw lists for one frame: opaque drawables in insertion order and transparent ones with their
// depth along the view direction. Filled by the objects' collect operations after setView, drawn once for the
// glow image and once for the scene. The list owns nothing: its pointers are valid for the frame they were
// added in, and setView forgets them (keeping the storage).
#pragma once

#include <vector>

#include "base/vector.h"
#include "render/view.h"

namespace karvossa {

class Drawable;
struct DrawContext;

class EffectList {
 public:
  struct TransparentEntry {
    float depth = 0;  // signed distance from the eye along the view direction
    Drawable* drawable = nullptr;
  };

  // Starts a frame seen from the view (the camera's) with a view cone of the given half angle (strictly between
  // 0 and a right angle).
  void setView(const View& view, float coneHalfAngle);
  // True when the sphere touches the view cone.
  bool isSphereVisible(Vector3 centre, float radius) const;
  void addOpaque(Drawable* drawable);
  void addTransparent(Drawable* drawable, Vector3 position);
  void sortTransparent();
  void drawOpaqueGlow(const DrawContext& context);
  void drawTransparentGlow(const DrawContext& context);
  void drawOpaque(const DrawContext& context);
  void drawTransparent(const DrawContext& context);

  const std::vector<Drawable*>& opaque() const { return opaque_; }
  const std::vector<TransparentEntry>& transparent() const { return transparent_; }

 private:
  Vector3 viewDirection_{0, 0, -1};
  float coneHalfAngle_ = 0;
  Vector3 eye_;
  float coneSin_ = 1;
  float coneSinSquared_ = 1;
  float coneCosSquared_ = 0;
  std::vector<Drawable*> opaque_;
  std::vector<TransparentEntry> transparent_;
};

}  // namespace karvossa
