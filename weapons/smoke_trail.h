// A trail of smoke puffs behind a moving point: a point of a ship (damage smoke) or a bullet (disruptor bolt,
// guided missile). A puff is laid every `spacing` of travel; it drifts, grows, darkens and fades over its life.
// Puffs are kept 16 to a block, and each block is one depth-sorted, alpha-blended entry of the effect list.
// The trail owns its blocks; it ends itself once its source is gone and its last puff has died.
#pragma once

#include <array>
#include <deque>

#include "base/vector.h"
#include "render/drawable.h"
#include "world/object_handle.h"
#include "world/ship_data.h"
#include "world/world_object.h"

namespace karvossa {

class Bullet;
class RigidBody;
class SmokeTrail;

struct SmokePuff {
  Vector3 position;
  float deathTime = 0;
  int32_t spinMode = 0;  // 0 to 6
  Vector3 driftVector;   // the whole drift over the puff's life
  float rotationCos = 1;
  float rotationSin = 0;
};

struct SmokeBlock final : Drawable {
  static constexpr int kPuffs = 16;

  void draw(const DrawContext& context) override;
  void drawGlow(const DrawContext&) override {}

  std::array<SmokePuff, kPuffs> puffs;
  SmokeTrail* trail = nullptr;
  Vector3 centre;  // the mean of the puffs laid into it: its depth key
};

class SmokeTrail : public WorldObject {
 public:
  // Follows the point `offset` of the body's frame.
  SmokeTrail(RigidBody& emitter, const SmokePoint& parameters, Vector4 colour);
  // Follows the bullet's position; the offset is not used.
  SmokeTrail(Bullet& source, const SmokePoint& parameters, Vector4 colour);

  void think(float time) override;
  void stepAfterCollision(float time) override;
  void collect(float renderTime, EffectList& list) override;

  // The alpha of a block's odd puffs at that depth in front of the camera: none nearer than 8, full from 30.
  static float nearFadeAlpha(float depth, float alpha);
  int liveBlockCount() const { return static_cast<int>(blocks_.size()); }
  int livePuffCount() const;
  const std::deque<SmokeBlock>& blocks() const { return blocks_; }
  float distanceToNext() const { return distanceToNext_; }

 private:
  friend struct SmokeBlock;
  SmokeTrail(World& world, const SmokePoint& parameters, Vector4 colour, Vector3 start);
  bool sourcePoint(Vector3& point) const;
  void layPuff(Vector3 position, float now);
  void retire(float renderTime);
  // The puffs of the block from the first live one to the last laid one.
  int firstPuff(const SmokeBlock& block) const;
  int endPuff(const SmokeBlock& block) const;

  ObjectRef emitter_;
  ObjectRef pointSource_;
  Vector3 offset_;
  Vector3 colour_;
  float alpha_;
  std::deque<SmokeBlock> blocks_;
  int frontIndex_ = 0;
  int backCount_ = 0;
  float lastCollectTime_;
  std::array<float, 6> spinRotations_{1, 0, 1, 0, 1, 0};  // (cos, sin) of pi/4, pi/2 and 3 pi/4 rad/s
  float lifetime_;
  float inverseLifetime_;
  float spacing_;
  Vector3 lastPoint_;
  float distanceToNext_ = 0;
  float startSize_;
  float sizeGrowth_;
  float drift_;
};

}  // namespace karvossa
