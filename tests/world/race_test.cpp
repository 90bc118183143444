// races.cfg: blocks by race name, the keys and their readers, the ways a block ends, and the media that follow
// the races' use counts.
#include "world/race.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "core/resource_locator.h"
#include "render/model.h"
#include "render/resource_cache.h"
#include "tests/support/file_fixtures.h"
#include "tests/world/test_models.h"

namespace karvossa {
namespace {

// Parses the text into fresh heap records, so a test sees the defaults wherever a key was not read
// and the global races stay untouched. The defaults that matter below are 6000 for starsMin and
// 11000 for starsMax.
std::unique_ptr<std::array<Race, kRaceCount>> readText(const std::string& text) {
  auto records = std::make_unique<std::array<Race, kRaceCount>>();
  std::istringstream input(text);
  readRaces(input, *records);
  return records;
}

TEST(RacesCfg, ReadsEveryKindOfKeyIntoItsRace) {
  const auto races = readText(
      "# the races\n"
      "zurozaver\n{\n"
      "Name = \"Zurozaver Swarm\"\n"
      "MineModelFile = \"Models/mine.model\"\n"
      "BeamSlowParticle = \"Images/slow.png\"\n"
      "HomingStrongImpaceSound = \"Sounds/hit.wav\"\n"
      "HomingStrongImpactSound = \"Sounds/other.wav\"\n"
      "BeamSlowSound = \"Sounds/slow.wav\"\n"
      "# a comment line\n"
      "BeamFastColor = C { 255, 0, 51 }\n"
      "SmokeAlpha = 0.6\n"
      "SmokeColor = { 0.2, 0.3, 0.4 }\n"
      "EnvironmentNebulas = { 1, 3 }\n"
      "EnvironmentNebulas = { 5 }\n"
      "EnvironmentColors = { { 0.5, 0.6, 0.7 }, C { 255, 0, 0 } }\n"
      "EnvironmentStarsMax = 9000\n"
      "}\n");
  const Race& race = (*races)[4];
  EXPECT_EQ(race.name, "Zurozaver Swarm");
  EXPECT_EQ(race.mineModelFile, "Models/mine.model");
  EXPECT_EQ(race.beamSlowParticle, "Images/slow.png");
  // The key spelled HomingStrongImpaceSound fills this slot. The line after it, spelled with
  // Impact, has no effect; if it were read too, Sounds/other.wav would have replaced this value.
  EXPECT_EQ(race.soundFiles[HomingStrongImpactSound], "Sounds/hit.wav");
  EXPECT_EQ(race.soundFiles[BeamSlowSound], "Sounds/slow.wav");
  // The C form gives channels from 0 to 255, which are divided by 255: 255 becomes 1 and 51
  // becomes 0.2. Braces without the C are taken as they stand, as the smoke colour shows.
  EXPECT_EQ(race.beamFastColor.x, 1);
  EXPECT_FLOAT_EQ(race.beamFastColor.z, 0.2f);
  EXPECT_EQ(race.smokeColor.x, 0.2f);
  // SmokeAlpha comes before SmokeColor in the text, so reading the three colour channels must
  // leave w alone.
  EXPECT_EQ(race.smokeColor.w, 0.6f);
  // A repeated key appends to the list: { 1, 3 } and then { 5 } give three nebulas.
  EXPECT_EQ(race.environment.nebulas, (std::vector<int32_t>{1, 3, 5}));
  ASSERT_EQ(race.environment.colors.size(), 2u);
  EXPECT_EQ(race.environment.colors[1], Vector3(1, 0, 0));
  // No key set the minimum, so it keeps its default while the maximum beside it changes.
  EXPECT_EQ(race.environment.starsMin, 6000);
  EXPECT_EQ(race.environment.starsMax, 9000);
  EXPECT_EQ((*races)[1].name, "");
}

struct BlockCase {
  const char* name;
  std::string text;
  int firstStars;   // EnvironmentStarsMin after reading
  int secondStars;  // EnvironmentStarsMax after reading
};

class RaceBlockTest : public ::testing::TestWithParam<BlockCase> {};

// Looks at record 1, the one an Earth block fills. A result of 6000 or 11000 means that the key
// was not read into it.
TEST_P(RaceBlockTest, EndsWhereItShould) {
  const auto races = readText(GetParam().text);
  EXPECT_EQ((*races)[1].environment.starsMin, GetParam().firstStars);
  EXPECT_EQ((*races)[1].environment.starsMax, GetParam().secondStars);
}

// In the second row the line after the name is skipped as if it held the brace, so the minimum
// stays 6000 and only the 2 arrives. In the third, "= 5" closes the block and the maximum keeps
// 11000. In the fourth, a key cut off before its value reads as 0. In the last, RizoRar2 must not
// pass for RizoRar, or the block would not reach Earth.
INSTANTIATE_TEST_SUITE_P(
    Table, RaceBlockTest,
    ::testing::Values(BlockCase{"Whole", "Earth\n{\nEnvironmentStarsMin = 1\nEnvironmentStarsMax = 2\n}\n", 1, 2},
                      BlockCase{"BraceOnTheNameLineLosesTheFirstKey",
                                "Earth {\nEnvironmentStarsMin = 1\nEnvironmentStarsMax = 2\n}\n", 6000, 2},
                      BlockCase{"ALineWithoutAKeyEndsTheBlock",
                                "Earth\n{\nEnvironmentStarsMin = 1\n= 5\nEnvironmentStarsMax = 2\n}\n", 1, 11000},
                      BlockCase{"EndOfInputInsideTheBlock", "Earth\n{\nEnvironmentStarsMin = 1\nEnvironmentStarsMax", 1,
                                0},
                      BlockCase{"StrayCharactersArePassedOver",
                                "@ ; Earth\n\"text\"\nRizoRar2 Earth\n{\nEnvironmentStarsMin = 1\n}\n", 1, 11000}),
    [](const auto& info) { return std::string(info.param.name); });

// Every star is kept and drawn each frame: a star count of billions would end the first frame of the battle.
struct StarRangeCase {
  const char* name;
  const char* line;
  int32_t starsMin, starsMax;  // as read
  const char* warning;         // empty for none
};

class RaceStarRangeTest : public ::testing::TestWithParam<StarRangeCase> {};

TEST_P(RaceStarRangeTest, IsClampedWithAWarningNamingFileRaceAndKey) {
  // Has to exist before the text is read, since the warning is logged during the reading.
  testing::LogCapture log;
  const auto races = readText(std::string("RizoRar\n{\n") + GetParam().line + "\n}\n");
  EXPECT_EQ((*races)[2].environment.starsMin, GetParam().starsMin);
  EXPECT_EQ((*races)[2].environment.starsMax, GetParam().starsMax);
  EXPECT_TRUE(log.warned(GetParam().warning)) << log.text();
}

// Each row checks both ends of the range, because clamping one leaves the other alone: the first
// row ends with a minimum of 100000 above a maximum of 11000. The limits 0 and 100000 are
// themselves accepted.
INSTANTIATE_TEST_SUITE_P(
    Table, RaceStarRangeTest,
    ::testing::Values(
        StarRangeCase{"MinTwoBillion", "EnvironmentStarsMin = 2000000000", 100000, 11000,
                      "races.cfg, RizoRar: EnvironmentStarsMin = 2000000000 is out of range (0 to 100000); 100000 is "
                      "used"},
        StarRangeCase{"MaxAtTheLargestInteger", "EnvironmentStarsMax = 2147483647", 6000, 100000,
                      "races.cfg, RizoRar: EnvironmentStarsMax = 2147483647 is out of range (0 to 100000); 100000 is "
                      "used"},
        StarRangeCase{"NegativeMin", "EnvironmentStarsMin = -5", 0, 11000,
                      "races.cfg, RizoRar: EnvironmentStarsMin = -5 is out of range (0 to 100000); 0 is used"},
        StarRangeCase{"TheLargestKept", "EnvironmentStarsMax = 100000", 6000, 100000, ""},
        StarRangeCase{"NoneKept", "EnvironmentStarsMin = 0", 0, 11000, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RacesCfg, EveryCutOfAFileReadsToItsEnd) {
  const std::string text =
      "Earth\n{\nName = \"Earth\"\nEnvironmentColors = { { 0.5, 0.6, 0.7 }, C { 255, 0, 0 } }\n"
      "EnvironmentPlanets = { 2, 7 }\n}\nRizoRar\n{\nSmokeColor = C { 10, 20, 30 }\n}\n";
  // Cuts at each length from nothing to the whole text. The results are dropped, as the point is
  // that each read returns, even inside a string, a nested list or a number.
  for (size_t cut = 0; cut <= text.size(); ++cut) readText(text.substr(0, cut));
  EXPECT_FLOAT_EQ((*readText(text))[2].smokeColor.z, 30.0f / 255);
}

// Each race uses the global records; the test leaves them as it found them. Races 1, 2 and 4 all name a mine model:
// only race 4 loads it and takes its radius, the others keep the radius 0.2.
TEST(RaceMedia, LoadWhileInUseAndOnlyRaceFourLoadsAMineModel) {
  resourceLocator.clear();
  resourceLocator.addSearchRoot("/mem");
  // The box reaches 0.3 from its centre along each axis, so its corners lie 0.3 * sqrt(3), about
  // 0.52, away. That is the radius expected for race 4.
  resourceLocator.addMemoryFile("/mem/Models/mine.model", test::boxModelFile({0.3f, 0.3f, 0.3f}, {}));
  for (int i : {1, 2, 4}) {
    races[static_cast<size_t>(i)].mineModelFile = "Models/mine.model";
    races[static_cast<size_t>(i)].projectileParticle = "Images/shot.png";
    races[static_cast<size_t>(i)].soundFiles[ProjectileFireSound] = "Sounds/fire.wav";
    acquireRace(i);
  }
  loadRaceMediaInUse();
  EXPECT_FALSE(races[1].mineModel);
  EXPECT_FALSE(races[2].mineModel);
  ASSERT_TRUE(races[4].mineModel);
  // Only the mine model was registered under /mem, so this shows that the race holds a texture
  // object, not that an image was read.
  EXPECT_TRUE(races[1].projectileTexture);
  EXPECT_TRUE(races[1].sounds[ProjectileFireSound]);
  EXPECT_FALSE(races[1].sounds[BeamSlowSound]);
  // The model is loaded by hand here because setMineRadii takes the radius from its geometry.
  ASSERT_TRUE(races[4].mineModel->load("Models/mine.model"));
  setMineRadii();
  // The flag is set for all three races, including the two that keep 0.2.
  for (int i : {1, 2, 4}) EXPECT_TRUE(races[static_cast<size_t>(i)].mineRadiusSet) << i;
  EXPECT_NEAR(races[4].mineShape.getRadius(), 0.3f * std::sqrt(3.0f), 1e-4f);
  EXPECT_EQ(races[1].mineShape.getRadius(), 0.2f);
  EXPECT_EQ(races[2].mineShape.getRadius(), 0.2f);
  for (int i : {1, 2, 4}) releaseRace(i);
  // Releasing the last use only lowers the count. The media stay until the next
  // loadRaceMediaInUse, which drops those of races no longer in use.
  EXPECT_TRUE(races[1].mediaLoaded);
  loadRaceMediaInUse();
  EXPECT_FALSE(races[1].mediaLoaded);
  EXPECT_FALSE(races[4].mineRadiusSet);
  EXPECT_EQ(ResourceCache::resourceCount(), 0u);
  for (Race& race : races) {
    race.unloadMedia();
    race.mineModelFile.clear();
    // Race 4 took about 0.52 from its model above; a later test that uses the global records
    // expects 0.2.
    race.mineShape.setRadius(0.2f);
  }
  resourceLocator.clear();
}

// Other tests rely on these positions as plain numbers: 1 for Earth, 2 for RizoRar and 4 for
// zurozaver.
TEST(RaceMedia, RaceIndexIsThePositionInTheRecords) {
  EXPECT_EQ(raceIndex(races[3]), 3);
  EXPECT_STREQ(kRaceNames[3], "Duzevadod");
}

}  // namespace
}  // namespace karvossa
