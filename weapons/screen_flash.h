// The white flash of a large ship's blast: a glow halo at the blast and a wash over the whole window, strongest
// when the camera looks at it or sits inside it, fading over the second half of its life and with the square of
// the distance beyond ten radii. The World owns it; it deletes itself once its duration is over.
#pragma once

#include "base/vector.h"
#include "render/drawable.h"
#include "world/world_object.h"

namespace karvossa {

class ScreenFlash final : public WorldObject {
 public:
  ScreenFlash(World& world, Vector3 position, float radius, float brightness, float duration);

  void stepAfterCollision(float time) override;
  void collect(float renderTime, EffectList& list) override;

  // The wash's grey level seen from `eye` (camera position, backward axis) at `time`.
  float washLevel(Vector3 eye, Vector3 eyeBack, float time) const;

  Vector3 position;
  float radius;
  float startTime;
  float brightness;
  float duration;

 private:
  struct Halo final : Drawable {
    void draw(const DrawContext&) override {}
    void drawGlow(const DrawContext& context) override;
    ScreenFlash* flash = nullptr;
  };
  struct Screen final : Drawable {
    void draw(const DrawContext& context) override;
    void drawGlow(const DrawContext&) override {}
    ScreenFlash* flash = nullptr;
  };

  Halo halo_;
  Screen screen_;
};

}  // namespace karvossa
