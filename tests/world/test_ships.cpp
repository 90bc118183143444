/*
 * Builds a box-hulled ship type in memory, drives a World from a clock that the test sets, and
 * turns ship service calls into strings. The frame runners move the fixture's time first and then
 * call advance, because the World reads that time through the clock callback.
 */
#include "tests/world/test_ships.h"

#include <sstream>

#include "tests/world/test_models.h"
#include "world/mesh_shape.h"

namespace karvossa::test {

TestShipType::TestShipType(Vector3 half) : model_(modelFromSoup(boxSoup(half))) {
  type.id = 0;
  type.race = 1;
  ShipParams& p = type.params;
  p.SpeedMax = 20;
  p.SpeedAcc = 10;
  p.SpeedDec = 5;
  p.Reverse = 0.5f;
  p.TurnMax = 2;
  p.TurnAcc = 4;
  p.TurnRetain = 1;
  p.Health = 100;
  type.shape = std::make_unique<MeshShape>(*model_, 1.0f, 1.0f);
  // Density 1 makes mass equal to volume: the default box has volume 8, so its inverse mass is
  // 0.125.
  type.inverseMass = 1 / type.shape->volume();
}

FlightFixture::FlightFixture() {
  flight.setClock([this] { return now_; });
  flight.reset();
  // Seeding sets the clock base to the current time; the flight, paused since the reset, is
  // released only after that.
  flight.seedRandom(now_, 5);
  flight.setPaused(false, now_);
}

FlightFixture::~FlightFixture() { flight.endFlight(); }

void FlightFixture::runSteps(int count) {
  for (int i = 0; i < count; ++i) runFrame(1);
}

void FlightFixture::runFrame(int steps) {
  // Half a step of margin keeps rounding from losing or adding a step: one step of 1/30 s puts the
  // clock 0.05 s past the flight's time.
  now_ = flight.clockBase() + flight.time() + (steps + 0.5) * World::kStepLength;
  flight.advance();
}

void FlightFixture::runFrameAfter(double seconds) {
  now_ += seconds;
  flight.advance();
}

void RecordingShipServices::createSmokeTrail(Ship&, const SmokePoint& point) {
  std::ostringstream out;
  out << "smoke " << point.offset.x;
  calls.push_back(out.str());
}
void RecordingShipServices::createEscapePod(Ship&) { calls.push_back("escape pod"); }
void RecordingShipServices::createTeleportEffect(Ship&) { calls.push_back("teleport"); }
void RecordingShipServices::createRamShield(Ship&, float) { calls.push_back("ram shield"); }
void RecordingShipServices::createEnergyShield(Ship&) { calls.push_back("energy shield"); }
void RecordingShipServices::showNotice(const char* text) { calls.push_back(text); }
void RecordingShipServices::warnEnginesPowering(RigidBody*, float until) {
  calls.push_back("engines powering until " + std::to_string(static_cast<int>(until)));
}
void RecordingShipServices::toggleTargetLock() { calls.push_back("toggle lock"); }

}  // namespace karvossa::test
