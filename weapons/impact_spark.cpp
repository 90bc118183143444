/*
 * Shows one hit as a flare, sparks and a glow, all driven by a single progress value. collect
 * works out progress, size and the direction and distance to the camera for the frame, and draw
 * and drawGlow rely on them, so collect must run first. The constructor plays the sound, and the
 * object deletes itself after its lifetime.
 */
#include "weapons/impact_spark.h"

#include <GL/gl.h>

#include <algorithm>

#include "audio/audio_system.h"
#include "base/random.h"
#include "render/draw_context.h"
#include "render/effect_list.h"
#include "render/shared_media.h"
#include "weapons/effect_drawing.h"
#include "weapons/glow_halo.h"
#include "world/race.h"
#include "world/world.h"

namespace karvossa {

static_assert(sizeof(ImpactSpark) <= kSparkBlockSize);

namespace {

constexpr int kEarth = 1;

}  // namespace

ImpactSpark::ImpactSpark(World& world, Vector3 position_)
    : WorldObject(world), position(position_), startTime(world.time()) {
  playSoundAt(races[kEarth].sounds[ProjectileImpactSound].get(), position, 150, 3.0f);
  seed = world.random().next();
}

void ImpactSpark::stepAfterCollision(float time) {
  if (time - startTime > kLifetime) delete this;
}

// The cast rounds down: at distance 8 it gives 12 sparks, at distance 2 the 50 is cut to 32.
int ImpactSpark::sparkCount(float inverseDistance) { return std::min(static_cast<int>(100 * inverseDistance), 32); }

void ImpactSpark::collect(float renderTime, EffectList& list) {
  // A factor of 5 takes progress from 0 to 1 over the 0.2 s life. The flare's size rises to 0.4 at
  // half time and shrinks back to 0.
  progress = (renderTime - startTime) * 5;
  // A frame may be drawn up to a step past the last live step, where a negative size would still draw a flare.
  size = std::max(0.8f * (progress <= 0.5f ? progress : 1 - progress), 0.0f);
  if (!list.isSphereVisible(position, 1.5f * size)) return;
  toCamera = world().camera.position() - position;
  const float distance = length(toCamera);
  // A camera exactly on the spark would divide by zero; 1 stands in and gives the full spark
  // count.
  inverseDistance = distance > 0 ? 1 / distance : 1;
  list.addTransparent(this, position);
}

void ImpactSpark::draw(const DrawContext& context) {
  const View& eye = context.view;
  useAdditiveBlend();
  bindEffectTexture(particleTexture);
  glBegin(GL_QUADS);
  glColor4f(1, 1, 1, 1);
  emitBillboard(eye, position + toCamera.normalized() * size, size);
  const float c = 1 - progress * progress;
  glColor4f(c, 0.7f * c, 0.3f * c, 1);
  // Reseeding in each frame yields the same points in the same order, so a spark keeps its
  // direction and only moves outward with progress. A changed count adds or drops sparks at the
  // end of the sequence without moving the others.
  Random pattern(seed ^ kRandomSeedConstant);
  const int count = sparkCount(inverseDistance);
  for (int i = 0; i < count; ++i) emitBillboard(eye, position + randomPointInBall(pattern) * (0.8f * progress), 0.05f);
  glEnd();
  unbindEffectTexture();
}

void ImpactSpark::drawGlow(const DrawContext& context) {
  if (hasGlow(inverseDistance)) drawGlowHalo(context.view, position, 1.5f * size, {1.0f, 0.7f, 0.3f, 1.0f});
}

}  // namespace karvossa
