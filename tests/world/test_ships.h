// Ship types built in memory for the flight tests (a box hull, flight values chosen per test) and ship services
// that record what ships ask of the battle, the HUD and the effects.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "render/model.h"
#include "world/controller.h"
#include "world/mounted_weapon.h"
#include "world/ship.h"
#include "world/ship_services.h"
#include "world/ship_type.h"
#include "world/world.h"

namespace karvossa::test {

// A 2 x 2 x 2 box of density 1 (mass 8, collision radius about 1.73) with plain fighter-like values: SpeedMax 20,
// SpeedAcc 10, SpeedDec 5, TurnMax 2, TurnAcc 4, Health 100, no boosts.
class TestShipType {
 public:
  explicit TestShipType(Vector3 half = {1, 1, 1});
  ShipType type;

 private:
  std::unique_ptr<Model> model_;
};

// A World on a test clock, running one step per frame unless a frame of several steps is asked for.
class FlightFixture {
 public:
  FlightFixture();
  ~FlightFixture();
  // Each step is a frame of its own, so the input is polled before every step.
  void runSteps(int count);
  // One frame that runs `steps` steps (at most World::kMaxStepsPerFrame) after a single poll, as a slow frame does.
  void runFrame(int steps);
  void runSeconds(float seconds) { runSteps(static_cast<int>(seconds * 30 + 0.5f)); }
  // A frame `seconds` after the last one, which runs a step only when one has come due by then.
  void runFrameAfter(double seconds);

  World flight;

 private:
  double now_ = 0;
};

// Sets the commands in every step, as a pilot would.
class CommandController : public Controller {
 public:
  void update(float) override { ship->setThrottle(throttle), ship->setSteering(yaw, pitch, roll); }
  float throttle = 0, yaw = 0, pitch = 0, roll = 0;
};

// A secondary that is always ready and counts the steps that asked it to fire.
class ReadySecondary : public MountedWeapon {
 public:
  using MountedWeapon::MountedWeapon;
  void stepAfterCollision(float) override { shots += std::exchange(fireRequested, false); }
  void setTrigger(bool) override {}
  bool isSecondary() const override { return true; }
  bool isSecondaryReady() const override { return true; }
  int shots = 0;
};

// A gun that counts the steps that asked it to fire.
class FiringStepsGun : public ReadySecondary {
 public:
  using ReadySecondary::ReadySecondary;
  bool isSecondary() const override { return false; }
};

class RecordingShipServices : public ShipServices {
 public:
  RecordingShipServices() { setShipServices(this); }
  ~RecordingShipServices() override { setShipServices(nullptr); }

  void createSmokeTrail(Ship& ship, const SmokePoint& point) override;
  void createEscapePod(Ship& ship) override;
  void createTeleportEffect(Ship& ship) override;
  void createRamShield(Ship& ship, float until) override;
  void createEnergyShield(Ship& ship) override;
  bool isPlayerShip(const Ship& ship) const override { return &ship == playerShip; }
  bool isEnemyTeam(const Team* team) const override { return team == enemyTeam; }
  RigidBody* carrier() const override { return carrierBody; }
  void showNotice(const char* text) override;
  void warnEnginesPowering(RigidBody* body, float until) override;
  void toggleTargetLock() override;

  const Ship* playerShip = nullptr;
  const Team* enemyTeam = nullptr;
  RigidBody* carrierBody = nullptr;
  std::vector<std::string> calls;
};

}  // namespace karvossa::test
