// The sphere tree's pair walk and a whole World step, each beside a brute-force all-pairs walk over the same
// bodies, for 100, 300 and 1000 bodies at a constant density (a few touching pairs per hundred bodies). The
// World step runs drifting bodies (3 units/s) and flying ones (20 units/s, whose proximity spheres reach two
// seconds ahead, as a ship's do) and counts the proximity leaves queued for placement per step.
//
// The battle step: forty ships of the generated data set's types in the asteroid field, flown by their AI
// pilots (fighters by combat pilots, capital ships by chase and patrol pilots, the carrier by its scripted
// pilot), beside the same ships coasting without pilots, and the whole battle: the piloted ships armed, with
// ten turret guns searching targets and 200 shells in flight.
//
// The weapons step: twenty armed box ships with 200 shells in flight and ten turret guns searching their
// targets, or with ten turret beams and ten fighter beams on, beside the same ships unarmed.
//
// The fighter battle: six armed Earth fighters against six armed RizoRar fighters of the data set, flown by
// combat pilots, dying with their break-ups.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "base/geometry.h"
#include "base/random.h"
#include "bench/bench_window.h"
#include "core/resource_locator.h"
#include "render/model.h"
#include "render/resource_cache.h"
#include "tests/collision/test_meshes.h"
#include "tests/weapons/fighter_battle.h"
#include "tests/world/test_models.h"
#include "weapons/beam_gun.h"
#include "weapons/fighter_beam.h"
#include "weapons/projectile_gun.h"
#include "weapons/shell_bullet.h"
#include "world/asteroid_field.h"
#include "world/asteroid_type.h"
#include "world/chase_pilot.h"
#include "world/combat_pilot.h"
#include "world/mesh_shape.h"
#include "world/patrol_pilot.h"
#include "world/rigid_body.h"
#include "world/scripted_pilot.h"
#include "world/ship.h"
#include "world/ship_services.h"
#include "world/ship_type.h"
#include "world/sphere_shape.h"
#include "world/sphere_tree.h"
#include "world/team.h"
#include "world/world.h"

namespace karvossa {
namespace {

// Starts a flight on the wall clock `now`, unpaused.
void startFlight(World& world, const double& now, uint32_t seed) {
  world.setClock([&now] { return now; });
  world.reset();
  world.seedRandom(now, seed);
  world.setPaused(false, now);
}

// Runs the World's next step on its clock, so that its simulation time moves on as in the game.
void runStep(World& world, double& now) {
  now = world.clockBase() + world.time() + 1.5 * World::kStepLength;
  world.advance();
}

// The fighter gun's reach, which sets the combat pilots' attack range.
class BattleServices : public ShipServices {
 public:
  BulletReach bulletReach(const char*) const override { return {150, 1.6f}; }
  BulletReach bulletReach(const MountedWeapon&) const override { return {150, 1.6f}; }
};

// A turret gun firing twice a second with light bullets of that reach.
GunSpec turretGun(float speed, float duration) {
  GunSpec gun;
  gun.BulletSpeed = speed;
  gun.BulletDuration = duration;
  gun.BulletDamage = 1;
  gun.FireInterval = 0.5f;
  return gun;
}

// A slow shell that flies until it strikes something.
GunSpec lastingShell() {
  GunSpec shell;
  shell.BulletSpeed = 20;
  shell.BulletDuration = 1e6f;
  return shell;
}

// A type of the data set with its ships.cfg values and the collision shape of its model; no media.
class BattleType {
 public:
  explicit BattleType(int id) {
    type.params = shipType(id)->params;
    type.flags = shipType(id)->flags;
    type.race = shipType(id)->race;
    if (!model_.load(type.params.ModelFile)) return;
    type.shape = std::make_unique<MeshShape>(model_, type.params.Density, type.params.InertiaTensorBias);
    type.inverseMass = 1 / (type.shape->volume() * type.params.Density);
  }
  ShipType type;

 private:
  Model model_;
};

class Battle {
 public:
  static constexpr int kFightersPerSide = 18;
  static constexpr int kTurrets = 10;
  static constexpr int kShells = 200;

