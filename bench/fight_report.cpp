// The fight report: how the data set's battles come out, printed as four tables (a report, not a benchmark): the
// fighter duels, the asteroid crashes, the beams and the campaign, in that order.
//
// Fighter duels: six fighters of one type against six of another, from 80 seeds each, flown by combat pilots
// until one side is gone or five minutes have passed. On equal terms each side should win about as often as
// the other.
//
// The campaign: the three stage battles of the campaign from 80 seeds each, entered as the game enters them for a
// prisoner who has won the stages before, with the player's ship (a Shark, the Spearhead in the Final) flown
// instead of the player by one of five seats:
// - middling: a combat pilot of middling skill, who swerves round what he would hit as a practised player does;
// - novice: a skilled bound on a player who knows nothing of the game's dangers: he turns time-optimally straight
//   at the nearest enemy of the whole enemy side wherever it is, from true positions with no delay, holds the
//   trigger while it is near the nose, and is blind to incoming fire and to what lies in his way, with no
//   secondary and no shield;
// - newcomer: a model of a person new to the game, who sees the screen a quarter of a second late and knows only
//   what the HUD shows (the target marker, the radar's blips), steers by the mouse pointer through the game's own
//   mouse flight and takes a second and a half to find his next target;
// - briefed: the newcomer who also presses Special as he closes on his target, as the Final's briefing tells him;
// - idle: a player who only holds full throttle once the autopilot hands over.
// Each flies in the player's controller's place, and the battle sees him as it sees the game's player: the enemy's
// guns and beams find no target at the head of his pilot chain, and the HUD chooses its target in every step (the
// middling pilot, a combat pilot, still counts among his target's attackers). The newcomers and the idle player
// are people at the controls (tests/campaign/hands_pilot.h): their hands go onto input devices before each frame,
// and the frame's poll and a player controller fly the ship from them, so they fly as the game's player does
// however many steps a frame runs.
// A battle ends one of three ways: won (the last enemy is gone), downed (the player's ship is gone, which loses
// the battle) or timed out (neither after kBattleLimit: in the game it would go on, the squad unable to finish the
// enemy). Every battle should still be on when the player
// takes the stick. The first should be won by the newcomer and by the novice nine times in ten or more, the
// newcomer downed one time in ten at most and most of the squad alive, the novice's hull hurt, and by the squad
// without the player one time in five at most. The second should be won by the newcomer, the novice and the
// middling pilot seven times in ten or more, more than a third of the squad alive a minute after the hand-over,
// and by the squad alone three times in ten at most. The Final should be won by the briefed newcomer one time in
// two or more, by the novice and the middling pilot two times in five or more, most of the squad alive a minute
// in, and by the squad alone one time in ten at most. Each row also gives what the results screen shows of the player:
// his hits per shot, his score, his rank on the HUD and his part of the scores of the ten it ranks.
//
// The beams: the player's Shark held in each beam of the capital ships of the first two battles should live
// long enough to see what is hitting it and get out.
//
// Asteroid crashes: the player's ship of the second battle, out of harm's way of the enemy, flown at full
// throttle straight into rocks of the field (whatever face it meets, so head-on and glancing both) at its top
// speed and at its boost's: the hull it has lost 3 s after the first touch. A crash should hurt, never kill.
//
// KARVOSSA_FIGHT_DATA, when set, names the data folder to read instead of <build>/game/Data (a copy with changed
// values, for trying them). The campaign, crash and beam tables need an X display for the batch load of the
// models (run them under Xvfb, as scripts/bench does).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/subsystems.h"
#include "bench/bench_window.h"
#include "campaign/battle.h"
#include "campaign/battle_entry.h"
#include "campaign/hud.h"
#include "core/resource_locator.h"
#include "tests/campaign/hands_pilot.h"
#include "tests/campaign/stage_battle.h"
#include "tests/weapons/beam_sight.h"
#include "tests/weapons/fighter_battle.h"
#include "weapons/beam_gun.h"
#include "weapons/weapon_specs.h"
#include "world/ai_pilot.h"
#include "world/asteroid_field.h"
#include "world/asteroid_type.h"
#include "world/combat_pilot.h"
#include "world/field_asteroid.h"
#include "world/race.h"
#include "world/ship.h"
#include "world/ship_type.h"
#include "world/world.h"

