// A firing range for the weapons' tests: a World on a test clock, box ships flown by pilots that keep their
// statistics and the messages they are sent, and plain sphere bodies.
#pragma once

#include <memory>
#include <vector>

#include "tests/world/test_bodies.h"
#include "tests/world/test_ships.h"
#include "world/controller.h"
#include "world/message.h"
#include "world/pilot_stats.h"
#include "world/ship.h"

namespace karvossa::test {

class RangePilot : public Controller {
 public:
  void update(float) override {}
  PilotStats* pilotStats() override { return &stats; }
  bool handleMessage(const Message& message) override {
    messages.push_back(message);
    return true;
  }

  PilotStats stats;
  std::vector<Message> messages;
};

class WeaponRange : public FlightFixture {
 public:
  ~WeaponRange();

  // A 2 x 2 x 2 box ship with its own pilot, in `team` unless null.
  Ship& ship(Vector3 position, Team* team = nullptr);
  RangePilot& pilot(const Ship& ship);
  // A plain sphere body that takes no damage.
  RigidBody& rock(Vector3 position, float radius);

  TestShipType boxType;
  Team red, blue;

 private:
  std::vector<std::unique_ptr<RangePilot>> pilots_;
  std::vector<std::unique_ptr<TestSphereShape>> shapes_;
};

}  // namespace karvossa::test