  // Armed: the first ships launched carry a turret gun that searches and leads its targets, and 200 shells
  // are in flight at every step (one that struck a rock is fired again from somewhere else).
  Battle(bool piloted, bool armed) {
    setShipServices(&services_);
    gun_ = turretGun(150, 1.6f);
    shell_ = lastingShell();
    turret_.cosHalfCone = -1;
    startFlight(world_, now_, 1999);
    world_.createAsteroidField(1999, 250, {}, 700);
    blue_.addHostile(&red_);
    red_.addHostile(&blue_);
    Random& random = world_.random();
    const auto launch = [&](const BattleType& kind, Vector3 place, Team& side, Controller* pilot) {
      auto* ship = new Ship(world_, kind.type, place);
      ship->setTeam(&side);
      ship->setOrientation(randomOrientation(random));
      ship->setVelocity(ship->forward() * kind.type.params.SpeedMax * 0.5f);
      if (piloted) ship->attachController(pilot);
      if (armed && ships_ < kTurrets) (new ProjectileGun(*ship, turret_, gun_))->setTrigger(true);
      ++ships_;
      return ship;
    };
    Ship* carrier = launch(carrier_, {0, 0, 300}, blue_, &carrierPilot_);
    for (int i = 0; i < kFightersPerSide; ++i) {
      launch(earthFighter_, randomPointInBall(random) * 120 + Vector3(0, 0, 150), blue_, &combatPilots_[2 * i]);
      launch(rizoFighter_, randomPointInBall(random) * 120 + Vector3(0, 0, -150), red_, &combatPilots_[2 * i + 1]);
    }
    launch(cruiser_, {-150, 0, -250}, red_, &chasePilots_[0]);
    launch(cruiser_, {150, 0, -250}, red_, &chasePilots_[1]);
    launch(patrol_, {0, 60, -300}, red_, &patrolPilot_);
    if (!armed) return;
    shooter_ = carrier;
    shells_.resize(kShells);
    refireShells();
  }
  ~Battle() {
    world_.endFlight();
    setShipServices(nullptr);
  }

  void step() {
    runStep(world_, now_);
    refireShells();
  }
  int ships() const { return ships_; }
  void refireShells() {
    Random& random = world_.random();
    for (ObjectRef& shell : shells_) {
      if (shell.object()) continue;
      shell.reset(new ShellBullet(world_, *shooter_, randomSignedVector(random) * 200,
                                  randomSignedVector(random).normalized(), shell_, ProjectileBulletSound));
    }
  }
  int shellsInFlight() const {
    int count = 0;
    for (ObjectHandle* h = world_.registryHead(); h; h = h->next)
      count += dynamic_cast<ShellBullet*>(h->object) ? 1 : 0;
    return count;
  }
  // Field asteroids within 700 of the battle's centre.
  int asteroidsInReach() {
    AsteroidField::SphereQuery query;
    world_.asteroidField->beginSphereQuery(query, Sphere{{}, 700});
    int count = 0;
    while (world_.asteroidField->nextInSphere(query)) ++count;
    return count;
  }

