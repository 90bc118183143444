/*
 * Runs a ship's teleport in two timed stages and draws its glow. think looks for a place once the
 * charge time has passed, stepAfterCollision makes the jump and later deletes the effect, and
 * brightness and ghostLevel turn the time within the stage into light. Both stages measure from
 * stateTime_, which is reset when the fade begins. collect must run before draw and drawGlow,
 * since it sets the cockpitView_ flag they branch on.
 */
#include "weapons/teleport_effect.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "base/fast_inverse_sqrt.h"
#include "base/random.h"
#include "render/draw_context.h"
#include "render/effect_list.h"
#include "render/model.h"
#include "render/shared_media.h"
#include "weapons/effect_drawing.h"
#include "weapons/posed_model.h"
#include "world/free_position.h"
#include "world/ship.h"
#include "world/ship_sound_place.h"
#include "world/ship_type.h"
#include "world/world.h"

namespace karvossa {

namespace {

constexpr int kStreakCount = 32;
constexpr int kDestinationTries = 16;

// The model in one additive colour at the pose, as seen from `eye`.
void drawSilhouette(Model& model, const Matrix3& orientation, Vector3 position, Vector3 centre, Vector3 colour,
                    Vector3 eye) {
  glDisable(GL_TEXTURE_2D);
  // Colours are summed into the frame without alpha, so the callers fade a silhouette by scaling
  // its colour towards black.
  glBlendFunc(GL_ONE, GL_ONE);
  pushPose(orientation, position, centre);
  model.drawSolidColor(colour.x, colour.y, colour.z, lengthSquared(eye - position));
  glPopMatrix();
}

}  // namespace

// stateTime_ can copy startTime_ because startTime_ is declared earlier in the class and so is
// initialised first.
TeleportEffect::TeleportEffect(Ship& ship, Vector3 colour)
    : WorldObject(ship.world()),
      startTime_(ship.world().time()),
      stateTime_(startTime_),
      colour_(colour),
      seed_(ship.world().random().next()) {
  ship_.reset(&ship);
  playObjectSound(soundPlaceOf(ship), sharedShipMedia.teleportSound.get(), {}, 3, false);
}

void TeleportEffect::think(float time) {
  const Ship* ship = ship_.objectAs<Ship>();
  // The same time test as in stepAfterCollision, which uses a place only if think has found one by
  // then; otherwise the charge ends without a jump.
  if (!ship || time <= stateTime_ + kChargeTime) return;
  const float r = ship->radius();
  if (findFreePosition(destination_, world(), world().random(), ship->position(), 1.5f * r + 50, 1.5f * r,
                       kDestinationTries)) {
    destinationFound_ = true;
  }
}

void TeleportEffect::stepAfterCollision(float time) {
  Ship* ship = ship_.objectAs<Ship>();
  if (!ship) {
    delete this;
    return;
  }
  if (state_ == TeleportState::Charging) {
    if (time <= stateTime_ + kChargeTime) return;
    if (destinationFound_) {
      // The old pose must be saved before the setters overwrite it, because the ghost is drawn
      // there.
      oldPosition_ = ship->position();
      oldOrientation_ = ship->orientation();
      ship->setOrientation(randomOrientation(world().random()));
      ship->setVelocity({});
      ship->setAngularVelocity({});
      ship->setPosition(destination_);
      jumped_ = true;
    }
    // Restarting the clock together with the state lets the glow pass from a full charge, 1, to
    // the start of the fade, also 1, without a visible step.
    state_ = TeleportState::Fading;
    stateTime_ = time;
  } else if (time > stateTime_ + kFadeTime) {
    delete this;
  }
}

float TeleportEffect::brightness(float time) const {
  const float age = time - stateTime_;
  // After 0.05 s of charge this gives 0.25; after 0.25 s of fade it gives 0.75. The clamp covers
  // times past a stage's end, as the stage changes only in a step.
  const float f = state_ == TeleportState::Charging ? age / kChargeTime : 1 - age / kFadeTime;
  return std::clamp(f, 0.0f, 1.0f);
}

float TeleportEffect::ghostLevel(float time) const {
  // A place found only during the fade is never jumped to, and the old pose was never taken.
  if (state_ != TeleportState::Fading || !jumped_) return 0;
  // The doubled slope ends the ghost halfway through the fade: 1 at its start, 0.5 after 0.25 s, 0
  // from 0.5 s on.
  return std::max(2 * brightness(time) - 1, 0.0f);
}

void TeleportEffect::collect(float renderTime, EffectList& list) {
  const Ship* ship = ship_.objectAs<Ship>();
  if (!ship) return;
  const bool drawn = ship->flags & Visible;
  cockpitView_ = !drawn && world().camera.followedObject() == ship;
  const float r = ship->radius();
  const bool seen = list.isSphereVisible(ship->renderPosition(), r) ||
                    (ghostLevel(renderTime) > 0 && list.isSphereVisible(oldPosition_, r));
  if (cockpitView_ || (drawn && seen)) list.addTransparent(this, ship->renderPosition());
}

void TeleportEffect::draw(const DrawContext& context) {
  const Ship* ship = ship_.objectAs<Ship>();
  Model* model = ship ? ship->type().model.get() : nullptr;
  if (cockpitView_ || !model) return;
  drawSilhouette(*model, ship->renderOrientation(), ship->renderPosition(), centreOfMass(ship->type()),
                 colour_ * brightness(context.time), context.view.position);
}

void TeleportEffect::drawGlow(const DrawContext& context) {
  const Ship* ship = ship_.objectAs<Ship>();
  if (!ship) return;
  if (cockpitView_) {
    drawStreakBurst(*ship, context.time);
    return;
  }
  Model* model = ship->type().model.get();
  if (!model) return;
  const float f = brightness(context.time);
  const Vector3 centre = centreOfMass(ship->type());
  const float ghost = ghostLevel(context.time);
  if (ghost > 0) {
    drawSilhouette(*model, oldOrientation_, oldPosition_, centre, colour_ * ghost, context.view.position);
  }
  drawSilhouette(*model, ship->renderOrientation(), ship->renderPosition(), centre, colour_ * f, context.view.position);
}

// The same seed every frame keeps the streaks' directions fixed while they fly outward.
void TeleportEffect::drawStreakBurst(const Ship& ship, float time) const {
  Random directions(seed_ ^ kRandomSeedConstant);
  const float f = brightness(time);
  // Age counts from startTime_, not stateTime_, so the streaks do not jump when the fade begins.
  const float age = time - startTime_;
  const float w = 0.1f + 0.2f * f;
  glPushMatrix();
  glMultMatrixf(Matrix4::fromRotationTranslation(ship.renderOrientation(), ship.renderPosition()).m);
  bindEffectTexture(particleTexture);
  useAdditiveBlend();
  glColor4f(colour_.x, colour_.y, colour_.z, f * f * f * f);
  glBegin(GL_QUADS);
  for (int i = 0; i < kStreakCount; ++i) {
    Vector3 d(directions.signedUnit(), 0, 0);
    d.y = directions.signedUnit();
    const float squared = d.x * d.x + d.y * d.y;
    d = squared < 1e-6f ? Vector3(0, 1, 0) : d * fastInverseSqrt(squared);
    const Vector3 e(-d.y, d.x, 0);
    // The index staggers the streaks, and each repeats its flight every 0.4 s. For i = 8 at age
    // 0.1 the phase is 0.35 * 2.5 = 0.875, so a = 0.875 and along = (1 - 0.125 * 0.125) * 1.5,
    // about 1.48: fast at first, slowing outward.
    const float phase = (static_cast<float>(i) / kStreakCount + age) * 2.5f;
    const float a = phase - std::floor(phase);
    const float along = (1 - (1 - a) * (1 - a)) * 1.5f;
    // The matrix is the ship's pose, so z = -1 lies ahead of the pilot; the shift along e keeps
    // the streaks from all starting at one point.
    const Vector3 centre = d * along + e * 0.2f + Vector3(0, 0, -1);
    const Vector3 length = d * (3 * w);
    const Vector3 width = e * (a + w);
    const Vector3 corners[4] = {centre + length + width, centre - length + width, centre - length - width,
                                centre + length - width};
    const float u[4] = {0, 1, 1, 0};
    const float v[4] = {0, 0, 1, 1};
    for (int k = 0; k < 4; ++k) {
      glTexCoord2f(u[k], v[k]);
      glVertex3f(corners[k].x, corners[k].y, corners[k].z);
    }
  }
  glEnd();
  unbindEffectTexture();
  glPopMatrix();
}

}  // namespace karvossa
