/*
 * Moves a ship type's model through a timed passage and, for a warp-in, creates the real ship at
 * its end. stepAfterCollision advances the states, modelPositionAt derives the model's place from
 * stateTime_, and collect stores that place for draw and drawGlow. The position and orientation
 * have to be set before a passage starts, as the sounds, the path and the new ship use them.
 */
#include "weapons/warp_portal.h"

#include <utility>

#include "audio/audio_system.h"
#include "render/draw_context.h"
#include "render/effect_list.h"
#include "render/shared_media.h"
#include "weapons/posed_model.h"
#include "world/controller.h"
#include "world/ship.h"
#include "world/ship_type.h"
#include "world/world.h"

namespace karvossa {

WarpPortal::WarpPortal(World& world, const ShipType& type, float phase)
    : WorldObject(world), shipType_(&type), phase_(phase) {}

WarpPortal::~WarpPortal() {
  if (pilot_ && pilot_->owned) delete pilot_;
}

void WarpPortal::scheduleWarpIn(float time, Controller* pilot, Team* team, float delay) {
  pilot_ = pilot;
  team_ = team;
  if (delay > 0) {
    state_ = WarpPortalState::Waiting;
    // While waiting, stateTime_ holds the moment the wait ends; in the later states it holds the
    // start of the passage.
    stateTime_ = time + delay;
  } else {
    state_ = WarpPortalState::Incoming;
    stateTime_ = time;
  }
}

void WarpPortal::beginWarpOut(float time) {
  state_ = WarpPortalState::Outgoing;
  stateTime_ = time;
  playSoundAt(warpOutSound.get(), position_, 150, 500);
}

void WarpPortal::stepAfterCollision(float time) {
  switch (state_) {
    case WarpPortalState::Idle:
      return;
    case WarpPortalState::Waiting:
      if (time > stateTime_) {
        state_ = WarpPortalState::Incoming;
        stateTime_ = time;
      }
      return;
    case WarpPortalState::Incoming:
      if (time > stateTime_ + kAnnounceTime) {
        playSoundAt(warpInSound.get(), position_, 150, 500);
        // stateTime_ is left alone, so the approach runs on: sound after 3 s, ship after 4 s.
        state_ = WarpPortalState::Announced;
      }
      return;
    case WarpPortalState::Announced:
      if (time > stateTime_ + kPassageTime) {
        arrive();
        delete this;
      }
      return;
    case WarpPortalState::Outgoing:
      if (time > stateTime_ + kPassageTime) delete this;
      return;
  }
}

void WarpPortal::arrive() {
  auto* ship = new Ship(world(), *shipType_, position_);
  ship->setOrientation(orientation_);
  ship->setTeam(team_);
  ship->setAnimationPhase(phase_);
  ship->setVelocity(-orientation_.c2 * shipType_->params.SpeedMax);
  // Clearing pilot_ as it is handed over keeps the destructor, which runs right after this, from
  // deleting a pilot the ship now has.
  if (pilot_) ship->attachController(std::exchange(pilot_, nullptr));
}

Vector3 WarpPortal::modelPositionAt(float time) const {
  const float b = (time - stateTime_) * (1 / kPassageTime);
  const Vector3 back = orientation_.c2;
  if (state_ == WarpPortalState::Outgoing) return position_ - back * (kPassageLength * b * b * b);
  // The cube makes the model brake to a stop: halfway through the 4 s, left is 0.5 and the model
  // is 50000 * 0.125 = 6250 behind position_. The outgoing branch mirrors this, 6250 ahead at the
  // same time.
  const float left = 1 - b;
  return position_ + back * (kPassageLength * left * left * left);
}

void WarpPortal::collect(float renderTime, EffectList& list) {
  if (state_ != WarpPortalState::Incoming && state_ != WarpPortalState::Announced &&
      state_ != WarpPortalState::Outgoing) {
    return;
  }
  drawPosition_ = modelPositionAt(renderTime);
  const float radius = shipType_->shape ? shipType_->shape->getRadius() : 0;
  if (list.isSphereVisible(drawPosition_, radius)) list.addOpaque(this);
}

void WarpPortal::draw(const DrawContext& context) { drawModel(context, false); }

void WarpPortal::drawGlow(const DrawContext& context) { drawModel(context, true); }

void WarpPortal::drawModel(const DrawContext& context, bool glow) const {
  drawPosedModel(shipType_->model.get(), context, orientation_, drawPosition_, centreOfMass(*shipType_),
                 context.time + phase_, lengthSquared(context.view.position - drawPosition_), glow);
}

WarpPortal& warpOut(const Ship& ship, float time) {
  auto* portal = new WarpPortal(ship.world(), ship.type(), ship.animationPhase());
  // The position must be set before beginWarpOut, which plays its sound there.
  portal->setPosition(ship.position());
  portal->setOrientation(ship.orientation());
  portal->beginWarpOut(time);
  return *portal;
}

}  // namespace karvossa
