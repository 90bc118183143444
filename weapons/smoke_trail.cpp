/*
 * Lays puffs along the path of a source and draws them as camera-facing quads. think measures the
 * travel since the last step and calls layPuff at even distances, filling the block at the back.
 * collect drops dead puffs from the front, prepares the turns for this frame and hands each block
 * to the effect list, which later calls SmokeBlock::draw. frontIndex_ and backCount_ mark the live
 * range across the blocks.
 */
#include "weapons/smoke_trail.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>

#include "base/random.h"
#include "core/settings.h"
#include "render/draw_context.h"
#include "render/effect_list.h"
#include "render/shared_media.h"
#include "weapons/bullet.h"
#include "weapons/effect_drawing.h"
#include "world/rigid_body.h"
#include "world/world.h"

namespace karvossa {

namespace {

// Indices into the trail array of SmokePoint, so the values must match the order of its entries.
enum TrailParameter { StartSize = 0, EndSize = 1, Drift = 2, Spacing = 3, Lifetime = 4 };

// More puffs than this along one step means the source jumped (an absurd speed, or a teleport far beyond any a
// ship makes): the line would only take memory, so the trail starts again where its source now is.
constexpr float kMostPuffsPerStep = 1024;

Vector3 emitterPoint(const RigidBody& body, Vector3 offset) {
  return body.position() + body.orientation().transform(offset);
}

// (c, s) turned by (k, m), positively or negatively.
void turn(float& c, float& s, float k, float m, bool positive) {
  // The sine below needs the cosine from before the turn.
  const float c0 = c;
  if (positive) {
    c = c0 * k - s * m;
    s = m * c0 + k * s;
  } else {
    c = c0 * k + s * m;
    s = k * s - m * c0;
  }
}

}  // namespace

SmokeTrail::SmokeTrail(World& world, const SmokePoint& parameters, Vector4 colour, Vector3 start)
    : WorldObject(world),
      offset_(parameters.offset),
      colour_(colour.x, colour.y, colour.z),
      alpha_(colour.w),
      lastCollectTime_(world.time()),
      lifetime_(parameters.trail[Lifetime]),
      inverseLifetime_(lifetime_ > 0 ? 1 / lifetime_ : 0),
      spacing_(parameters.trail[Spacing]),
      lastPoint_(start),
      startSize_(parameters.trail[StartSize]),
      sizeGrowth_(parameters.trail[EndSize] - parameters.trail[StartSize]),
      drift_(parameters.trail[Drift]) {
  // backCount_ starts at 0, so layPuff expects a first block to be there.
  blocks_.emplace_back().trail = this;
}

SmokeTrail::SmokeTrail(RigidBody& emitter, const SmokePoint& parameters, Vector4 colour)
    : SmokeTrail(emitter.world(), parameters, colour, emitterPoint(emitter, parameters.offset)) {
  emitter_.reset(&emitter);
}

SmokeTrail::SmokeTrail(Bullet& source, const SmokePoint& parameters, Vector4 colour)
    : SmokeTrail(source.world(), parameters, colour, source.position) {
  pointSource_.reset(&source);
}

bool SmokeTrail::sourcePoint(Vector3& point) const {
  if (const auto* body = emitter_.objectAs<RigidBody>()) {
    point = emitterPoint(*body, offset_);
    return true;
  }
  if (const auto* bullet = pointSource_.objectAs<Bullet>()) {
    point = bullet->position;
    return true;
  }
  return false;
}

void SmokeTrail::think(float time) {
  Vector3 point;
  if (!sourcePoint(point)) return;
  const Vector3 stretch = point - lastPoint_;
  const float distance = length(stretch);
  // Without spacing the trail would lay puffs without end.
  if (spacing_ > 0 && distance > 0) {
    // After a jump nothing is laid on the way, and the next puff falls at the new point.
    if (!((distance - distanceToNext_) / spacing_ <= kMostPuffsPerStep)) {
      lastPoint_ = point;
      distanceToNext_ = 0;
      return;
    }
    const Vector3 direction = stretch / distance;
    // distanceToNext_ counts from lastPoint_. With spacing 3, a step of 7 starting at 0 lays puffs
    // at 0, 3 and 6 and leaves 9; taking off the 7 puts the next puff 2 into the following step.
    while (distanceToNext_ < distance) {
      layPuff(lastPoint_ + direction * distanceToNext_, time);
      distanceToNext_ += spacing_;
    }
  }
  lastPoint_ = point;
  distanceToNext_ -= distance;
}

void SmokeTrail::layPuff(Vector3 position, float now) {
  // This also covers an empty deque: retire removes the last block only when all its puffs were
  // laid and have died, so backCount_ is then still 16.
  if (backCount_ == SmokeBlock::kPuffs) {
    blocks_.emplace_back().trail = this;
    backCount_ = 0;
  }
  SmokeBlock& block = blocks_.back();
  SmokePuff& puff = block.puffs[static_cast<size_t>(backCount_)];
  Random& random = world().random();
  puff.position = position;
  puff.deathTime = now + lifetime_;
  puff.spinMode = static_cast<int32_t>(random.next() % 7);
  puff.driftVector = randomPointInBall(random) * drift_;
  const float angle = static_cast<float>(random.next()) * (2 * std::numbers::pi_v<float> / 4294967296.0f);
  puff.rotationCos = std::cos(angle);
  puff.rotationSin = std::sin(angle);
  const float laid = static_cast<float>(blocks_.size() == 1 ? backCount_ - frontIndex_ : backCount_);
  // A running mean weighted by the puffs still live in the block: three with a mean of 2 and a new
  // one at 6 give (2 * 3 + 6) / 4 = 3.
  block.centre = (block.centre * laid + position) / (laid + 1);
  ++backCount_;
}

int SmokeTrail::livePuffCount() const {
  if (blocks_.empty()) return 0;
  // Three blocks with frontIndex_ 4 and backCount_ 5 hold 2 * 16 + 5 - 4 = 33 live puffs.
  return static_cast<int>(blocks_.size() - 1) * SmokeBlock::kPuffs + backCount_ - frontIndex_;
}

void SmokeTrail::stepAfterCollision(float) {
  if (emitter_.object() || pointSource_.object()) return;
  if (livePuffCount() == 0) delete this;
}

void SmokeTrail::retire(float renderTime) {
  while (livePuffCount() > 0) {
    // All puffs share one lifetime and are laid in time order, so the first live one ends the
    // search.
    if (blocks_.front().puffs[static_cast<size_t>(frontIndex_)].deathTime > renderTime) return;
    if (++frontIndex_ == SmokeBlock::kPuffs) {
      blocks_.pop_front();
      frontIndex_ = 0;
    }
  }
}

void SmokeTrail::collect(float renderTime, EffectList& list) {
  // Runs even with smoke switched off, so the trail can still empty and delete itself.
  retire(renderTime);
  if (!settings.smoke) return;
  const float dt = renderTime - lastCollectTime_;
  lastCollectTime_ = renderTime;
  constexpr float kQuarter = std::numbers::pi_v<float> / 4;
  for (int i = 0; i < 3; ++i) {
    // The turn since the last collect is worked out once for all puffs. Drawing applies it to the
    // stored rotation, so a block drawn twice after one collect would turn twice as far.
    spinRotations_[static_cast<size_t>(2 * i)] = std::cos(kQuarter * static_cast<float>(i + 1) * dt);
    spinRotations_[static_cast<size_t>(2 * i + 1)] = std::sin(kQuarter * static_cast<float>(i + 1) * dt);
  }
  // The list gets pointers into the deque, which adding or removing blocks at its ends leaves
  // valid for the other blocks.
  for (SmokeBlock& block : blocks_) list.addTransparent(&block, block.centre);
}

float SmokeTrail::nearFadeAlpha(float depth, float alpha) {
  if (depth < 8) return 0;
  // At depth 19 this is 11 / 22, half of alpha.
  if (depth < 30) return (depth - 8) * alpha / 22;
  return alpha;
}

int SmokeTrail::firstPuff(const SmokeBlock& block) const { return &block == &blocks_.front() ? frontIndex_ : 0; }

int SmokeTrail::endPuff(const SmokeBlock& block) const {
  return &block == &blocks_.back() ? backCount_ : SmokeBlock::kPuffs;
}

void SmokeBlock::draw(const DrawContext& context) {
  const View& eye = context.view;
  const float depth = dot(eye.position - centre, eye.orientation.c2);
  const float alpha = trail->alpha_;
  const float fadedAlpha = SmokeTrail::nearFadeAlpha(depth, alpha);
  const float t = context.time;
  const auto& spins = trail->spinRotations_;
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  bindEffectTexture(puffTexture);
  glBegin(GL_QUADS);
  for (int i = trail->firstPuff(*this); i < trail->endPuff(*this); ++i) {
    // Near the camera only the odd puffs thin out. A puff keeps its index in the block for life,
    // so it does not switch between the two alphas.
    const float chosenAlpha = i % 2 == 0 ? alpha : fadedAlpha;
    if (chosenAlpha == 0) continue;
    SmokePuff& puff = puffs[static_cast<size_t>(i)];
    // Modes 0 and 2 turn by pi/4 per second, 1 by pi/2, 3 not at all, 4 to 6 backwards by pi/4 to 3 pi/4.
    static constexpr int kRate[7] = {0, 1, 0, -1, 0, 1, 2};
    static constexpr bool kPositive[7] = {true, true, true, true, false, false, false};
    const int rate = kRate[puff.spinMode];
    if (rate >= 0) {
      turn(puff.rotationCos, puff.rotationSin, spins[static_cast<size_t>(2 * rate)],
           spins[static_cast<size_t>(2 * rate + 1)], kPositive[puff.spinMode]);
    }
    // life runs from 1 when laid to 0 at death. At 0.5, sizes 1 and 3 give a half width of 2, and
    // the tint is the plain colour, down from 1.5 times it at the start.
    const float life = (puff.deathTime - t) * trail->inverseLifetime_;
    const Vector3 p = puff.position + puff.driftVector * (1 - life);
    const float half = trail->startSize_ + (1 - life) * trail->sizeGrowth_;
    const float c = puff.rotationCos, s = puff.rotationSin;
    // u and v are perpendicular and lie in the camera's plane, so the quad faces the viewer
    // whatever its rotation.
    const Vector3 u = (eye.orientation.c0 * s - eye.orientation.c1 * c) * half;
    const Vector3 v = (eye.orientation.c0 * c + eye.orientation.c1 * s) * half;
    const Vector3 tint = trail->colour_ * (life + 0.5f);
    glColor4f(tint.x, tint.y, tint.z, chosenAlpha * life);
    const Vector3 corners[4] = {p - u + v, p + u + v, p + u - v, p - u - v};
    static constexpr float kTexture[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
      glTexCoord2f(kTexture[k][0], kTexture[k][1]);
      glVertex3f(corners[k].x, corners[k].y, corners[k].z);
    }
  }
  glEnd();
  unbindEffectTexture();
}

}  // namespace karvossa
