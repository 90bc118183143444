// The flash a bullet leaves where it hit: 0.2 s of a white flare in front of the hull, a spray of sparks that
// shows the same pattern in every frame, a glow nearer than 150 and the impact sound.
#pragma once

#include <cstdint>

#include "base/vector.h"
#include "render/drawable.h"
#include "weapons/pooled.h"
#include "world/world_object.h"

namespace karvossa {

class ImpactSpark : public WorldObject, public Drawable, public PooledIn<sparkPool> {
 public:
  static constexpr float kLifetime = 0.2f;

  ImpactSpark(World& world, Vector3 position);

  void stepAfterCollision(float time) override;
  void collect(float renderTime, EffectList& list) override;
  void draw(const DrawContext& context) override;
  void drawGlow(const DrawContext& context) override;

  // The small sparks drawn at that inverse distance: none beyond 100, at most 32.
  static int sparkCount(float inverseDistance);
  // The glow is drawn nearer than 150.
  static bool hasGlow(float inverseDistance) { return inverseDistance > 0.006666667f; }

  Vector3 position;
  float startTime;
  float size = 0;
  uint32_t seed;
  float progress = 0;
  Vector3 toCamera;
  float inverseDistance = 0;
};

}  // namespace karvossa
