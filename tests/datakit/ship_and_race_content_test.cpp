// The generated ships.cfg, races.cfg and Earth ship data files, read as the game reads them: every type and race
// filled in, the classes flying as they should, and the hardpoints where the models have them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/file_paths.h"
#include "core/resource_file.h"
#include "core/resource_locator.h"
#include "render/model.h"
#include "tests/support/file_fixtures.h"
#include "world/controller.h"
#include "world/patrol_pilot.h"
#include "world/race.h"
#include "world/ship.h"
#include "world/ship_data_file.h"
#include "world/ship_type.h"
#include "world/team.h"
#include "world/weapon_catalog.h"
#include "world/world.h"

namespace karvossa {
namespace {

bool inDataSet(const std::string& name) {
  std::vector<uint8_t> bytes;
  return readWholeFile(name, bytes);
}

class ShipContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resourceLocator.clear();
    addSearchRoot(KARVOSSA_GAME_DIR "/Data");
    loadShipTypes();
  }
  void TearDown() override {
    freeShipTypes();
    resourceLocator.clear();
  }

  testing::LogCapture log_;
};

TEST_F(ShipContentTest, EveryTypeIsFilledInAndFliesAsItsClassSuggests) {
  EXPECT_EQ(log_.text(), "");
  float slowestFighter = 1e9f, fastestOther = 0, nimblestOther = 0, stiffestFighter = 1e9f;
  float toughestFighter = 0, frailestOther = 1e9f;
  for (const auto& [id, use] : shipTypes) {
    const ShipType& type = use.type;
    const ShipParams& p = type.params;
    SCOPED_TRACE(type.name);
    EXPECT_FALSE(type.displayName.empty());
    EXPECT_FALSE(p.ModelFile.empty());
    EXPECT_FALSE(p.LoadoutFile.empty());
    EXPECT_GT(p.SpeedMax, 0);
    EXPECT_GT(p.TurnAcc, 0);
    EXPECT_GT(p.TurnMax, 0);
    EXPECT_GT(p.Health, 0);
    EXPECT_GT(p.Density, 0);
    if (type.hasFlag(ShipFighter)) {
      // A fighter without a boost (the Sawtooth) says so on its ship slot; one with a boost goes past its top speed.
      if (p.BoostSpeedMax != 0) {
        EXPECT_GT(p.BoostSpeedMax, p.SpeedMax);
        EXPECT_GT(p.BoostSpeedDuration, 0);
      }
      if (type.race == 1) {
        EXPECT_GE(p.SpeedMax, 15);
      }
      slowestFighter = std::min(slowestFighter, p.SpeedMax);
      stiffestFighter = std::min(stiffestFighter, p.TurnMax);
      toughestFighter = std::max(toughestFighter, p.Health);
    } else {
      fastestOther = std::max(fastestOther, p.SpeedMax);
      nimblestOther = std::max(nimblestOther, p.TurnMax);
      frailestOther = std::min(frailestOther, p.Health);
    }
  }
  EXPECT_GT(slowestFighter, fastestOther);
  EXPECT_GT(stiffestFighter, nimblestOther);
  EXPECT_GT(frailestOther, 4 * toughestFighter);
  const ShipType& carrier = *shipType(0);
  EXPECT_EQ(carrier.displayName, "Varorove");
  for (const auto& [id, use] : shipTypes) {
    if (id != 0) {
      EXPECT_GT(carrier.params.Health, use.type.params.Health) << use.type.name;
    }
  }
}

// A chasing capital ship's pilot fires its speed and turn boosts together.
TEST_F(ShipContentTest, EveryChasingCapitalShipHasASpeedAndATurnBoost) {
  for (const auto& [id, use] : shipTypes) {
    const ShipType& type = use.type;
    const ShipParams& p = type.params;
    // The carrier flies its script; a patrol is flown below.
    if (id == 0 || type.hasFlag(ShipFighter) || type.hasFlag(ShipPatrolFlown)) continue;
    SCOPED_TRACE(type.name);
    EXPECT_GT(p.BoostSpeedMax, p.SpeedMax);
    EXPECT_GT(p.BoostSpeedDuration, 0);
    EXPECT_GT(p.BoostTurnMax, p.TurnMax);
    EXPECT_GT(p.BoostTurnDuration, 0);
  }
}

