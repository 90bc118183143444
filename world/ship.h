// The flying vessel of a battle: fighters, cruisers, starships, the carrier and the capital ships are all Ships,
// told apart by their ShipType. A Ship is a rigid body that its pilot chain steers (world/controller.h) and its
// flight model moves (world/ship_flight.cpp), with the boosts, specials, damage, death and smoke of its type.
//
// The ship owns its weapons, engine washes and looping voices; it does not own its type, its team or its
// controllers. Weapons and effects come from the installed ShipServices, and so do the battle's answers (the
// player's ship, the enemy side, the carrier). All times are the World's simulation time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "render/drawable.h"
#include "world/damageable.h"
#include "world/rigid_body.h"
#include "world/ship_services.h"
#include "world/team.h"

namespace karvossa {

class Controller;
class Voice;
struct PilotStats;
struct ShipType;

enum class ShipState : int32_t { Flying = 0, Recoil = 1, Dying = 2, WarpingOut = 3 };

enum ShipFlags : uint8_t { Visible = 0x1, Invulnerable = 0x2, RollBoostPositive = 0x4, EnergyShieldUp = 0x8 };

struct Steering {
  float yaw = 0;
  float pitch = 0;
  float roll = 0;
};

class Ship : public RigidBody, public Drawable, public Damageable, public TeamMember {
 public:
  // The repair special restores at most this much health per ship.
  static constexpr float kRepairPool = 37.5f;

  // The type's shape must be built; the ship starts in the default team without a pilot.
  Ship(World& world, const ShipType& type, Vector3 position);
  ~Ship() override;

  // WorldObject and RigidBody
  void think(float time) override;
  void stepAfterCollision(float time) override;
  void collect(float renderTime, EffectList& list) override;
  bool handleMessage(const Message& message) override;
  TeamMember* teamMember() override { return this; }
  void applyImpulse(const Impulse& impulse) override;
  float restitution() const override { return 0.6f; }
  float health() const override { return health_; }
  int32_t kind() const override { return ShipKind; }
  Damageable* damageable() override { return this; }
  // A weapon calls it on its owner just before firing.
  virtual void onWeaponFire() {}
  virtual void runController(float time);
  virtual void fly(float time);

  // Drawable
  void draw(const DrawContext& context) override;
  void drawGlow(const DrawContext& context) override;

  // Damageable
  float takeDamage(const DamageInfo& info) override;
  // TeamMember
  void setTeam(Team* team) override;
  Team* team() const override { return team_; }

  // The controller chain.
  void attachController(Controller* controller);
  bool detachController(Controller* controller);
  Controller* controller() const { return controllers_; }
  PilotStats* pilotStats() const;
  void creditDamage(float time, WorldObject* victim, float amount);

  // Weapons.
  void setTriggers(bool pressed);
  void setDamageMultiplier(float factor);
  float damageMultiplier() const { return damageFactor_; }
  void firePrimary();
  void fireSecondary();
  bool hasReadyWeapon() const;
  const std::vector<std::unique_ptr<MountedWeapon>>& weapons() const { return weapons_; }

  // Flight commands: throttle -Reverse to 1; yaw and pitch together at most length 1, roll -1 to 1.
  void setThrottle(float value);
  void setSteering(float yaw, float pitch, float roll);
  void speedBoost(float factor);
  void turnBoost();
  void rollBoost(int32_t direction);
  void setInertialDrift(bool on);
  // Specials; each does nothing unless the type has it and it is ready.
  void teleport();
  void repair();
  void raiseShield();

  bool canSpeedBoost() const;
  bool isSpeedBoosting() const;
  bool canTeleport() const;
  bool canShield() const;
  bool canRepair() const;
  // 0 to 1 for the HUD: the special's readiness, else the best weapon charge.
  float specialCharge() const;

  // Moves the ship and clears the field asteroids it would sit in.
  void placeAt(Vector3 position);
  const ShipType& type() const { return *type_; }
  float maxHealth() const;
  bool isCameraTarget() const;

  float throttle() const { return throttle_; }
  const Steering& steering() const { return steering_; }
  ShipState state() const { return state_; }
  void setState(ShipState state) { state_ = state; }
  float stateEnd() const { return stateEnd_; }
  bool drift() const { return drift_; }
  float frozenUntil() const { return frozenUntil_; }
  float repairPool() const { return repairPool_; }
  float speedBoostEnd() const { return speedBoostEnd_; }
  float speedBoostReady() const { return speedBoostReady_; }
  float nextSmokeHealth() const { return nextSmokeHealth_; }
  float animationPhase() const { return animationPhase_; }
  // A ship brought in by a warp portal takes the portal's phase.
  void setAnimationPhase(float phase) { animationPhase_ = phase; }
  // The pose extrapolated to the render time by the last collect.
  Vector3 renderPosition() const { return renderPosition_; }
  const Matrix3& renderOrientation() const { return renderOrientation_; }

  uint8_t flags = Visible;
  float damageTakenFactor = 1.0f;
  int32_t attackerCount = 0;

 private:
  void drawModel(const DrawContext& context, bool glow);
  // The break-up: spin, push, the battle's and HUD's notice, the default team.
  void die();
  // The followed ship's camera shakes by the kind of the hit.
  void shakeCamera(const DamageInfo& info);
  void startBoostSound(float time);
  // An envelope on the camera (render time now) when it follows this ship.
  void shakeCameraIfTarget(float amplitude, float attack, float hold, float release);
  void shakeForBoost(float duration);
  void updateEngineSounds(float time);
  void createVoices();

  const ShipType* type_;
  float health_;
  float throttle_ = 0;
  Steering steering_;
  float animationPhase_;
  float smoothedSpeed_ = 0;
  Controller* controllers_ = nullptr;
  std::vector<std::unique_ptr<MountedWeapon>> weapons_;
  std::vector<std::unique_ptr<EngineWash>> engineWashes_;
  std::vector<Voice*> voices_;
  float speedBoostEnd_, speedBoostReady_;
  float turnBoostEnd_, turnBoostReady_;
  float rollBoostEnd_, rollBoostReady_;
  ShipState state_ = ShipState::Flying;
  float stateEnd_ = 0;
  float frozenUntil_ = -10000000.0f;
  Vector3 renderPosition_;
  Matrix3 renderOrientation_;
  float repairReady_, repairEnd_;
  float ramShieldEnd_;
  float shieldReady_;
  float teleportReady_;
  Team* team_ = &defaultTeam;
  bool drift_ = false;
  bool soundDrift_ = false;
  float driftFadeStart_;
  float damageFactor_ = 1.0f;
  std::vector<int32_t> smokeOrder_;
  float nextSmokeHealth_ = 0;
  float smokeStep_ = 0;
  float repairPool_ = kRepairPool;
};

}  // namespace karvossa
