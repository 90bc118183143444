// ships.cfg: blocks by table name, key and sub-block lines, the errors that end the reading, and the use counts
// that load and free a type's data at battle entry.
#include "world/ship_type.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "core/exception.h"
#include "core/resource_locator.h"
#include "render/resource_cache.h"
#include "tests/support/file_fixtures.h"
#include "tools/datakit/formats/model_writer.h"
#include "tools/datakit/formats/ship_data_writer.h"
#include "world/race.h"
#include "world/weapon_catalog.h"

namespace karvossa {
namespace {

// The ship type table and the resource locator are global, so they are set up afresh before each
// test and emptied after it. A test that acquires a type also releases it, which keeps the use
// counts balanced for the tests that follow.
class ShipTypeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resourceLocator.clear();
    loadShipTypes();
  }
  void TearDown() override {
    freeShipTypes();
    resourceLocator.clear();
  }

  void read(const std::string& text) {
    std::istringstream input(text);
    readShipTypes(input);
  }
  const ShipParams& params(int id) { return shipType(id)->params; }
  // Type 3 in use with the ship file, its media loaded as at battle entry.
  ShipType& useWithShipFile(const ShipDataFile& data) {
    resourceLocator.addMemoryFile("/mem/Ships/a.ship", writeShipDataFile(data));
    resourceLocator.addSearchRoot("/mem");
    ShipType& type = *shipType(3);
    // The model is named here, but no file of that name is given to the locator:
    // loadShipMediaInUse makes the handle, and reading the contents is a separate, later load. The
    // caller has to release type 3 when it is done.
    type.params.ModelFile = "Models/a.model";
    type.params.LoadoutFile = "Ships/a.ship";
    acquireShipType(3);
    loadShipMediaInUse();
    return type;
  }
  // Fighter weapons share one weapon number and are told apart by their level, so the mount needs
  // both; the casts fit them to the narrower fields of the ship file.
  static ShipDataMount fighterMount(FighterWeapon weapon) {
    return {{0, 0, -1},
            {},
            20,
            static_cast<uint16_t>(weaponNumber(WeaponType::Fighter)),
            static_cast<uint8_t>(weaponLevel(weapon))};
  }

  // As a member it exists before SetUp runs, so messages logged while the table is loaded are
  // captured too.
  testing::LogCapture log_;
};

// A complete, correct block. Its SpeedMax of 22.5 differs from the default of 1, so a test can
// tell from this one value whether the block was taken over.
const char* const kShark =
    "Earth.Shark\n"
    "{\n"
    "Name = \"Shark\"\n"
    "SpeedMax = 22.5\n"
    "}\n";

// The ids go up to 15 with a gap at 14, so an id is not a position in a packed list, and a lookup
// by id can return null.
TEST_F(ShipTypeTest, TheTableGivesFifteenTypesWithDefaultsAndNoFourteen) {
  EXPECT_EQ(shipTypes.size(), 15u);
  EXPECT_EQ(shipType(14), nullptr);
  const ShipType& carrier = *shipType(0);
  EXPECT_STREQ(carrier.name, "Earth.Varorove");
  EXPECT_EQ(shipType(15)->flags, 0x503u);
  EXPECT_EQ(shipType(11)->race, 3);
  EXPECT_EQ(carrier.params.Health, 100);
  EXPECT_EQ(carrier.params.FighterRating, 20);
  EXPECT_EQ(carrier.params.BoostSpeedMax, 0);
  EXPECT_EQ(carrier.params.weaponBiases[10], 1);
}

TEST_F(ShipTypeTest, ABlockNamedInAnyLetterCaseSetsItsType) {
  // Block names and keys match in any letter case, but the name must be whole: the second block,
  // plain Shark, matches no type and is passed over without a message, so Health stays at 100. The
  // rating is a whole number, and 7.9 loses its fraction rather than rounding up to 8.
  read(
      "# Earth fighters\nEARTH.shark\n{\nname = \"Shark\"\nspeedmax = 22.5\nFighterRating = 7.9\n"
      "Ellipsoid = { 1, 2, 3 }\nModelFile = \"Models/a.model\"\n}\nShark\n{\nHealth = 5\n}\n");
  const ShipType& shark = *shipType(1);
  EXPECT_EQ(shark.displayName, "Shark");
  EXPECT_EQ(shark.params.SpeedMax, 22.5f);
  EXPECT_EQ(shark.params.FighterRating, 7);
  EXPECT_EQ(shark.params.Ellipsoid, Vector3(1, 2, 3));
  EXPECT_EQ(shark.params.ModelFile, "Models/a.model");
  EXPECT_EQ(shark.params.Health, 100);
  EXPECT_EQ(log_.text(), "");
}