 private:
  BattleServices services_;
  BattleType carrier_{0}, earthFighter_{1}, rizoFighter_{12}, cruiser_{7}, patrol_{8};
  World world_;
  Team blue_, red_;
  ScriptedPilot carrierPilot_;
  CombatPilot combatPilots_[2 * kFightersPerSide];
  ChasePilot chasePilots_[2];
  PatrolPilot patrolPilot_;
  GunSpec gun_;
  GunSpec shell_;
  WeaponMount turret_;
  Ship* shooter_ = nullptr;
  std::vector<ObjectRef> shells_;
  int ships_ = 0;
  double now_ = 0;  // the World's wall clock
};

// Times each iteration's step; reports the median and the 95th percentile in milliseconds.
template <class Step>
void timeSteps(benchmark::State& state, Step step) {
  std::vector<double> milliseconds;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    step();
    milliseconds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(milliseconds.begin(), milliseconds.end());
  state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
  state.counters["p95_ms"] = milliseconds[milliseconds.size() * 95 / 100];
}

// Arg 0 without pilots, 1 with them, 2 with them and the battle armed (the whole battle: ships, field, 200
// projectiles and turrets searching). Two seconds of flight first, so the pilots have spread out and engaged.
void BM_BattleStep(benchmark::State& state) {
  resourceLocator.clear();
  addSearchRoot(KARVOSSA_GAME_DIR "/Data");
  loadShipTypes();
  // The rocks' models load through the batch load, which needs the window; without one the field stays empty.
  loadAsteroidTypes();
  if (bench::openBenchWindow()) ResourceCache::loadPending();
  prepareAsteroidTypes();
  {
    Battle battle(state.range(0) >= 1, state.range(0) == 2);
    for (int i = 0; i < 60; ++i) battle.step();
    timeSteps(state, [&] { battle.step(); });
    state.counters["ships"] = battle.ships();
    state.counters["shells"] = battle.shellsInFlight();
    state.counters["asteroids"] = battle.asteroidsInReach();
  }
  freeShipTypes();
  clearAsteroidTypes();
  resourceLocator.clear();
}
BENCHMARK(BM_BattleStep)->Arg(0)->Arg(1)->Arg(2)->Iterations(900);

struct Body {
  Vector3 centre;
  float radius;
};

std::vector<Body> layout(int count) {
  Random random(4242);
  const float side = 20.0f * std::cbrt(static_cast<float>(count));
  std::vector<Body> bodies(count);
  for (Body& body : bodies) {
    body.centre = Vector3(random.signedUnit(), random.signedUnit(), random.signedUnit()) * (side / 2);
    body.radius = 1.0f + 2.0f * random.unsignedUnit();
  }
  return bodies;
}

void countPair(void*, void*, void* data) { ++*static_cast<int*>(data); }

int bruteForcePairs(const std::vector<Body>& bodies) {
  int pairs = 0;
  for (size_t i = 0; i < bodies.size(); ++i) {
    for (size_t j = i + 1; j < bodies.size(); ++j) {
      const float r = bodies[i].radius + bodies[j].radius;
      if (r * r >= lengthSquared(bodies[i].centre - bodies[j].centre)) ++pairs;
    }
  }
  return pairs;
}

void BM_SphereTreePairWalk(benchmark::State& state) {
  const std::vector<Body> bodies = layout(static_cast<int>(state.range(0)));
  SphereTree tree(8, 512, 0.1f, 8, 0.6f);
  for (const Body& body : bodies) tree.insert(body.centre, body.radius);
  tree.update();
  int calls = 0;
  for (auto _ : state) {
    calls = 0;
    benchmark::DoNotOptimize(tree.forEachPair(tree.root(), tree.root(), countPair, &calls));
  }
  state.counters["callbacks"] = calls;
}

void BM_BruteForcePairWalk(benchmark::State& state) {
  const std::vector<Body> bodies = layout(static_cast<int>(state.range(0)));
  int pairs = 0;
  for (auto _ : state) benchmark::DoNotOptimize(pairs = bruteForcePairs(bodies));
  state.counters["pairs"] = pairs;
}

// A flight of spinning sphere bodies; the contact pass answers their touching pairs.
class Flight {
 public:
  Flight(int count, float speed) : shape_(2.0f) {
    startFlight(world_, now_, 7);
    Random& random = world_.random();
    for (const Body& body : layout(count)) {
      auto* rigid = new RigidBody(world_, body.centre, &shape_, false);
      rigid->setVelocity(randomSignedVector(random) * speed);
      rigid->setAngularVelocity(randomSignedVector(random));
      bodies_.push_back(rigid);
    }
  }
  ~Flight() { world_.endFlight(); }

  void step() { runStep(world_, now_); }

  // The proximity leaves that the next step's update will place again.
  int queuedProximityLeaves() {
    int queued = 0;
    SphereTreeCursor cursor;
    while (SphereTreeLeaf* leaf = world_.proximityTree.nextLeaf(cursor)) queued += leaf->queueLink != leaf;
    return queued;
  }

 private:
  World world_;
  SphereShape shape_;
  std::vector<RigidBody*> bodies_;
  double now_ = 0;  // the World's wall clock
};

void BM_WorldStep(benchmark::State& state) {
  Flight flight(static_cast<int>(state.range(0)), static_cast<float>(state.range(1)));
  for (auto _ : state) flight.step();
  constexpr int kCountedSteps = 30;
  int placements = 0;
  for (int i = 0; i < kCountedSteps; ++i) {
    flight.step();
    placements += flight.queuedProximityLeaves();
  }
  state.counters["placements/step"] = static_cast<double>(placements) / kCountedSteps;
}

// A turret beam that holds for three seconds in four, turning a radian a second toward its target.
BeamSpec turretBeam() {
  BeamSpec beam;
  beam.FireInterval = 4;
  beam.StartDuration = 0.5f;
  beam.BeamDuration = 3;
  beam.EndDuration = 0.3f;
  beam.BeamLength = beam.BeamMaxTargetLength = 300;
  beam.BeamWidth = 1;
  beam.BeamDamage = 5;
  beam.beamTurnCos = std::cos(1.0f / 30);
  beam.beamTurnSin = std::sin(1.0f / 30);
  return beam;
}

// Asks for primary fire in every step.
class HoldFire : public Controller {
 public:
  void update(float) override { ship->firePrimary(); }
};

// Twenty box ships in two hostile teams, standing 40 apart on a ring, facing its centre. With shells and
// turrets, ten of them carry a turret gun that searches and leads its targets, and 200 shells stay in flight
// (fired outward from the middle, lasting). With beams, ten carry a turret beam that searches and sweeps, and
// the other ten hold their fighter beam across the ring.
enum class Loadout { Unarmed, ShellsAndTurrets, Beams };

class ArmedFlight {
 public:
  static constexpr int kShips = 20;
  static constexpr int kTurrets = 10;
  static constexpr int kShells = 200;

