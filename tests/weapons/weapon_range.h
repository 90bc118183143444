// A firing range for the weapons' tests: a World on a test clock, box ships flown by pilots that keep their
// statistics and the messages they are sent, and plain sphere bodies.
#pragma once

#include <memory>
#include <vector>

#include "tests/world/test_bodies.h"
#include "tests/world/test_ships.h"
#include "weapons/weapon.h"
#include "world/controller.h"
#include "world/damageable.h"
#include "world/message.h"
#include "world/pilot_stats.h"
#include "world/ship.h"

namespace karvossa::test {

class RangePilot : public Controller {
 public:
  void update(float) override { ship->setThrottle(throttle); }
  PilotStats* pilotStats() override { return &stats; }
  bool handleMessage(const Message& message) override {
    messages.push_back(message);
    return true;
  }

  float throttle = 0;
  PilotStats stats;
  std::vector<Message> messages;
};

// A body that takes damage and keeps what it was handed.
class TargetBody : public RigidBody, public Damageable {
 public:
  TargetBody(World& world, Vector3 position, const CollisionShape* shape) : RigidBody(world, position, shape, false) {}
  Damageable* damageable() override { return this; }
  float health() const override { return 100; }
  float takeDamage(const DamageInfo& info) override {
    hits.push_back(info);
    return info.amount * 0.5f;
  }

  std::vector<DamageInfo> hits;
};

// The registered objects of that class.
template <class T>
int countObjects(const World& world) {
  int count = 0;
  for (ObjectHandle* handle = world.registryHead(); handle; handle = handle->next) {
    if (dynamic_cast<T*>(handle->object)) ++count;
  }
  return count;
}

// A weapon that never fires, built on every mount.
class IdleWeapon : public Weapon {
 public:
  using Weapon::Weapon;
  const WeaponSpec& getSpec() const override { return spec; }
  void fire(float) override {}
  WeaponSpec spec;
};

class IdleWeapons : public RecordingShipServices {
 public:
  MountedWeapon* createWeapon(Ship& ship, const WeaponMount& mount) override { return new IdleWeapon(ship, mount); }
};

class WeaponRange : public FlightFixture {
 public:
  // Red and blue are each other's enemies.
  WeaponRange();
  ~WeaponRange();

  // A 2 x 2 x 2 box ship with its own pilot, in `team` unless null.
  Ship& ship(Vector3 position, Team* team = nullptr);
  RangePilot& pilot(const Ship& ship);
  // A ship of `team` flying steadily along +x at `speed`.
  Ship& crossingShip(Vector3 position, Team* team, float speed);
  // A plain sphere body that takes no damage.
  RigidBody& rock(Vector3 position, float radius);
  TargetBody& target(Vector3 position, float radius);

  TestShipType boxType;
  Team red, blue;

 private:
  std::vector<std::unique_ptr<RangePilot>> pilots_;
  std::vector<std::unique_ptr<TestSphereShape>> shapes_;
};

}  // namespace karvossa::test