// Keeps its fighter on top of the patrolling ship, touching its bounding sphere where the hull is low.
class RidingPilot : public Controller {
 public:
  explicit RidingPilot(const Ship& ridden) : ridden_(ridden) {}
  void update(float) override {
    const float height = ridden_.radius() + 0.5f * ship->radius();
    ship->setPosition(ridden_.position() + ridden_.orientation().c1 * height);
    ship->setVelocity(ridden_.velocity());
  }

 private:
  const Ship& ridden_;
};

// A patrol-flown type flown by its patrol pilot for five minutes with an enemy fighter riding on it: each time
// the pilot finds the enemy it picks a boost, and over the flight it picks both its speed and its turn boost
// (it turns away only when the type also has a roll boost, which it never fires itself).
TEST_F(ShipContentTest, APatrolTouchedByAnEnemyTakesItsSpeedAndItsTurnBoost) {
  ShipType* fighter = nullptr;
  for (auto& [id, use] : shipTypes) {
    if (!fighter && use.type.hasFlag(ShipFighter)) fighter = &use.type;
  }
  ASSERT_TRUE(fighter);
  for (auto& [id, use] : shipTypes) {
    ShipType& type = use.type;
    if (!type.hasFlag(ShipPatrolFlown)) continue;
    SCOPED_TRACE(type.name);
    for (ShipType* flown : {&type, fighter}) {
      loadShipData(*flown);
      ASSERT_TRUE(flown->model->load(flown->params.ModelFile));
      buildShipShape(*flown);
    }
    World flight;
    double now = 0;
    flight.setClock([&now] { return now; });
    flight.reset();
    flight.setPaused(false, now);
    Team patrolSide, enemySide;
    patrolSide.addHostile(&enemySide);
    PatrolPilot pilot;
    Ship& patrol = *new Ship(flight, type, {});
    patrol.setTeam(&patrolSide);
    patrol.attachController(&pilot);
    RidingPilot rider(patrol);
    Ship& enemy = *new Ship(flight, *fighter, {});
    enemy.setTeam(&enemySide);
    enemy.attachController(&rider);
    std::set<PatrolPilot::Boost> taken;
    while (flight.time() < 300) {
      now += World::kStepLength;
      flight.advance();
      if (pilot.pendingBoost() != PatrolPilot::Boost::None) taken.insert(pilot.pendingBoost());
    }
    flight.endFlight();
    EXPECT_EQ(taken, (std::set{PatrolPilot::Boost::Speed, PatrolPilot::Boost::Turn}));
  }
}