  explicit ArmedFlight(Loadout loadout) : model_(test::modelFromSoup(test::boxSoup({1, 1, 1}))) {
    type_.race = 1;
    type_.params.Health = 100;
    type_.shape = std::make_unique<MeshShape>(*model_, 1.0f, 1.0f);
    type_.inverseMass = 1 / type_.shape->volume();
    gun_ = turretGun(60, 2);
    shell_ = lastingShell();
    red_.addHostile(&blue_);
    blue_.addHostile(&red_);
    startFlight(world_, now_, 7);
    WeaponMount turret;
    turret.cosHalfCone = -1;
    beam_ = turretBeam();
    sections::FighterBeam = beam_;
    sections::FighterBeam.FireInterval = beam_.StartDuration + beam_.BeamDuration;
    WeaponMount nose;
    nose.position = {0, 0, -1.5f};
    for (int i = 0; i < kShips; ++i) {
      const float angle = 6.2831853f * static_cast<float>(i) / kShips;
      const Vector3 place = Vector3(std::cos(angle), 0, std::sin(angle)) * 130;
      auto* ship = new Ship(world_, type_, place);
      ship->setOrientation(Matrix3::fromForwardUp(-place.normalized(), {0, 1, 0}));
      ship->flags |= Invulnerable;
      ship->setTeam(i % 2 ? &red_ : &blue_);
      ships_.push_back(ship);
      if (loadout == Loadout::ShellsAndTurrets && i < kTurrets)
        (new ProjectileGun(*ship, turret, gun_))->setTrigger(true);
      if (loadout == Loadout::Beams && i < kTurrets) (new BeamMediumGun(*ship, turret, beam_))->setTrigger(true);
      if (loadout == Loadout::Beams && i >= kTurrets) {
        new FighterBeam(*ship, nose);
        ship->attachController(&holdFire_[i - kTurrets]);
      }
    }
    if (loadout != Loadout::ShellsAndTurrets) return;
    Random& random = world_.random();
    for (int i = 0; i < kShells; ++i) {
      new ShellBullet(world_, *ships_[0], randomSignedVector(random) * 20, randomSignedVector(random).normalized(),
                      shell_, ProjectileBulletSound);
    }
  }
  ~ArmedFlight() {
    world_.endFlight();
    resetWeaponSpecs();
  }

  void step() { runStep(world_, now_); }

 private:
  std::unique_ptr<Model> model_;
  ShipType type_;
  GunSpec gun_;
  GunSpec shell_;
  BeamSpec beam_;
  Team red_, blue_;
  HoldFire holdFire_[kShips - kTurrets];
  World world_;
  std::vector<Ship*> ships_;
  double now_ = 0;  // the World's wall clock
};

void BM_WorldStepShips(benchmark::State& state) {
  ArmedFlight flight(Loadout::Unarmed);
  for (auto _ : state) flight.step();
}

void BM_WorldStepShipsWithShellsAndTurrets(benchmark::State& state) {
  ArmedFlight flight(Loadout::ShellsAndTurrets);
  for (auto _ : state) flight.step();
}

// Two seconds first, so every beam has charged and is on.
void BM_WorldStepShipsWithBeams(benchmark::State& state) {
  ArmedFlight flight(Loadout::Beams);
  for (int i = 0; i < 60; ++i) flight.step();
  timeSteps(state, [&] { flight.step(); });
}

// The armed fighter battle of the weapons' tests: factory weapons, combat pilots and break-ups, two seconds in.
void BM_FighterBattleStep(benchmark::State& state) {
  test::FighterBattle battle;
  if (!battle.ready()) {
    state.SkipWithError("the data set's fighters are missing");
    return;
  }
  battle.launch();
  for (int i = 0; i < 60; ++i) battle.step();
  timeSteps(state, [&] { battle.step(); });
  state.counters["earth_lost"] = battle.lost(true);
  state.counters["rizorar_lost"] = battle.lost(false);
}

BENCHMARK(BM_SphereTreePairWalk)->Arg(100)->Arg(300)->Arg(1000);
BENCHMARK(BM_BruteForcePairWalk)->Arg(100)->Arg(300)->Arg(1000);
BENCHMARK(BM_WorldStep)->ArgsProduct({{100, 300, 1000}, {3, 20}})->Iterations(300);
BENCHMARK(BM_WorldStepShips)->Iterations(300);
BENCHMARK(BM_WorldStepShipsWithShellsAndTurrets)->Iterations(300);
BENCHMARK(BM_WorldStepShipsWithBeams)->Iterations(300);
BENCHMARK(BM_FighterBattleStep)->Iterations(900);

}  // namespace
}  // namespace karvossa