namespace karvossa {
namespace {

constexpr int kDuelSeeds = 80;  // unless the command line asks for others
constexpr int kDuelSteps = 300 * 30;
constexpr int kCampaignSeeds = 80;  // unless the command line asks for others
const char* const kStageNames[] = {"0", "1", "Final"};
constexpr float kBattleLimit = 600;  // seconds of battle time
constexpr float kMiddlingSkill = 0.5f;
// How long after the launch autopilot hands over the enemies' health is looked at: about when a new player,
// past the autopilot's count-down and the radio, first finds them.
constexpr float kFirstLook = 30;

void duelRow(int first, int second, int seeds) {
  int firstWins = 0, secondWins = 0, firstLost = 0, secondLost = 0;
  double seconds = 0;
  std::string firstName, secondName;  // the types live as long as a duel
  for (int seed = 1; seed <= seeds; ++seed) {
    test::FighterBattle duel(first, second, static_cast<uint32_t>(seed));
    if (!duel.ready()) return;
    firstName = shipType(first)->name;
    secondName = shipType(second)->name;
    duel.launch();
    int step = 0;
    for (; step < kDuelSteps; ++step) {
      duel.step();
      if (duel.lost(true) == test::FighterBattle::kPerSide || duel.lost(false) == test::FighterBattle::kPerSide) break;
    }
    firstWins += duel.lost(false) == test::FighterBattle::kPerSide && duel.lost(true) < test::FighterBattle::kPerSide;
    secondWins += duel.lost(true) == test::FighterBattle::kPerSide && duel.lost(false) < test::FighterBattle::kPerSide;
    firstLost += duel.lost(true);
    secondLost += duel.lost(false);
    seconds += step / 30.0;
  }
  std::printf("%-20s %-20s %5d%% %5d%% %8.1f %8.1f %8.0f\n", firstName.c_str(), secondName.c_str(),
              100 * firstWins / seeds, 100 * secondWins / seeds, static_cast<double>(firstLost) / seeds,
              static_cast<double>(secondLost) / seeds, seconds / seeds);
}

void duelTable(int seeds) {
  std::printf("Fighter duels, 6 v 6, %d seeds each (wins; ships lost per battle; mean seconds)\n", seeds);
  std::printf("%-20s %-20s %6s %6s %8s %8s %8s\n", "first", "second", "first", "second", "lost 1", "lost 2", "time");
  for (int earth : {1, 2, 3, 4, 5, 15}) {
    for (int alien : {12, 13}) duelRow(earth, alien, seeds);
  }
  duelRow(12, 13, seeds);
  std::printf("\n");
}

// The skilled bound in the pilot's seat. He locks the nearest enemy and keeps it until it is gone, turns at full
// stick straight at it (no lead), holds the trigger while it is within test::kTriggerCone of the nose, and boosts
// only to close a long way to it. He does not see incoming fire (no avoidance of shots or mines) nor swerve round the
// ships and rocks in his way, and never fires a secondary weapon or raises a shield.
class NovicePilot : public AIPilot {
 public:
  PilotStats* pilotStats() override { return &stats_; }
  Ship* currentTarget() override { return target_.objectAs<Ship>(); }
  const AIParams& params() const override { return kBlind; }

  void think(float, SteeringWish& wish, AvoidanceSum& avoidance) override {
    avoidance.weight = 0;
    wish.speed = 1;
    const Ship* target = lockedTarget();
    if (!target) return;
    const Vector3 toTarget = target->position() - ship->position();
    wish.direction = toTarget.normalized();
    wish.turnGain = 1;
    if (length(toTarget) > test::kBoostDistance && onNose(*target)) ship->speedBoost(1);
  }

  void update(float time) override {
    AIPilot::update(time);
    const Ship* target = currentTarget();
    if (target && onNose(*target)) ship->firePrimary();
  }

 private:
  static constexpr AIParams kBlind{0, 0, AIParams{}.avoidWeight};

  bool onNose(const Ship& target) const {
    return dot(ship->forward(), (target.position() - ship->position()).normalized()) > test::kTriggerCone;
  }

  const Ship* lockedTarget() {
    const Ship* target = target_.objectAs<Ship>();
    if (target && target->health() > 0) return target;
    Ship* nearest = nullptr;
    float nearestDistance = 1e30f;
    for (Ship* enemy : battle.enemyTeam.members()) {
      const float distance = lengthSquared(enemy->position() - ship->position());
      if (enemy->health() > 0 && distance < nearestDistance) nearest = enemy, nearestDistance = distance;
    }
    target_.reset(nearest);
    return nearest;
  }

