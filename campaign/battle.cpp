/*
 * Carries a battle from its description to a populated flight and back to nothing. A setup call
 * fills the offer and picks the backdrop, acquireResources counts the ship classes so that the
 * next load brings them in, start builds both sides in the given World, and clear followed by
 * releaseResources undoes it. The setup must come before acquireResources, which reads the offer
 * and playerFlies. start and clear share removeFlight, so a new flight begins without the
 * references of the last one.
 */
#include "campaign/battle.h"

#include "base/global_order.h"
#include "base/random.h"
#include "campaign/player_view.h"
#include "campaign/profile.h"
#include "core/clock.h"
#include "world/asteroid_field.h"
#include "world/combat_pilot.h"
#include "world/player_controller.h"
#include "world/race.h"
#include "world/scripted_pilot.h"
#include "world/ship.h"
#include "world/ship_type.h"
#include "world/waypoint_pilot.h"
#include "world/world.h"

namespace karvossa {
namespace {

constexpr int kEarthRace = 1;
constexpr int kDefaultPlayerClass = 1;  // Earth.Shark
constexpr uint32_t kOfferBackdropSeedOffset = 543;
constexpr uint32_t kAttractBackdropSeedOffset = 213;

// From the fixed type table, so that the backdrop is chosen whether or not the types were read.
int raceOfClass(int32_t id) {
  for (const ShipTypeRow& row : shipTypeTable) {
    if (row.id == id) return row.race;
  }
  return kEarthRace;
}

void setBackdrop(int race, uint32_t seed) {
  world.environment().setRace(races[static_cast<size_t>(race)].environment, seed);
}

float totalHealth(const Team& team) {
  float sum = 0;
  for (Ship* member : team.members()) sum += member->health();
  return sum;
}

}  // namespace

[[gnu::init_priority(global_order::kCampaign)]] Battle battle;

Battle::Battle() : flight_(&world) {}

Battle::~Battle() = default;

// briefingStage falls back to -1 here, so a caller that wants a briefing sets it after this call
// and before start. An offer without enemy classes leaves the backdrop as it was.
void Battle::setupFromOffer(const BattleOffer& source, bool flies) {
  offer = source;
  playerFlies = flies;
  briefingStage = -1;
  difficultyScale = 1 / offer.difficulty;
  playerShipClass = profile.shipClass();
  if (!offer.enemyClasses.empty()) {
    setBackdrop(raceOfClass(offer.enemyClasses.front()), (offer.seed ^ kRandomSeedConstant) + kOfferBackdropSeedOffset);
  }
}

void Battle::setupAttract() {
  offer.reset();
  Random clock;
  clock.seedFromTime();
  offer.seed = clock.state();
  offer.kind = BattleKind::Attract;
  playerFlies = false;
  setBackdrop(kEarthRace, (offer.seed ^ kRandomSeedConstant) + kAttractBackdropSeedOffset);
}

void Battle::acquireResources() {
  resourcesHeld = true;
  // A class flown by several ships is counted and recorded once per appearance: two enemies of
  // class 7 give two entries, and releaseResources lowers the count twice.
  auto hold = [this](int32_t id) {
    acquireShipType(id);
    heldShipClasses_.push_back(id);
  };
  if (playerFlies) {
    if (playerShipClass == -1) playerShipClass = kDefaultPlayerClass;
    hold(playerShipClass);
  }
  for (int32_t id : offer.enemyClasses) hold(id);
  for (int32_t id : offer.reinforcementClasses) hold(id);
}

void Battle::releaseResources() {
  if (!resourcesHeld) return;
  for (int32_t id : heldShipClasses_) releaseShipType(id);
  heldShipClasses_.clear();
  world.environment().release();
  resourcesHeld = false;
}

void Battle::start(World& flight, bool attract) {
  started = false;
  flight_ = &flight;
  removeFlight(flight);

  // Every choice of the layout draws from the offer's seed, so an offer is laid out alike whenever it is flown.
  Random layout(offer.seed);
  if (offer.asteroidAmount > 0) {
    const Vector3 centre = randomPointInBall(layout) * (offer.fieldSize * 0.5f);
    flight.createAsteroidField(static_cast<int32_t>(layout.next()), static_cast<int32_t>(offer.asteroidAmount), centre,
                               offer.fieldSize);
  }
  const float now = flight.time();
  outcome = attract ? BattleOutcome::NoPlayer : BattleOutcome::InProgress;
  state = BattleState::Fighting;
  launchesDone = 0;
  reinforcementsSent = false;
  bestSquadScore = 0;
  // The order of the draws from layout is part of the result: an extra draw up here would shift
  // the later placements of the same offer. The flight's own random source takes the clock as
  // well, so it is not tied to the offer alone.
  flight.seedRandom(secondsSinceStart(), layout.next());

  friendlyTeam.clearHostiles();
  friendlyTeam.addHostile(&enemyTeam);
  enemyTeam.clearHostiles();
  enemyTeam.addHostile(&friendlyTeam);

  if (attract) {
    startShowcase();
    state = BattleState::Idle;
  } else {
    spawnEnemies();
    const Vector3 launchPoint = arrangeEnemies(layout);
    spawnPlayerSide(layout);
    spawnCarrier(layout, launchPoint);
    queueBriefing(now, briefingStage);
    setPlayerViewMode(PlayerViewMode::Cockpit);
  }

  reinforcementTime = now;
  // No wave counts as a wave already sent; otherwise the victory test, which needs this flag,
  // would wait for ships that do not exist.
  reinforcementsSent = offer.reinforcementClasses.empty();
  // Must follow spawnEnemies, since the limit is a share of the enemy team's starting health: 0.25
  // of 2000 gives 500.
  reinforcementHealth = offer.reinforcementThreshold * totalHealth(enemyTeam);
  victoryNotBefore = now;
  started = true;
}

void Battle::clear() {
  started = false;
  removeFlight(*flight_);
  flight_ = &world;
}

void Battle::removeFlight(World& flight) {
  // The pending return portal holds the carrier's pilot, so it goes before the pilot does.
  returnPortal.destroyObject();
  launchPilots.clear();
  friendlyPilots.clear();
  carrierPilot.reset();
  playerController.reset();
  enemyShips.clear();
  friendlyShips.clear();
  playerShip.destroyObject();
  carrier.destroyObject();
  launchBay.destroyObject();
  flight.camera.clearShakes();
}

}  // namespace karvossa