// The data files of every type: mounts within the hull's reach, fighter guns pointing forward (mine layers
// backward), nozzles at the stern flaming backwards.
TEST_F(ShipContentTest, DataFilesMatchTheirModels) {
  using enum FighterWeapon;
  std::set<int32_t> fighterWeapons;
  for (const FighterWeapon weapon : {Gun, Persuader, Sawtooth, Disruptor, Beam, Mine, Missile, Overheat, AdvAlpha,
                                     AdvBeta, AdvGamma, RizoRar, Duzevadod, Zurozaver})
    fighterWeapons.insert(weaponLevel(weapon));
  for (auto& [id, use] : shipTypes) {
    ShipType& type = use.type;
    SCOPED_TRACE(type.name);
    loadShipData(type);
    ASSERT_TRUE(type.model);
    ASSERT_TRUE(type.model->load(type.params.ModelFile));
    buildShipShape(type);
    ASSERT_TRUE(type.shapeBuilt);
    const float radius = type.shape->getRadius();
    if (type.hasFlag(ShipFighter)) {
      EXPECT_FALSE(type.weaponMounts.empty());
    }
    for (const WeaponMount& mount : type.weaponMounts) {
      EXPECT_LE(length(mount.position), radius * 1.001f);  // a gun may sit on the nose tip
      if (mount.weaponType == weaponNumber(WeaponType::Fighter)) {
        EXPECT_EQ(fighterWeapons.count(mount.level), 1u) << mount.level;
        const float along = mount.orientation.forward().z;
        EXPECT_NEAR(std::abs(along), 1, 1e-4f);
        EXPECT_EQ(along > 0, mount.level == weaponLevel(FighterWeapon::Mine))
            << "mines go out behind, everything else fires ahead";
      }
    }
    ASSERT_FALSE(type.engineBurns.empty());
    for (const EngineBurn& burn : type.engineBurns) {
      EXPECT_GT(burn.flameAxis.z, 0.99f);
      EXPECT_GT(burn.position.z, 0.5f * type.shape->model().boundsMaximum.z - type.shape->centreOfMass().z);
      EXPECT_GT(burn.flameLength, burn.halfWidth);
    }
    EXPECT_FALSE(type.smokePoints.empty());
    for (const SmokePoint& smoke : type.smokePoints) EXPECT_LT(length(smoke.offset), radius);
    EXPECT_FALSE(type.shipSounds.empty());
    for (const ShipSound& sound : type.shipSounds) EXPECT_TRUE(sound.sound);
  }
  EXPECT_EQ(log_.text(), "");
}

TEST(RaceContentTest, EveryRaceNamesMediaOfTheDataSetAndASky) {
  resourceLocator.clear();
  addSearchRoot(KARVOSSA_GAME_DIR "/Data");
  auto records = std::make_unique<std::array<Race, kRaceCount>>();
  std::vector<uint8_t> text;
  ASSERT_TRUE(readWholeFile("races.cfg", text));
  std::istringstream input(std::string(text.begin(), text.end()));
  readRaces(input, *records);
  for (const Race& race : *records) {
    SCOPED_TRACE(race.name);
    EXPECT_FALSE(race.name.empty());
    // The game reads the .sound twin of each .wav name.
    for (const std::string& sound : race.soundFiles) EXPECT_TRUE(inDataSet(replaceExtension(sound, "sound"))) << sound;
    for (const RaceParticle& particle : raceParticles()) {
      EXPECT_TRUE(inDataSet(race.*particle.file)) << race.*particle.file;
    }
    EXPECT_FALSE(race.environment.nebulas.empty());
    EXPECT_FALSE(race.environment.planets.empty());
    EXPECT_FALSE(race.environment.colors.empty());
    for (int32_t n : race.environment.nebulas) EXPECT_TRUE(n >= 1 && n <= 5) << n;
    for (int32_t n : race.environment.planets) EXPECT_TRUE(n >= 1 && n <= 19) << n;
    EXPECT_LT(race.environment.starsMin, race.environment.starsMax);
    EXPECT_GT(race.smokeColor.w, 0);
  }
  resourceLocator.clear();
}

// Only Zurozaver mines are drawn, with the model its races.cfg block names; the data set holds no other mine model.
TEST(RaceContentTest, TheOnlyMineModelIsZurozaversAndTheGameReadsIt) {
  resourceLocator.clear();
  addSearchRoot(KARVOSSA_GAME_DIR "/Data");
  auto records = std::make_unique<std::array<Race, kRaceCount>>();
  std::vector<uint8_t> text;
  ASSERT_TRUE(readWholeFile("races.cfg", text));
  std::istringstream input(std::string(text.begin(), text.end()));
  readRaces(input, *records);
  for (int i = 0; i < 4; ++i) EXPECT_EQ((*records)[static_cast<size_t>(i)].mineModelFile, "") << kRaceNames[i];
  std::vector<std::string> mineModels;
  const std::filesystem::path data(KARVOSSA_GAME_DIR "/Data");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data / "Models")) {
    if (entry.path().filename() == "Mine.model") mineModels.push_back(entry.path().lexically_relative(data).string());
  }
  EXPECT_EQ(mineModels, std::vector<std::string>{(*records)[4].mineModelFile});
  resourceLocator.clear();
}

}  // namespace
}  // namespace karvossa