  ObjectRef target_;
  PilotStats stats_;
};

enum class Seat { Middling, Novice, Newcomer, Briefed, Idle };
constexpr Seat kSeats[] = {Seat::Middling, Seat::Novice, Seat::Newcomer, Seat::Briefed, Seat::Idle};
constexpr const char* kSeatNames[] = {"middling", "novice", "newcomer", "briefed", "idle"};

const char* seatName(Seat seat) { return kSeatNames[static_cast<int>(seat)]; }

// What one campaign battle came to.
struct BattleRecord {
  bool won = false;
  bool playerDown = false;
  bool timedOut = false;  // still in progress at kBattleLimit
  float seconds = 0;
  int wingmenLost = 0;
  int wingmen = 0;
  int wingmenAliveAfterMinute = 0;   // 60 s after the hand-over, or at the end of a shorter battle
  float lowestHull = 1;              // the player's, as a share of full
  float enemyHealthAtFirstLook = 0;  // share of the enemies' starting health left kFirstLook after the hand-over
  float playerShare = 0;             // of all the damage the friendly side dealt to the enemy
  int shots = 0;
  int hits = 0;          // of the enemy
  float score = 0;       // the player's on the results screen
  int rank = 0;          // the HUD's, at the end
  float scoreShare = 0;  // of the scores of the player and the first nine wingmen
};

float enemyHealth() {
  float health = 0;
  for (const ObjectRef& ref : battle.enemyShips) {
    if (const Ship* ship = ref.objectAs<Ship>()) health += ship->health();
  }
  return health;
}

int wingmenAlive() {
  int alive = 0;
  for (const ObjectRef& ref : battle.friendlyShips) {
    const Ship* ship = ref.objectAs<Ship>();
    alive += ship && ship->health() > 0;
  }
  return alive;
}

// Enters the campaign's stage battle of a prisoner whose offers are drawn from the seed, as the game enters it.
void enterStage(int stage, uint32_t seed) {
  test::setUpStageBattle(stage, seed);
  enterBattle(false);
}

BattleRecord flyStage(int stage, uint32_t seed, Seat seat) {
  enterStage(stage, seed);

  BattleRecord record;
  double now = 0;
  world.setClock([&now] { return now; });
  Ship* player = battle.playerShip.objectAs<Ship>();
  CombatPilot middling;
  middling.fixSkills(kMiddlingSkill, kMiddlingSkill, kMiddlingSkill);
  NovicePilot novice;
  test::NewcomerPilot newcomer(seat == Seat::Briefed);
  test::HandsPilot idle;
  Controller& pilot = seat == Seat::Middling                            ? static_cast<Controller&>(middling)
                      : seat == Seat::Novice                            ? static_cast<Controller&>(novice)
                      : seat == Seat::Newcomer || seat == Seat::Briefed ? static_cast<Controller&>(newcomer)
                                                                        : idle;
  test::PlayerSeat seated(pilot);
  if (!player || !seated.take(*player)) return record;
  record.wingmen = static_cast<int>(battle.friendlyShips.size());
  const float startHealth = enemyHealth();
  float handOver = -1;
  bool looked = false, counted = false;
  // The battle judges the player by his score against the best wingman's: the pilot's score is the player's.
  world.setStepListener([&](float time) {
    battle.playerController->stats = *pilot.pilotStats();
    battle.update(time);
  });
  now = world.clockBase() + world.time();
  world.setPaused(false, now);
  auto* hands = dynamic_cast<test::HandsPilot*>(&pilot);
  while (battle.outcome == BattleOutcome::InProgress && world.time() < kBattleLimit) {
    if (hands) hands->beforeFrame();
    now = world.clockBase() + world.time() + 1.5 * World::kStepLength;
    world.advance();
    const bool flying = battle.playerShip.object() != nullptr;
    record.lowestHull = std::min(record.lowestHull, flying ? player->health() / player->maxHealth() : 0);
    if (handOver < 0 && flying && player->controller() == &seated) handOver = world.time();
    if (!looked && handOver >= 0 && world.time() >= handOver + kFirstLook) {
      looked = true;
      record.enemyHealthAtFirstLook = startHealth > 0 ? enemyHealth() / startHealth : 0;
    }
    if (!counted && handOver >= 0 && world.time() >= handOver + 60) {
      counted = true;
      record.wingmenAliveAfterMinute = wingmenAlive();
    }
  }
  if (!counted) record.wingmenAliveAfterMinute = wingmenAlive();
  record.won = battle.outcome == BattleOutcome::Won;
  record.playerDown = !battle.playerShip.object();
  record.timedOut = battle.outcome == BattleOutcome::InProgress;
  record.seconds = world.time();
  for (const ObjectRef& ref : battle.friendlyShips) record.wingmenLost += ref.objectAs<Ship>() == nullptr;
  float squadDamage = pilot.pilotStats()->enemyDamage;
  for (size_t i = 0; i < battle.friendlyPilots.size(); ++i)
    squadDamage += battle.friendlyPilots[i]->pilotStats()->enemyDamage;
  record.playerShare = squadDamage > 0 ? pilot.pilotStats()->enemyDamage / squadDamage : 0;
  record.shots = pilot.pilotStats()->shots;
  record.hits = pilot.pilotStats()->enemyHits;
  record.score = battle.playerScore(pilot.pilotStats()->enemyDamage);
  record.rank = Hud::squadRank();
  float scores = record.score;
  for (size_t i = 0; i < std::min<size_t>(9, battle.friendlyPilots.size()); ++i)
    scores += battle.friendlyPilots[i]->pilotStats()->enemyDamage;
  record.scoreShare = scores > 0 ? record.score / scores : 0;
  world.setStepListener([](float time) { battle.update(time); });
  endBattle();
  return record;
}

constexpr int kCrashSeeds = 10;
constexpr float kCrashWatch = 3;  // seconds after the first touch

// Full throttle along one line, blind to the rocks ahead.
class RammingPilot : public AIPilot {
 public:
  explicit RammingPilot(Vector3 direction) : direction_(direction) {}
  void think(float, SteeringWish& wish, AvoidanceSum& avoidance) override {
    avoidance.weight = 0;
    wish.direction = direction_;
    wish.turnGain = 1;
    wish.speed = 1;
  }