TEST_F(ShipTypeTest, WeaponBiasesEndAtTheirClosingLineOrAtAComment) {
  // Health after the inner closing line shows that this line ended just the biases and not the
  // whole block. In the second block the comment has already ended them, so the first closing line
  // ends the block and the one left over draws no message.
  read(
      "Earth.Shark\n{\nWeapons\n{\nProjectileBias = 3\nbeamslowbias = 0.5\n}\nHealth = 80\n}\n"
      "Earth.Lurker\n{\nWeapons\n{\nScatterBias = 2\n# not a bias\nHomingWeakBias = 4\n}\n}\n");
  EXPECT_EQ(params(1).weaponBiases[0], 3);
  EXPECT_EQ(params(1).weaponBiases[10], 0.5f);
  EXPECT_EQ(params(1).Health, 80);
  // The comment ends the sub-block; the key after it is a key of the block, which is not a bias there.
  EXPECT_EQ(params(3).weaponBiases[3], 2);
  EXPECT_EQ(params(3).weaponBiases[1], 1);
  EXPECT_EQ(log_.text(), "");
}

TEST_F(ShipTypeTest, ASecondBlockReplacesTheFirstWhole) {
  // The second block starts again from the defaults instead of adding to the first: SpeedMax is
  // back at 1 and the display name is gone.
  read(std::string(kShark) + "Earth.Shark\n{\nHealth = 50\n}\n");
  EXPECT_EQ(params(1).Health, 50);
  EXPECT_EQ(params(1).SpeedMax, 1);
  EXPECT_EQ(shipType(1)->displayName, "");
}

