/*
 * Brings in the carrier, sets each squad in a launch bay and gives every ship a route of waypoints
 * out of it. spawnCarrier fixes towardBattle and the carrier's orientation, then calls
 * launchSquads, which reads both and takes its ships from playerShip and friendlyShips, so these
 * must be filled beforehand. launchSquads draws a bay for each squad, shuffles the ships over the
 * slots and turns the path from launchPath into world points. Those points are computed once, from
 * where the carrier stands at that moment.
 */
#include <algorithm>
#include <array>
#include <deque>
#include <numeric>
#include <utility>

#include "base/matrix.h"
#include "base/random.h"
#include "campaign/battle.h"
#include "campaign/carrier_bays.h"
#include "campaign/hud.h"
#include "campaign/launch_bay_attachment.h"
#include "world/scripted_pilot.h"
#include "world/ship.h"
#include "world/ship_type.h"
#include "world/waypoint_pilot.h"
#include "world/world.h"

namespace karvossa {
namespace {

constexpr int kCarrierClass = 0;
constexpr int kBayCount = static_cast<int>(kCarrierLaunchBays.size());
// launchSquads takes a remainder by kBayCount - s, which would be zero for an eleventh squad.
static_assert(BattleOffer::kMaxSquads <= kBayCount, "every squad launches from a bay of its own");
constexpr int kSquadSize = 10;
constexpr float kWarpOutDelay = 11;
constexpr float kLaunchEndAfterStart = 12;
constexpr float kDeepRowDelay = 2;
constexpr float kHeadingLength = 1000;

// In the bay's frame: slots 0 to 4 deeper inside, 5 to 9 near the mouth.
constexpr std::array<Vector3, kSquadSize> kSlotOffsets = {{
    {1.2f, 0.6f, 5.6f},
    {-1.2f, 0.6f, 5.6f},
    {1.2f, -0.6f, 5.6f},
    {-1.2f, -0.6f, 5.6f},
    {0, 0, 5.6f},
    {1.2f, 0.6f, 2.8f},
    {-1.2f, 0.6f, 2.8f},
    {1.2f, -0.6f, 2.8f},
    {-1.2f, -0.6f, 2.8f},
    {0, 0, 2.8f},
}};

struct SlotPath {
  float firstLeg;
  Vector3 side;  // the turn point of the side bays, in the carrier's body frame
  Vector3 rear;  // that of the rear bays
  int mirror;    // the slot on the other side of the bay, for the right-hand bays
};

constexpr std::array<SlotPath, kSquadSize> kSlotPaths = {{
    {15, {3, 7, 0}, {2, 10, -4}, 1},
    {19, {-1.5f, 8.5f, 0}, {5, 10, -4}, 0},
    {15, {2.5f, -6.5f, 0}, {3, 1, 0}, 3},
    {19, {-3, -9, 0}, {-6, 8, 0}, 2},
    {17, {0, 1, 0}, {-2, 11, -1}, 4},
    {15, {2, 10, 0}, {2.5f, 10, -5}, 6},
    {19, {-2, 6.5f, 0}, {5, 9.5f, -3}, 5},
    {15, {3, -7.5f, 0}, {4, 1, 0.5f}, 8},
    {19, {-2.5f, -10.5f, 0}, {-4.5f, 8.5f, 0}, 7},
    {17, {1, -1, 0}, {-1.5f, 11, -0.5f}, 9},
}};

// A ship's way out of its bay in the carrier's body frame: straight out for the first leg, past the turn point
// (rear bays only), to the end point where it boosts.
struct LaunchPath {
  float firstLeg = 0;
  bool hasTurn = false;
  Vector3 turn;
  Vector3 end;
};

LaunchPath launchPath(int bay, int slot) {
  const bool right = bay >= 5;
  // The right-hand bays fly the left-hand paths mirrored.
  const float side = right ? -1.0f : 1.0f;
  // Bay 9, slot 0 uses the data of slot 1: the first leg is 19 + 14 = 33, a.x is -1.5 - 25 =
  // -26.5, and the end point comes out at (61.5, 5, -29).
  const SlotPath& data = kSlotPaths[static_cast<size_t>(right ? kSlotPaths[static_cast<size_t>(slot)].mirror : slot)];
  LaunchPath path;
  path.firstLeg = data.firstLeg;
  if (bay <= 2 || bay >= 7) {
    // The bays further along the side swing wider and fly out further.
    constexpr std::array<float, 3> kShift = {5, 15, 25};
    constexpr std::array<float, 3> kExtraLeg = {1, 7, 14};
    const size_t row = static_cast<size_t>(right ? bay - 7 : bay);
    Vector3 a = data.side;
    a.x -= kShift[row];
    path.firstLeg += kExtraLeg[row];
    path.end = {side * (a.x - 35), a.y - 3.5f, a.z - 29};
    return path;
  }
  Vector3 b = data.rear;
  // Bays 4 and 6 are the lower ones of the rear pairs and swing outward with a longer first leg,
  // while the upper bays 3 and 5 climb 13 higher. Bay 3, slot 0 turns at (-18.5, 30, 28.5).
  if (bay == 4 || bay == 6) {
    b += Vector3(-7, 5, 3);
    path.firstLeg += 2;
  } else {
    b.y += 13;
  }
  path.hasTurn = true;
  path.turn = {side * (b.x - 20.5f), b.y + 7, b.z + 32.5f};
  path.end = {side * (b.x - 16.5f), b.y + 16, b.z - 24.6f};
  return path;
}

}  // namespace

void Battle::spawnCarrier(Random& random, Vector3 launchPoint) {
  const float distance = length(launchPoint);
  // The battle lies around the origin, so the direction is the launch point reversed. A launch
  // point at the origin has no direction and would divide by zero, hence the fixed one.
  towardBattle = distance < 1e-6f ? Vector3(0, -1, 0) : launchPoint * (-1 / distance);
  Ship* ship = new Ship(*flight_, *shipType(kCarrierClass), launchPoint);
  carrier.reset(ship);
  carrierPilot = std::make_unique<ScriptedPilot>();
  ship->attachController(carrierPilot.get());
  Matrix3 heading;
  randomFrameAroundAxis(random, heading, towardBattle);
  // Must precede launchSquads, which reads the orientation back to place the ships and their
  // waypoints.
  ship->setOrientation(heading);
  launchSquads(random);
  carrierPilot->turnAndWarpOut(flight_->time() + kWarpOutDelay, -ship->forward());
}

void Battle::launchSquads(Random& random) {
  launchPilots.clear();
  Ship* carrierShip = carrier.objectAs<Ship>();
  if (!carrierShip) return;
  const Vector3 centreOfMass = carrierShip->type().shape ? carrierShip->type().shape->centreOfMass() : Vector3();
  const Vector3 carrierPosition = carrierShip->position();
  const Matrix3 carrierFrame = carrierShip->orientation();
  auto toWorld = [&](Vector3 bodyPoint) { return carrierPosition + carrierFrame.transform(bodyPoint); };
  const float now = flight_->time();
  Ship* player = playerShip.objectAs<Ship>();

  // Without squads the player launches alone.
  const size_t squads = offer.squads.empty() ? (player ? 1 : 0) : squadCount();
  std::array<int, kBayCount> freeBays;
  std::iota(freeBays.begin(), freeBays.end(), 0);
  for (size_t s = 0; s < squads; ++s) {
    // Entries before s are bays already taken. If squad 0 picks index 7, the swap at the end of
    // the loop puts bay 7 in front and bay 0 at index 7, so no bay is drawn twice.
    const size_t pick = s + random.next() % (kBayCount - s);
    const int bay = freeBays[pick];
    const CarrierLaunchBay& place = kCarrierLaunchBays[static_cast<size_t>(bay)];
    // Bay positions are in model coordinates, but the path points are relative to the centre of
    // mass, so the bays are shifted to match.
    const Vector3 bayOffset = place.position - centreOfMass;
    const Matrix3 bayFrameLocal = Matrix3::fromForwardUp(place.direction, {0, 1, 0});
    const Vector3 bayPosition = toWorld(bayOffset);
    const Matrix3 bayFrame = carrierFrame * bayFrameLocal;
    const Vector3 launchDirection = carrierFrame.transform(place.direction);

    std::vector<Ship*> ships;
    // The player fills a place in squad 0 without being in friendlyShips, so later squads start
    // one index earlier: squad 1 begins at 9 with a player and at 10 without.
    size_t firstWingman = kSquadSize * s;
    if (s == 0 && player) {
      launchBay.destroyObject();
      launchBay.reset(createLaunchBay(*carrierShip, bayOffset, bayFrameLocal));
      ships.push_back(player);
    } else if (player) {
      firstWingman -= 1;
    }
    for (size_t k = firstWingman; ships.size() < kSquadSize && k < friendlyShips.size(); ++k) {
      ships.push_back(friendlyShips[k].objectAs<Ship>());
    }

    const float squadStart = 2 + random.unsignedUnit() * 0.5f;
    for (size_t i = 0; i < ships.size(); ++i) {
      // Picks the ship for slot i from those not yet placed, so the player can end up in any slot.
      std::swap(ships[i], ships[i + random.next() % (ships.size() - i)]);
      Ship& ship = *ships[i];
      ship.setPosition(bayPosition + bayFrame.transform(kSlotOffsets[i]));
      ship.setOrientation(bayFrame);
      float start = now + random.unsignedUnit() + squadStart;
      // Taken before the deep row's delay is added, so the HUD time does not depend on the
      // player's row.
      if (&ship == player) hud.setLaunchEnd(start + kLaunchEndAfterStart);
      // The row near the mouth starts 2 to 3.5 seconds from now and the deep row 4 to 5.5, so the
      // ships in front always leave first.
      if (i <= 4) start += kDeepRowDelay;

      const LaunchPath path = launchPath(bay, static_cast<int>(i));
      std::deque<Waypoint> waypoints;
      waypoints.push_back({Waypoint::Plain, ship.position() + launchDirection * path.firstLeg, 0});
      if (path.hasTurn) waypoints.push_back({Waypoint::Plain, toWorld(path.turn), 0});
      const Vector3 end = toWorld(path.end);
      waypoints.push_back({Waypoint::Boost, end, 0});
      // Measured from each ship's own end point, so the ships head in parallel toward the battle
      // instead of converging on one spot.
      waypoints.push_back({Waypoint::Wait, end + towardBattle * kHeadingLength, 5 + random.unsignedUnit() * 2});
      launchPilots.push_back(std::make_unique<WaypointPilot>(std::move(waypoints), start));
      ship.attachController(launchPilots.back().get());
    }
    std::swap(freeBays[s], freeBays[pick]);
  }
}

void Battle::onLaunchPathDone(Controller*) { ++launchesDone; }

}  // namespace karvossa
