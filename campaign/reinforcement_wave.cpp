// The reinforcement wave: once the enemies together are down to the offer's share of their starting health, the
// offer's reinforcement classes warp in as a group at the edge of the battle, the side nearest the battle
// first. It comes at most once per battle, and the battle cannot be won until their ships have had time to
// arrive.
#include <utility>
#include <vector>

#include "base/random.h"
#include "campaign/battle.h"
#include "campaign/clearance_ray.h"
#include "campaign/hud.h"
#include "weapons/warp_portal.h"
#include "world/controller.h"
#include "world/ship.h"
#include "world/ship_type.h"
#include "world/world.h"

namespace karvossa {
namespace {

constexpr float kCheckInterval = 2;
constexpr float kArrivalTime = 6;
constexpr float kEntryMargin = 200;
constexpr float kPhaseRange = 100000;
// The far side of the group opens this much later than the near side.
constexpr float kOpeningSpread = 4;

struct Arrival {
  WarpPortal* portal;
  const ShipType* type;
  Vector3 place;  // in the group, about its origin
};

}  // namespace

void Battle::updateReinforcements(float time) {
  if (reinforcementsSent || time < reinforcementTime) return;
  float remaining = 0;
  for (const Ship* ship : enemyTeam.members()) remaining += ship->health();
  reinforcementTime += kCheckInterval;
  if (remaining > reinforcementHealth) return;
  hud.announceShips(offer.reinforcementClasses);

  Random& random = world.random();
  std::vector<Arrival> group;
  for (int32_t id : offer.reinforcementClasses) {
    const ShipType* type = shipType(id);
    if (!type) continue;
    const float phase = static_cast<float>(random.next()) * (kPhaseRange / 4294967296.0f);
    group.push_back({new WarpPortal(world, *type, phase), type, {}});
  }
  for (size_t k = group.size(); k >= 2; --k) std::swap(group[k - 1], group[random.next() % k]);

  std::vector<PlacedSphere> placed;
  float extent = 0;
  for (Arrival& arrival : group) {
    const Vector3 direction = randomPointInBall(random).normalized();
    const float radius = arrival.type->shape->getRadius();
    const float distance = clearDistance(placed, direction, radius);
    if (distance > 0) extent = std::max(extent, distance + radius);
    arrival.place = direction * distance;
    placed.push_back({arrival.place, radius});
  }

  const Vector3 heading = randomPointInBall(random).normalized();
  const Vector3 entry = pointBeyondBattle(heading, extent + kEntryMargin);
  Matrix3 frame;
  randomFrameAroundAxis(random, frame, heading);
  for (const Arrival& arrival : group) {
    arrival.portal->setPosition(arrival.place + entry);
    arrival.portal->setOrientation(frame);
    // A lone portal (no extent) opens at once.
    const float lag = static_cast<float>(random.next()) * (1.0f / 8589934592.0f);
    const float depth = extent > 0 ? 0.5f - 0.5f * dot(arrival.place, heading) / extent : 0;
    Controller* pilot = createEnemyPilot(*arrival.type);
    if (pilot) pilot->owned = true;
    arrival.portal->scheduleWarpIn(time, pilot, &enemyTeam, extent > 0 ? lag + kOpeningSpread * depth : 0);
  }
  reinforcementsSent = true;
  reinforcementTime = time + kArrivalTime;
}

}  // namespace karvossa