 private:
  Vector3 direction_;
};

// The nearest rock of at least `size` in radius within 200 of the point, or none.
const FieldAsteroid* rockNear(Vector3 point, float size) {
  struct Search {
    Vector3 point;
    float size;
    const FieldAsteroid* nearest = nullptr;
    float distance = 1e30f;
  } search{point, size};
  const Vector3 axes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vector3& axis : axes) {
    const Matrix3 look = Matrix3::fromForwardUp(axis, std::fabs(axis.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0));
    world.asteroidField->forEachVisible(
        point, look, 1, 1, 200,
        [](FieldAsteroid& rock, void* data) {
          auto& s = *static_cast<Search*>(data);
          const float d = length(rock.position() - s.point);
          if (rock.radius() >= s.size && d < s.distance) s.nearest = &rock, s.distance = d;
        },
        &search);
  }
  return search.nearest;
}

// The share of the hull lost kCrashWatch after the player's ship first touched a rock at `speed`, aimed at its
// centre or past it by `offset` of its radius; negative when no rock lay within reach.
float crash(uint32_t seed, float speed, float offset) {
  enterStage(1, seed);
  float lost = -1;
  Ship* player = battle.playerShip.objectAs<Ship>();
  double now = world.clockBase() + world.time();
  world.setClock([&now] { return now; });
  world.setPaused(false, now);
  const auto step = [&now] {
    now = world.clockBase() + world.time() + 1.5 * World::kStepLength;
    world.advance();
  };
  // The first large rock near one of the enemies once the battle has begun; the player's ship is moved next to it.
  for (int steps = 0; steps < 30 * 20; ++steps) step();
  const FieldAsteroid* rock = nullptr;
  for (size_t i = 0; player && world.asteroidField && !rock && i < battle.enemyShips.size(); ++i) {
    if (const Ship* enemy = battle.enemyShips[(i + seed) % battle.enemyShips.size()].objectAs<Ship>())
      rock = rockNear(enemy->position(), 6);
  }
  if (rock) {
    const Vector3 centre = rock->position();
    Vector3 direction = (centre - player->position()).normalized();
    const Vector3 side = cross(direction, std::fabs(direction.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0));
    const Vector3 start = centre - direction * (rock->radius() + 20) - side.normalized() * (offset * rock->radius());
    direction = (centre - start).normalized();
    while (Controller* head = player->controller()) player->detachController(head);
    player->setTeam(&defaultTeam);  // no enemy aims at it
    RammingPilot pilot((centre - side.normalized() * (offset * rock->radius()) - start).normalized());
    player->placeAt(start);
    player->setOrientation(Matrix3::fromForwardUp(direction, side.normalized()));
    player->setVelocity(direction * speed);
    player->attachController(&pilot);
    const float full = player->health();
    float touched = -1;
    for (int steps = 0; steps < 30 * 10 && battle.playerShip.object(); ++steps) {
      step();
      if (touched < 0 && player->health() < full) touched = world.time();
      if (touched >= 0 && world.time() >= touched + kCrashWatch) break;
    }
    lost = touched < 0 ? 0 : 1 - (battle.playerShip.object() ? player->health() : 0) / player->maxHealth();
    if (battle.playerShip.object()) player->detachController(&pilot);
  }
  endBattle();
  return lost;
}

void crashTable() {
  std::printf("Asteroid crashes of the player's Shark, %d rocks each: the hull lost %.0f s after the first touch\n",
              kCrashSeeds, kCrashWatch);
  std::printf("%-8s %-10s %6s %8s %8s %8s\n", "speed", "aim", "rocks", "mean", "worst", "killed");
  for (const float speed : {24.0f, 60.0f}) {
    for (const float offset : {0.0f, 0.8f}) {
      int rocks = 0, killed = 0;
      float sum = 0, worst = 0;
      for (uint32_t seed = 1; seed <= kCrashSeeds; ++seed) {
        const float lost = crash(seed * 104729, speed, offset);
        if (lost < 0) continue;
        ++rocks;
        sum += lost;
        worst = std::max(worst, lost);
        killed += lost >= 1;
      }
      std::printf("%-8.0f %-10s %6d %7.0f%% %7.0f%% %8d\n", speed, offset > 0 ? "glancing" : "head-on", rocks,
                  rocks ? 100 * sum / static_cast<float>(rocks) : 0, 100 * worst, killed);
    }
  }
  std::printf("\n");
}

constexpr float kBeamWatch = 60;  // seconds
constexpr float kBeamDistance = 150;
constexpr float kInsideTargeting = 0.8f;  // of a beam's targeting reach

const char* sectionName(const WeaponSpec& spec) {
  for (const WeaponSection& section : weaponSections())
    if (section.record == &spec) return section.name;
  return "?";
}

// A beam turret of an enemy ship of a stage battle: the ship's place in the battle's enemy list and the turret's
// among its weapons.
struct BeamMount {
  int stage;
  size_t enemy;
  size_t weapon;
};

// Every beam turret of the capital ships of the first two battles, once per ship type and turret.
std::vector<BeamMount> capitalBeams() {
  std::vector<BeamMount> mounts;
  std::vector<std::pair<int, size_t>> seen;  // ship type and turret
  for (int stage = 0; stage < 2; ++stage) {
    enterStage(stage, 7919);
    for (size_t i = 0; i < battle.enemyShips.size(); ++i) {
      const Ship* ship = battle.enemyShips[i].objectAs<Ship>();
      if (!ship || ship->type().hasFlag(ShipFighter)) continue;
      for (size_t w = 0; w < ship->weapons().size(); ++w) {
        if (!dynamic_cast<BeamGun*>(ship->weapons()[w].get())) continue;
        const std::pair<int, size_t> key{ship->type().id, w};
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
        seen.push_back(key);
        mounts.push_back({stage, i, w});
      }
    }
    endBattle();
  }
  return mounts;
}

// The player's Shark at full hull held still in the turret's sight (150 away, or nearer where the beam's
// targeting reaches less far), every ship held still and every other weapon silent: the seconds from the first
// hit to the Shark's death and the seconds of them that the beam shone.
void beamRow(const BeamMount& mount) {
  enterStage(mount.stage, 7919);
  Ship* shark = battle.playerShip.objectAs<Ship>();
  Ship* owner = battle.enemyShips[mount.enemy].objectAs<Ship>();
  BeamGun* beam = dynamic_cast<BeamGun*>(owner->weapons()[mount.weapon].get());
  std::vector<Ship*> ships{shark, owner};
  for (const auto* list : {&battle.enemyShips, &battle.friendlyShips}) {
    for (const ObjectRef& ref : *list)
      if (Ship* ship = ref.objectAs<Ship>()) ships.push_back(ship);
  }
  for (Ship* ship : ships) {
    while (Controller* head = ship->controller()) ship->detachController(head);
    ship->setVelocity({});
    ship->setAngularVelocity({});
  }
  const float distance = std::min(kBeamDistance, kInsideTargeting * beam->beamSpec().BeamMaxTargetLength);
  double now = world.clockBase() + world.time();
  world.setClock([&now] { return now; });
  world.setPaused(false, now);
  const auto step = [&now] {
    now = world.clockBase() + world.time() + 1.5 * World::kStepLength;
    world.advance();
  };
  const std::optional<Vector3> spot = test::placeWhereBeamFires(*beam, *shark, distance, step);
  if (!spot) {
    std::printf("%-6s %-10s %-18s %4.0f  no spot in its cone where it sees the Shark\n", kStageNames[mount.stage],
                owner->type().displayName.c_str(), sectionName(beam->beamSpec()), distance);
    endBattle();
    return;
  }
  beam->setTrigger(true);
  float firstHit = -1, inBeam = 0, death = -1;
  float hull = shark->health();
  const float start = world.time();
  while (world.time() < start + kBeamWatch && death < 0) {
    shark->setPosition(*spot);
    shark->setVelocity({});
    owner->setVelocity({});
    owner->setAngularVelocity({});
    step();
    if (!battle.playerShip.object()) break;
    if (shark->health() < hull && firstHit < 0) firstHit = world.time();
    hull = shark->health();
    if (world.time() > beam->fireTime + beam->beamSpec().StartDuration && world.time() < beam->beamEndTime)
      inBeam += World::kStepLength;
    if (shark->health() <= 0) death = world.time();
  }
  std::printf("%-6s %-10s %-18s %4.0f  ", kStageNames[mount.stage], owner->type().displayName.c_str(),
              sectionName(beam->beamSpec()), distance);
  if (firstHit < 0) {
    std::printf("never hit in %.0f s\n", kBeamWatch);
  } else if (death < 0) {
    std::printf("alive after %.0f s, %4.1f s of them in the beam\n", kBeamWatch, inBeam);
  } else {
    std::printf("dead %4.1f s after the first hit, %4.1f s of them in the beam\n", death - firstHit, inBeam);
  }
  endBattle();
}

void beamTable() {
  std::printf(
      "A Shark at full hull held ahead of each beam of the capital ships of battles 0 and 1 (at the distance "
      "given)\n");
  for (const BeamMount& mount : capitalBeams()) beamRow(mount);
  std::printf("\n");
}

// One row for each battle and pilot in the player's seat, from `seeds` seeds counted from `firstSeed`;
// `onlyStage` below 0 flies all three battles, an empty `onlySeat` every pilot.
void campaignTable(int onlyStage, const std::string& onlySeat, int seeds, int firstSeed) {
  std::printf(
      "The campaign, %d seeds each (%d to %d), the player's ship flown by a combat pilot of middling skill, a skilled "
      "novice, a newcomer, a briefed newcomer or an idle player\n",
      seeds, firstSeed, firstSeed + seeds - 1);
  const char* const header = "%-6s %-9s %5s %6s %5s %8s %12s %10s %8s %10s %9s %6s %7s %5s %6s\n";
  std::printf(header, "battle", "pilot", "won", "downed", "timed", "seconds", "wingmen lost", "alive 60 s", "lowest",
              "enemy left", "player's", "hits/", "results", "rank", "score");
  std::printf(header, "", "", "", "", "out", "", "", "after", "hull", "30 s after", "part of", "shots", "score", "",
              "share");
  std::printf(header, "", "", "", "", "", "", "", "hand-over", "", "hand-over", "damage", "", "", "", "");
  for (int stage = 0; stage < 3; ++stage) {
    if (onlyStage >= 0 && stage != onlyStage) continue;
    for (const Seat seat : kSeats) {
      if (!onlySeat.empty() && onlySeat != seatName(seat)) continue;
      int won = 0, downed = 0, timedOut = 0, lost = 0, wingmen = 0, alive = 0, shots = 0, hits = 0, rank = 0;
      float seconds = 0, left = 0, share = 0, hull = 0, score = 0, scoreShare = 0;
      for (uint32_t seed = static_cast<uint32_t>(firstSeed); seed < static_cast<uint32_t>(firstSeed + seeds); ++seed) {
        const BattleRecord r = flyStage(stage, seed * 7919, seat);
        // Each battle on the error stream, for watching a long run.
        std::fprintf(stderr, "battle %s %s seed %u: %s in %.0f s, %d of %d wingmen lost, %d alive 60 s in\n",
                     kStageNames[stage], seatName(seat), seed,
                     r.won        ? "won"
                     : r.timedOut ? "timed out"
                                  : "downed",
                     r.seconds, r.wingmenLost, r.wingmen, r.wingmenAliveAfterMinute);
        won += r.won;
        downed += r.playerDown;
        timedOut += r.timedOut;
        lost += r.wingmenLost;
        wingmen = r.wingmen;
        alive += r.wingmenAliveAfterMinute;
        seconds += r.seconds;
        hull += r.lowestHull;
        left += r.enemyHealthAtFirstLook;
        share += r.playerShare;
        shots += r.shots;
        hits += r.hits;
        score += r.score;
        rank += r.rank;
        scoreShare += r.scoreShare;
      }
      const auto mean = [seeds](float sum) { return sum / static_cast<float>(seeds); };
      std::printf(
          "%-6s %-9s %2d/%-2d %6d %5d %8.0f %5.1f of %-3d %10.1f %7.0f%% %9.0f%% %8.0f%% %6.2f %7.0f %5.1f %5.0f%%\n",
          kStageNames[stage], seatName(seat), won, seeds, downed, timedOut, mean(seconds),
          mean(static_cast<float>(lost)), wingmen, mean(static_cast<float>(alive)), 100 * mean(hull), 100 * mean(left),
          100 * mean(share), shots > 0 ? static_cast<float>(hits) / static_cast<float>(shots) : 0, mean(score),
          mean(static_cast<float>(rank)), 100 * mean(scoreShare));
      std::fflush(stdout);
    }
  }
  std::printf("\n");
}

}  // namespace
}  // namespace karvossa