TEST_F(ShipTypeTest, AnAccelerationTurnLimitOrReverseBelowZeroReadsAsZeroWithAWarning) {
  for (const char* key : {"SpeedAcc", "SpeedDec", "Reverse", "TurnAcc", "TurnMax", "RollAcc", "BoostSpeedAcc",
                          "BoostTurnAcc", "BoostRollAcc"}) {
    // The log keeps growing over the loop, so its length is noted here and the checks below look
    // at just the text this key added.
    const std::size_t logged = log_.text().size();
    // The value -1e39 lies beyond the range of a float, so the limit must also hold for a number
    // that overflows. Zero in the second block is the lowest allowed value and must pass without a
    // warning.
    read(std::string("Earth.Shark\n{\n") + key + " = -1e39\n}\nEarth.Lurker\n{\n" + key + " = 0\n}\n");
    for (const int id : {1, 3}) {
      const ShipParams& p = params(id);
      for (const float value : {p.SpeedAcc, p.SpeedDec, p.Reverse, p.TurnAcc, p.TurnMax, p.RollAcc, p.BoostSpeedAcc,
                                p.BoostTurnAcc, p.BoostRollAcc}) {
        EXPECT_GE(value, 0) << key;
      }
    }
    const std::string text = log_.text().substr(logged);
    EXPECT_NE(text.find(std::string("Ship type Earth.Shark: ") + key + " must not be below 0"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("Earth.Lurker"), std::string::npos) << text;
  }
}

struct BrokenCase {
  const char* name;
  std::string text;
  std::string logged;
};

class ShipsCfgErrorTest : public ShipTypeTest, public ::testing::WithParamInterface<BrokenCase> {};

// Each error ends the reading: the Shark block before it stays, the Lurker block after it is not read.
TEST_P(ShipsCfgErrorTest, LogsAndStops) {
  // The blocks around the broken text act as markers: 22.5 shows that the block before it was
  // kept, and a Health of 100 instead of 9 shows that the reading went no further.
  read(kShark + GetParam().text + "Earth.Lurker\n{\nHealth = 9\n}\n");
  EXPECT_EQ(params(1).SpeedMax, 22.5f);
  EXPECT_EQ(params(3).Health, 100);
  EXPECT_NE(log_.text().find("Reading ships.cfg: " + GetParam().logged), std::string::npos) << log_.text();
}

// The opening brace must stand on a line of its own, and a line inside a block must be a key or
// the closing brace, which a line starting with an equals sign is not. The names become part of
// the test names, where GoogleTest allows no spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, ShipsCfgErrorTest,
    ::testing::Values(BrokenCase{"BraceOnTheNameLine", "Earth.Sawtooth {\nHealth = 3\n}\n", "Expected {"},
                      BrokenCase{"NoClosingBrace", "Earth.Sawtooth\n{\nHealth = 3\n= 4\n", "Expected }"},
                      BrokenCase{"StrayCharacter", "@ stray\n", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShipTypeTest, TheEndOfInputInsideABlockEndsTheReading) {
  // Health was read as 3 but stays at 100: a block's values reach the type when its closing brace
  // is found, not key by key.
  read("Earth.Shark\n{\nHealth = 3\nWeapons\n{\nScatterBias = 2\n");
  EXPECT_EQ(params(1).Health, 100);
  EXPECT_NE(log_.text().find("Expected }"), std::string::npos);
}

TEST_F(ShipTypeTest, EveryCutOfAFileReadsToItsEnd) {
  const std::string text =
      std::string(kShark) + "Earth.Lurker\n{\nWeapons\n{\nScatterBias = 2\n}\nEllipsoid = C { 1, 2, 3 }\n}\n";
  // Tries each length from the empty text to the whole file. The main point is that the reading
  // returns at all, wherever the text breaks off.
  for (size_t cut = 0; cut <= text.size(); ++cut) {
    loadShipTypes();
    read(text.substr(0, cut));
    // The closing brace is the last character but one of the Shark block, so a cut up to size - 2
    // lacks it and the type must keep its default. From size - 1 on the brace is there, and
    // nothing is claimed about the speed.
    if (cut + 1 < std::string(kShark).size()) {
      EXPECT_EQ(params(1).SpeedMax, 1) << cut;
    }
  }
  EXPECT_EQ(params(3).weaponBiases[3], 2);
}

TEST_F(ShipTypeTest, UseCountsFollowTheTypeAndItsRace) {
  // The race's count is compared with its earlier value, so the check does not depend on where it
  // starts. Two acquires and one release leave the type in use once and the race one higher.
  const int before = raceUseCounts[4];
  acquireShipType(13);
  acquireShipType(13);
  releaseShipType(13);
  EXPECT_EQ(shipTypes.at(13).useCount, 1);
  EXPECT_EQ(raceUseCounts[4], before + 1);
  releaseShipType(13);
  // Acquiring an id that the table lacks is logged and otherwise ignored.
  acquireShipType(14);
  EXPECT_NE(log_.text().find("No ship type 14"), std::string::npos);
}

// A type in use loads its model and data at battle entry; once out of use it frees them at the next entry.
TEST_F(ShipTypeTest, MediaFollowTheUseCountsAtBattleEntry) {
  ShipDataFile data;
  data.mounts.push_back(fighterMount(FighterWeapon::Overheat));
  data.sounds.push_back({{0, 0, 1}, 10, "Sounds/engine.wav", 1});
  ShipType& type = useWithShipFile(data);
  EXPECT_TRUE(type.dataLoaded);
  EXPECT_TRUE(type.model);
  ASSERT_EQ(type.weaponMounts.size(), 1u);
  EXPECT_TRUE(type.shipSounds.at(0).sound);
  // Flag 0x20 and the machine gun hold their shared sounds.
  EXPECT_TRUE(sharedShipMedia.teleportSound);
  EXPECT_TRUE(sharedShipMedia.machineGunSound);
  EXPECT_TRUE(sharedShipMedia.overheatSound);
  EXPECT_FALSE(sharedShipMedia.ramShieldModel);
  // A second battle entry with the same types in use must load nothing again, so the number of
  // cached resources has to stay the same.
  const size_t held = ResourceCache::resourceCount();
  loadShipMediaInUse();
  EXPECT_EQ(ResourceCache::resourceCount(), held);
  // Releasing just lowers the count; the model stays loaded until the next loadShipMediaInUse
  // finds the type unused. A type released and acquired again between two battles therefore need
  // not be loaded anew.
  releaseShipType(3);
  EXPECT_TRUE(type.model);
  loadShipMediaInUse();
  EXPECT_FALSE(type.dataLoaded);
  EXPECT_FALSE(type.model);
  EXPECT_TRUE(type.weaponMounts.empty());
  EXPECT_FALSE(sharedShipMedia.teleportSound);
  EXPECT_EQ(ResourceCache::resourceCount(), 0u);
}

// A ship type named by its ship file.
struct ShipFileCase {
  const char* name;
  const char* loadoutFile;
};

// A type in use without a model would fly without a hull or shape: battle entry refuses it, naming the type.
class UnloadableShipTypeTest : public ShipTypeTest, public ::testing::WithParamInterface<ShipFileCase> {};

TEST_P(UnloadableShipTypeTest, IsALoadErrorNamingTheType) {
  resourceLocator.addMemoryFile("/mem/Ships/a.ship", writeShipDataFile(ShipDataFile{}));
  resourceLocator.addMemoryFile("/mem/ships.cfg", {});
  resourceLocator.addSearchRoot("/mem");
  shipType(3)->params.LoadoutFile = GetParam().loadoutFile;
  acquireShipType(3);
  try {
    loadShipMediaInUse();
    // Reached when nothing was thrown. ADD_FAILURE records the failure and goes on, so the release
    // below still runs.
    ADD_FAILURE() << "no load error";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Failed to load ship type Earth.Lurker: ships.cfg names no model for it");
  }
  // The exception leaves the use count raised, so it is taken back here as after a normal load.
  releaseShipType(3);
}

INSTANTIATE_TEST_SUITE_P(Table, UnloadableShipTypeTest,
                         ::testing::Values(ShipFileCase{"NoFilesNamed", ""},
                                           ShipFileCase{"NoModelNamed", "Ships/a.ship"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A ship file that cannot be read is logged by its name and the type flies with its model but without mounts,
// washes, sounds or smoke.
class UnreadableShipFileTest : public ShipTypeTest, public ::testing::WithParamInterface<ShipFileCase> {};

TEST_P(UnreadableShipFileTest, FliesTheTypeWithoutMounts) {
  std::vector<uint8_t> damaged = writeShipDataFile(ShipDataFile{});
  // Flips each bit of the first byte, so the header is sure to differ from a valid one whatever
  // that byte was.
  damaged[0] ^= 0xff;
  resourceLocator.addMemoryFile("/mem/Ships/damaged.ship", damaged);
  resourceLocator.addSearchRoot("/mem");
  ShipType& type = *shipType(3);
  type.params.ModelFile = "Models/a.model";
  type.params.LoadoutFile = GetParam().loadoutFile;
  acquireShipType(3);
  loadShipMediaInUse();
  EXPECT_NE(log_.text().find("ERROR: Loading ship \"" + std::string(GetParam().loadoutFile) + "\""), std::string::npos)
      << log_.text();
  // The data counts as loaded even though the ship file failed; unlike a type without a model,
  // this is no reason to refuse the battle.
  EXPECT_TRUE(type.dataLoaded);
  EXPECT_TRUE(type.model);
  EXPECT_TRUE(type.weaponMounts.empty());
  EXPECT_TRUE(type.engineBurns.empty());
  EXPECT_TRUE(type.shipSounds.empty());
  EXPECT_TRUE(type.smokePoints.empty());
  releaseShipType(3);
}

// A damaged model holding only its materials loads with no level; a ship of it would have no shape to be hit
// by, to die with or to warp in with, so battle entry refuses its type as it refuses an unreadable model.
TEST_F(ShipTypeTest, AModelWithNoLevelIsRefusedAtBattleEntryNamingItsFile) {
  // One material and an empty list of levels: a file that is well formed but holds no geometry.
  resourceLocator.addMemoryFile("/mem/Models/a.model", writeModelFile(ModelFile{{ModelFileMaterial{}}, {}}));
  resourceLocator.addSearchRoot("/mem");
  ShipType& type = *shipType(3);
  type.params.ModelFile = "Models/a.model";
  acquireShipType(3);
  loadShipMediaInUse();
  // The load itself must succeed, or the test would prove nothing about the later step: it is
  // buildShipShapesInUse that finds the level missing and throws. The media have to be set up
  // first, since that creates the handle used here.
  ASSERT_TRUE(type.model->load("Models/a.model"));  // what the batch load does
  try {
    buildShipShapesInUse();
    ADD_FAILURE() << "no load error";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Failed to load model Models/a.model: the file is damaged");
  }
  EXPECT_FALSE(type.shape);
  releaseShipType(3);
}

INSTANTIATE_TEST_SUITE_P(Table, UnreadableShipFileTest,
                         ::testing::Values(ShipFileCase{"NoneNamed", ""}, ShipFileCase{"Missing", "Ships/none.ship"},
                                           ShipFileCase{"DamagedHeader", "Ships/damaged.ship"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The shared sounds a fighter weapon needs are held while a type in use mounts it, and only then.
using SharedSounds = std::vector<SoundHandle SharedShipMedia::*>;

struct FighterSoundsCase {
  const char* name;
  FighterWeapon weapon;
  // Pointers to members, so that a case can name a sound as a place in sharedShipMedia before
  // anything is loaded there.
  SharedSounds held;
};

class FighterWeaponSoundsTest : public ShipTypeTest, public ::testing::WithParamInterface<FighterSoundsCase> {};

TEST_P(FighterWeaponSoundsTest, AreHeldWhileATypeInUseMountsIt) {
  ShipDataFile data;
  data.mounts.push_back(fighterMount(GetParam().weapon));
  useWithShipFile(data);
  const std::pair<const char*, SoundHandle SharedShipMedia::*> sounds[] = {
      {"plutex shot", &SharedShipMedia::plutexShotSound},
      {"spearhead shot", &SharedShipMedia::spearheadShotSound},
      {"rizorar shot", &SharedShipMedia::rizorarShotSound},
      {"machine gun", &SharedShipMedia::machineGunSound},
      {"overheat", &SharedShipMedia::overheatSound},
      {"missile launch", &SharedShipMedia::missileLaunchSound},
      {"missile travel", &SharedShipMedia::missileTravelSound},
      {"missile explosion", &SharedShipMedia::missileExplosionSound},
      {"mine launch", &SharedShipMedia::mineLaunchSound}};
  const auto& held = GetParam().held;
  // Checks both directions for each listed sound: one named by the case must be held, and one it
  // does not name must be empty.
  for (const auto& [name, sound] : sounds) {
    EXPECT_EQ(static_cast<bool>(sharedShipMedia.*sound), std::find(held.begin(), held.end(), sound) != held.end())
        << name;
  }
  // The shared sounds are global and outlive the release. The second loadShipMediaInUse, now with
  // the type out of use, is what frees them, so the next case does not find sounds left over from
  // this one.
  releaseShipType(3);
  loadShipMediaInUse();
}

const SharedSounds kFighterMissileSounds = {&SharedShipMedia::missileLaunchSound, &SharedShipMedia::missileTravelSound,
                                            &SharedShipMedia::missileExplosionSound};
// The disruptor uses the same three sounds as the missile, and the overheat weapon needs the
// machine gun's sound besides its own. The plain gun needs none of the nine, so its case shows
// that a mount alone does not bring them in.
INSTANTIATE_TEST_SUITE_P(
    Table, FighterWeaponSoundsTest,
    ::testing::Values(FighterSoundsCase{"Gun", FighterWeapon::Gun, {}},
                      FighterSoundsCase{"Disruptor", FighterWeapon::Disruptor, kFighterMissileSounds},
                      FighterSoundsCase{"Missile", FighterWeapon::Missile, kFighterMissileSounds},
                      FighterSoundsCase{"Mine", FighterWeapon::Mine, {&SharedShipMedia::mineLaunchSound}},
                      FighterSoundsCase{"Overheat",
                                        FighterWeapon::Overheat,
                                        {&SharedShipMedia::machineGunSound, &SharedShipMedia::overheatSound}},
                      FighterSoundsCase{"AdvAlpha", FighterWeapon::AdvAlpha, {&SharedShipMedia::plutexShotSound}},
                      FighterSoundsCase{"AdvBeta", FighterWeapon::AdvBeta, {&SharedShipMedia::spearheadShotSound}},
                      FighterSoundsCase{"AdvGamma", FighterWeapon::AdvGamma, {&SharedShipMedia::rizorarShotSound}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace karvossa
