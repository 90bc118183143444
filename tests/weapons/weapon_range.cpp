#include "tests/weapons/weapon_range.h"

namespace karvossa::test {

WeaponRange::WeaponRange() {
  red.addHostile(&blue);
  blue.addHostile(&red);
}

WeaponRange::~WeaponRange() { flight.endFlight(); }

Ship& WeaponRange::ship(Vector3 position, Team* team) {
  auto* ship = new Ship(flight, boxType.type, position);
  pilots_.push_back(std::make_unique<RangePilot>());
  ship->attachController(pilots_.back().get());
  if (team) ship->setTeam(team);
  return *ship;
}

Ship& WeaponRange::crossingShip(Vector3 position, Team* team, float speed) {
  Ship& crossing = ship(position, team);
  crossing.setOrientation(Matrix3::fromForwardUp({1, 0, 0}, {0, 1, 0}));
  crossing.setVelocity({speed, 0, 0});
  pilot(crossing).throttle = speed / boxType.type.params.SpeedMax;
  return crossing;
}

RangePilot& WeaponRange::pilot(const Ship& ship) { return *static_cast<RangePilot*>(ship.controller()); }

RigidBody& WeaponRange::rock(Vector3 position, float radius) {
  shapes_.push_back(std::make_unique<TestSphereShape>(radius));
  return *new RigidBody(flight, position, shapes_.back().get(), false);
}

TargetBody& WeaponRange::target(Vector3 position, float radius) {
  shapes_.push_back(std::make_unique<TestSphereShape>(radius));
  return *new TargetBody(flight, position, shapes_.back().get());
}

}  // namespace karvossa::test