// "duels", "crashes", "beams" or "campaign" prints that table alone: "duels 60" from 60 seeds, "campaign 1" only
// the rows of battle 1 (0, 1 or Final), "campaign 1 novice" only its novice's row (a seat's name, or
// "all" for every pilot), "campaign 1 all 40" those rows from 40 seeds, and "campaign 1 all 40 41" from the 40
// that start at seed 41, so that a long run can be split. Anything else (such as a benchmark flag) prints all the
// tables.
int main(int argc, char** argv) {
  using namespace karvossa;
  if (const char* data = std::getenv("KARVOSSA_FIGHT_DATA")) test::FighterBattle::dataFolder = data;
  const std::string only = argc > 1 ? argv[1] : "";
  const std::string stageName = only == "campaign" && argc > 2 ? argv[2] : "";
  const auto* stage = std::find_if(std::begin(kStageNames), std::end(kStageNames),
                                   [&stageName](const char* name) { return stageName == name; });
  const int onlyStage = stage == std::end(kStageNames) ? -1 : static_cast<int>(stage - std::begin(kStageNames));
  const std::string seat = only == "campaign" && argc > 3 ? argv[3] : "";
  const std::string onlySeat = seat == "all" ? "" : seat;
  const int seeds = only == "campaign" && argc > 4 ? std::max(std::atoi(argv[4]), 1) : kCampaignSeeds;
  const int firstSeed = only == "campaign" && argc > 5 ? std::max(std::atoi(argv[5]), 1) : 1;
  const int duelSeeds = only == "duels" && argc > 2 ? std::max(std::atoi(argv[2]), 1) : kDuelSeeds;
  if (only != "campaign" && only != "crashes" && only != "beams") duelTable(duelSeeds);
  std::fflush(stdout);
  if (only == "duels") return 0;
  resourceLocator.clear();
  addSearchRoot(test::FighterBattle::dataFolder.c_str());
  if (!bench::openBenchWindow()) {
    std::printf("No window: the campaign table needs an X display.\n");
    return 1;
  }
  createHud();
  connectWorld();
  loadRaces();
  loadShipTypes();
  loadWeaponSpecs();
  loadAsteroidTypes();
  for (int id : {1, 2, 3, 5, 4, 0, 15}) acquireShipType(id);
  if (only != "campaign" && only != "beams") crashTable();
  if (only != "campaign" && only != "crashes") beamTable();
  if (only != "crashes" && only != "beams") campaignTable(onlyStage, onlySeat, seeds, firstSeed);
  endBattle();
  return 0;
}
