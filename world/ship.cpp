// Ship construction and destruction, its place in the step, drawing, the pilot chain, weapons and damage.
#include "world/ship.h"

#include <GL/gl.h>

#include <cfloat>
#include <cmath>
#include <utility>

#include "audio/audio_system.h"
#include "audio/voice.h"
#include "base/fast_inverse_sqrt.h"
#include "base/geometry.h"
#include "render/draw_context.h"
#include "render/model.h"
#include "render/shared_media.h"
#include "world/asteroid_field.h"
#include "world/controller.h"
#include "world/message.h"
#include "world/mounted_weapon.h"
#include "world/ship_type.h"
#include "world/world.h"

namespace karvossa {

// Builds a ship from its type and carries it through steps, drawing, damage and death. A collision
// enters through applyImpulse, which turns it into a DamageInfo for takeDamage; other hits call
// takeDamage directly. When health runs out, die() starts the break-up and sets Dying, and a later
// stepAfterCollision deletes the ship. The draw calls use the pose that collect leaves in
// renderPosition_ and renderOrientation_, so collect has to run before them. The head of the
// controller chain answers messages and supplies the pilot's statistics.
Ship::Ship(World& world, const ShipType& type, Vector3 position)
    : RigidBody(world, position, type.shape.get(), true), type_(&type), health_(type.params.Health) {
  const float inverseMass = type.inverseMass;
  // Below 1e-6 the division is skipped and FLT_MAX stands in for the mass, which also covers an
  // inverse mass of exactly zero; 0.01 gives a mass of 100.
  setMass(std::fabs(inverseMass) < 1e-6f ? FLT_MAX : 1 / inverseMass, inverseMass);
  proxy_.kind = BodyProxy::ShipBody;

  const float now = world.time();
  animationPhase_ = static_cast<float>(world.random().next()) * 2.3283064e-6f;
  speedBoostEnd_ = speedBoostReady_ = turnBoostEnd_ = turnBoostReady_ = rollBoostEnd_ = rollBoostReady_ = now;
  repairReady_ = repairEnd_ = ramShieldEnd_ = shieldReady_ = teleportReady_ = now;
  driftFadeStart_ = -FLT_MAX;

  const bool mediumStarship = type.hasFlag(ShipMediumStarship);
  const float low = mediumStarship ? 0.15f : 0.5f;
  const float high = mediumStarship ? 0.3f : 0.7f;
  const float fraction = low + static_cast<float>(world.random().next()) * (high - low) * 0x1p-32f;
  // The first trail starts below this health, the others at equal parts of it. With Health 100, a
  // fraction of 0.6 and three smoke points, trails start below 60, 40 and 20.
  smokeStep_ = nextSmokeHealth_ = type.params.Health * fraction;

  for (const WeaponMount& mount : type.weaponMounts) {
    if (MountedWeapon* weapon = shipServices().createWeapon(*this, mount)) weapons_.emplace_back(weapon);
  }
  for (const EngineBurn& burn : type.engineBurns) {
    if (auto wash = shipServices().createEngineWash(*this, burn)) engineWashes_.push_back(std::move(wash));
  }
  createVoices();

  const int32_t smokeCount = static_cast<int32_t>(type.smokePoints.size());
  for (int32_t i = 0; i < smokeCount; ++i) {
    smokeOrder_.push_back(i);
    // Shuffles while filling: each new index swaps with a random place from 0 to i, its own
    // included, so the order differs from ship to ship.
    std::swap(smokeOrder_[i], smokeOrder_[world.random().next() % static_cast<uint32_t>(i + 1)]);
  }
}

void Ship::createVoices() {
  // One slot per ship sound, at the same index. A null slot is a sound without a looping voice:
  // another mode, or a voice that could not be created.
  voices_.assign(type_->shipSounds.size(), nullptr);
  for (size_t i = 0; i < voices_.size(); ++i) {
    const ShipSound& record = type_->shipSounds[i];
    const auto mode = static_cast<ShipSoundMode>(record.mode);
    if (mode != ShipSoundMode::ConstantLoop && mode != ShipSoundMode::ThrottleLoop) continue;
    Voice* voice = audioSystem.createVoice(record.sound.get(), 150, FlightSounds);
    if (!voice) continue;
    voice->setLooping(true);
    voice->setReferenceDistance(record.referenceDistance);
    if (mode == ShipSoundMode::ThrottleLoop) voice->setGain(0);
    voices_[i] = voice;
  }
}

Ship::~Ship() {
  setTeam(&defaultTeam);
  while (controllers_) {
    // Each controller is unlinked before its detach() runs, so the chain it may look at no longer
    // holds it.
    Controller* head = std::exchange(controllers_, controllers_->next);
    head->next = nullptr;
    head->detach();
    setTriggers(false);
  }
  weapons_.clear();
  engineWashes_.clear();
  for (Voice* voice : voices_) {
    if (voice) audioSystem.stopVoice(voice);
  }
}

void Ship::stepAfterCollision(float time) {
  if (health_ < nextSmokeHealth_ && !smokeOrder_.empty()) {
    // At most one trail starts per step, so a heavy hit that passes several thresholds sets off
    // the remaining trails in the following steps.
    shipServices().createSmokeTrail(*this, type_->smokePoint(smokeOrder_.back()));
    smokeOrder_.pop_back();
    nextSmokeHealth_ =
        static_cast<float>(smokeOrder_.size()) * smokeStep_ / static_cast<float>(type_->smokePoints.size());
  }
  switch (state_) {
    case ShipState::Dying:
      if (time > stateEnd_) {
        if (type_->race == 1 && type_->hasFlag(ShipFighter)) shipServices().createEscapePod(*this);
        // Nothing may touch the ship after this, neither this function nor its caller. It also
        // means that ships must be created with new.
        delete this;
        return;
      }
      RigidBody::stepAfterCollision(time);
      return;
    case ShipState::WarpingOut:
      shipServices().beginWarpOut(*this, time);
      delete this;
      return;
    default:
      RigidBody::stepAfterCollision(time);
      updateEngineSounds(time);
  }
}

void Ship::collect(float renderTime, EffectList& list) {
  // Carries the pose forward from the world's time to the render time: velocity 20 over a span of
  // 0.01 moves the ship 0.2. The pose is stored even when the ship is not listed.
  const float span = renderTime - world().time();
  renderPosition_ = position_ + velocity_ * span;
  renderOrientation_ = predictOrientation(span);
  if ((flags & Visible) && list.isSphereVisible(renderPosition_, radius())) list.addOpaque(this);
}

void Ship::drawModel(const DrawContext& context, bool glow) {
  Model* model = type_->model.get();
  if (!model) return;
  glPushMatrix();
  glMultMatrixf(Matrix4::fromRotationTranslation(renderOrientation_, renderPosition_).m);
  const Vector3 centre = type_->shape ? type_->shape->centreOfMass() : Vector3();
  // The body's position is its centre of mass, but the model's vertices keep their own origin.
  // OpenGL applies this shift first, so the ship turns about its centre of mass.
  glTranslatef(-centre.x, -centre.y, -centre.z);
  const float distanceSquared = lengthSquared(context.view.position - renderPosition_);
  DrawContext shipContext = context;
  shipContext.time = context.time + animationPhase_;
  // A rotation's transpose is its inverse, so this turns the world's light into the ship's own
  // frame; w passes through unchanged.
  const Vector3 light = renderOrientation_.transformTransposed({context.light.x, context.light.y, context.light.z});
  shipContext.light = {light.x, light.y, light.z, context.light.w};
  if (glow) {
    model->drawGlow(shipContext, distanceSquared);
  } else {
    model->draw(shipContext, distanceSquared);
  }
  glPopMatrix();
}

void Ship::draw(const DrawContext& context) { drawModel(context, false); }

void Ship::drawGlow(const DrawContext& context) { drawModel(context, true); }

bool Ship::handleMessage(const Message& message) {
  if (message.kind == MessageKind::WeaponsOff) {
    for (const auto& weapon : weapons_) weapon->handleMessage(message);
    return true;
  }
  return controllers_ ? controllers_->handleMessage(message) : false;
}

void Ship::setTeam(Team* team) {
  // Ships in the default team are not listed there, so entering or leaving it skips insert and
  // erase. Null means the default team.
  if (team_ != &defaultTeam) team_->erase(this);
  team_ = team ? team : &defaultTeam;
  if (team_ != &defaultTeam) team_->insert(this);
}

void Ship::attachController(Controller* controller) {
  // Linked before attach() runs, so the controller is already the head by then. The earlier head
  // stays behind it and returns when it is detached.
  controller->next = controllers_;
  controllers_ = controller;
  controller->attach(*this);
}

bool Ship::detachController(Controller* controller) {
  if (controller == controllers_) {
    controllers_ = controller->next;
    controller->next = nullptr;
    controller->detach();
    setTriggers(false);
    return true;
  }
  // Looks one link ahead to join the predecessor to the successor. A controller found here was not
  // the head, and the triggers stay as they are.
  for (Controller* link = controllers_; link; link = link->next) {
    if (link->next == controller) {
      link->next = controller->next;
      controller->next = nullptr;
      return true;
    }
  }
  return false;
}

PilotStats* Ship::pilotStats() const { return controllers_ ? controllers_->pilotStats() : nullptr; }

void Ship::creditDamage(float time, WorldObject* victim, float amount) {
  PilotStats* stats = pilotStats();
  if (!stats) return;
  const TeamMember* member = victim ? victim->teamMember() : nullptr;
  if (member && member->team() == team_) {
    ++stats->mateHits;
    stats->lastMateHitTime = time;
    stats->mateDamage += amount;
  } else {
    ++stats->enemyHits;
    stats->lastEnemyHitTime = time;
    stats->enemyDamage += amount;
  }
}

void Ship::setTriggers(bool pressed) {
  for (const auto& weapon : weapons_) weapon->setTrigger(pressed);
}

void Ship::setDamageMultiplier(float factor) {
  if (factor == damageFactor_) return;
  damageFactor_ = factor;
  for (const auto& weapon : weapons_) weapon->damageMultiplier = factor;
}

void Ship::firePrimary() {
  const float now = world().time();
  if (now < repairEnd_ || (flags & EnergyShieldUp)) return;
  for (const auto& weapon : weapons_) {
    if (!weapon->isSecondary()) weapon->requestFire(now);
  }
}

void Ship::fireSecondary() {
  const float now = world().time();
  if (now < repairEnd_ || (flags & EnergyShieldUp)) return;
  for (const auto& weapon : weapons_) {
    if (weapon->isSecondary()) weapon->requestFire(now);
  }
}

bool Ship::hasReadyWeapon() const {
  for (const auto& weapon : weapons_) {
    if (weapon->isSecondaryReady()) return true;
  }
  return false;
}

float Ship::maxHealth() const { return type_->params.Health; }

bool Ship::isCameraTarget() const { return world().camera.followedObject() == this; }

void Ship::placeAt(Vector3 position) {
  setPosition(position);
  if (world().asteroidField) world().asteroidField->removeInSphere({position, radius()});
}

namespace {

bool isFighter(const Ship* ship) { return ship && ship->type().hasFlag(ShipFighter); }

}  // namespace

float Ship::takeDamage(const DamageInfo& info) {
  const float now = world().time();
  if (state_ == ShipState::Dying) return 0;
  if (info.kind == DamageKind::Freeze) {
    // Freezes add up: an amount of 3 at time 10, on a ship frozen until 12, holds it until 15. The
    // amount is a time here and costs no health.
    if ((flags & EnergyShieldUp) == 0 && radius() < 2) frozenUntil_ = std::max(frozenUntil_, now) + info.amount;
    return 0;
  }
  shakeCamera(info);
  float d = info.amount * damageTakenFactor;
  const bool fighterAttack = isFighter(info.attacker);
  if (shipServices().isPlayerShip(*this)) {
    // The player's ship takes full damage only from a fighter's hits other than blasts. Everything
    // else is divided by 7, so a blast of 70 costs 10.
    if (!(fighterAttack && info.kind != DamageKind::Blast)) d /= 7;
  } else if (fighterAttack && type_->hasFlag(ShipFighter) && info.kind == DamageKind::Collision) {
    d *= 0.07f;
  }
  // The energy shield absorbs up to the ship's maximum health from each hit: with a maximum of
  // 100, a hit of 130 leaves 30. Collisions pass through it.
  if ((flags & EnergyShieldUp) && info.kind != DamageKind::Collision) d = std::max(d - maxHealth(), 0.0f);
  // Forward is minus the third column, so a negative dot product means the contact lies ahead of
  // the centre.
  if (now < ramShieldEnd_ && info.kind == DamageKind::Collision && dot(info.point - position_, orientation_.c2) < 0) {
    if (info.attacker && info.attacker->damageable() && !info.reflected) {
      DamageInfo reflected;
      reflected.amount = 10 * d;
      reflected.point = info.point;
      reflected.kind = DamageKind::Collision;
      reflected.attacker = this;
      // Keeps two ships with ram shields from throwing one hit back and forth without end. A d of
      // 5 sends back 50 and credits 25.
      reflected.reflected = true;
      info.attacker->takeDamage(reflected);
      // Half of what was sent back, whatever the attacker's shield, health or death let through.
      creditDamage(now, info.attacker, reflected.amount / 2);
    }
    d = std::max(d - maxHealth(), 0.0f);
  }
  float applied = d;
  if ((flags & Invulnerable) == 0) health_ -= d;
  if (info.kind == DamageKind::Collision && radius() < 2) {
    // Set before the death check, so that a fatal collision ends in Dying and not in Recoil.
    state_ = ShipState::Recoil;
    stateEnd_ = now + 0.5f;
    smoothedSpeed_ = 0;
  }
  if (health_ <= 0) {
    // health_ is zero or negative here, so the sum leaves out the overkill: 20 health hit for 50
    // falls to -30 and counts as 20.
    applied = d + health_;
    health_ = 0;
    die();
  }
  if (PilotStats* stats = pilotStats()) stats->damageTaken += applied;
  return applied;
}

void Ship::shakeCameraIfTarget(float amplitude, float attack, float hold, float release) {
  if (isCameraTarget()) world().camera.addShake(amplitude, world().time(), attack, hold, release);
}

void Ship::shakeCamera(const DamageInfo& info) {
  if (flags & Invulnerable) return;
  // A beam does not shake, and a freeze never gets here (it only holds the ship).
  if (info.kind == DamageKind::Collision || info.kind == DamageKind::Blast) {
    // Works from the amount before any scaling or shield: 0.5 shakes at 0.05, and from 1 upwards
    // the amplitude stays at 0.1.
    shakeCameraIfTarget(std::min(0.1f * info.amount, 0.1f), 0, 0, 0.5f);
  } else if (info.kind == DamageKind::Projectile) {
    shakeCameraIfTarget(0.01f, 0, 0, 0.3f);
  }
}

void Ship::die() {
  Random& random = world().random();
  const float a = random.signedUnit(), b = random.signedUnit(), c = random.signedUnit();
  // A random kick in body axes goes through the inverse inertia, so a ship that resists turning
  // spins more slowly, and is then turned into world space.
  const Vector3 spin = shape_->bodyInverseInertia().transform(Vector3(b, a, c)) * 0.05f;
  angularVelocity_ += orientation_.transform(spin);
  const float e = random.unsignedUnit();
  const float f = random.signedUnit(), g = random.signedUnit();
  const Vector3 push(0.2f * g, 0.2f * f, -(0.4f + 0.4f * e));
  velocity_ += orientation_.transform(push) * invMass_;
  setTriggers(false);
  const BreakupTimes breakup = shipServices().createBreakup(*this);
  state_ = ShipState::Dying;
  stateEnd_ = breakup.hullEnd;
  // Has to come before setTeam below, which would replace the team this question is about.
  if (shipServices().isEnemyTeam(team_)) shipServices().raiseEarliestVictoryTime(breakup.end);
  if (isCameraTarget() && shipServices().blackoutOnLoss()) shipServices().setBlackoutTime(stateEnd_);
  setTeam(&defaultTeam);
}

void Ship::applyImpulse(const Impulse& impulse) {
  if (impulse.playSound) playSoundAt(smallCollisionSound.get(), impulse.point, 150, 3.0f);
  RigidBody* other = impulse.other;
  const int32_t otherKind = other ? other->kind() : 0;
  const float lengthSquaredImpulse = lengthSquared(impulse.linear);
  const float impulseLength = lengthSquaredImpulse > 0 ? 1 / fastInverseSqrt(lengthSquaredImpulse) : 0;
  // Heavy ships take less from the same impulse. At inverse mass 0.1 an impulse of 10 gives 10 *
  // 0.19 * 4 = 7.6; at 1 or more it gives 40.
  float amount = impulseLength * std::min(0.9f * invMass_ + 0.1f, 1.0f) * 4;
  DamageInfo info;
  info.point = impulse.point;
  info.kind = DamageKind::Collision;
  info.attacker = otherKind == ShipKind ? static_cast<Ship*>(other) : nullptr;
  if (other) {
    const TeamMember* member = other->teamMember();
    const bool enemy = shipServices().isEnemyTeam(team_);
    if (enemy && member && member->team() == team_) amount = 0;
    if (otherKind == AsteroidKind) {
      const float r = radius();
      if (enemy && !type_->hasFlag(ShipFighter)) {
        amount = 0;
      } else if (r > 10) {
        // Falls with the cube of the radius: a ship of radius 20 takes an eighth.
        amount *= std::pow(10 / r, 3.0f);
      }
    }
  }
  info.amount = amount;
  // Called even with an amount of zero, because takeDamage also puts small ships into recoil after
  // a collision.
  takeDamage(info);
  RigidBody::applyImpulse(impulse);
  if (shipServices().isPlayerShip(*this)) {
    const float turnMax = type_->params.TurnMax;
    const float spinSquared = lengthSquared(angularVelocity_);
    // Halves the excess over TurnMax instead of cutting it off: a spin of 6 with a limit of 2
    // becomes 4.
    if (spinSquared > turnMax * turnMax) angularVelocity_ *= 0.5f + 0.5f * turnMax / std::sqrt(spinSquared);
  }
}

}  // namespace karvossa
