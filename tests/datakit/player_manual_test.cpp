/*
 * Checks the player's manual from its source text to the finished page. Ship blocks are parsed by
 * readShipSheets, joined with the default controls by writePlayerManual, and the result is
 * compared with the page in the game directory. The parser is also given broken text, and the page
 * is searched for key names, fighters and the lessons a beginner needs.
 */
#include "tools/datakit/content/player_manual.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "tests/support/file_fixtures.h"
#include "tools/datakit/content/control_captions.h"
#include "tools/datakit/content/default_controls.h"

namespace karvossa {
namespace {

namespace fs = std::filesystem;

TEST(PlayerManual, ShipSheetsComeFromTheBlocksAndTheCommentAboveEach) {
  const std::vector<ShipSheet> ships = readShipSheets(
      "# The file's own header.\n"
      "\n"
      "# A quick one.\n"
      "Earth.Quick\n"
      "{\n"
      "Name = \"Quick Ship\"\n"
      "SpeedMax = 24.5\n"
      "BoostSpeedMax = 60\n"
      "Weapons\n"
      "{\n"
      "SpeedMax = 99\n"
      "}\n"
      "TurnMax = 2.0\n"
      "Health = 100.0\n"
      "}\n"
      "RizoRar.1\n"
      "{\n"
      "Name = Bare\n"
      "Health = 12\n");
  // The sample sets traps for the parser: a header cut off by a blank line must not join the
  // description, TurnMax after the nested list must still reach the ship, and the second block,
  // with no comment above it, must not inherit the first one's.
  ASSERT_EQ(ships.size(), 2u);
  EXPECT_EQ(ships[0].table, "Earth.Quick");
  EXPECT_EQ(ships[0].description, "A quick one.");
  EXPECT_EQ(ships[0].name, "Quick Ship");
  EXPECT_FLOAT_EQ(ships[0].speedMax, 24.5f) << "a nested list's keys are not the ship's";
  EXPECT_FLOAT_EQ(ships[0].boostSpeedMax, 60);
  EXPECT_FLOAT_EQ(ships[0].turnMax, 2);
  EXPECT_FLOAT_EQ(ships[0].health, 100);
  EXPECT_EQ(ships[1].name, "Bare") << "an unclosed last block still counts";
  EXPECT_EQ(ships[1].description, "");
  EXPECT_FLOAT_EQ(ships[1].health, 12);
}

TEST(PlayerManual, DamagedShipFilesGiveWhatTheyHoldAndNeverFail) {
  for (const char* text : {"", "}\n}\n{", "Name = \"\n", "Earth.X\n{\nName = \"\nHealth = nonsense\n", "=\n{\n=\n"}) {
    // An empty result passes as well; what counts is that parsing returns without throwing, and
    // that a ship found without a SpeedMax keeps 0.
    for (const ShipSheet& ship : readShipSheets(text)) EXPECT_FLOAT_EQ(ship.speedMax, 0) << text;
  }
}

TEST(PlayerManual, IsTheShippedPageAndListsEveryDefaultBinding) {
  const std::string source = testing::readBytes((fs::path(KARVOSSA_SOURCE_DIR) / "data" / "ships.cfg").string());
  const std::string manual = writePlayerManual(defaultControls(), readShipSheets(source));
  // The comparison is byte for byte, so a change to ships.cfg, the default controls or the writer
  // also needs the stored page written anew.
  EXPECT_EQ(testing::readBytes((fs::path(KARVOSSA_GAME_DIR) / "Manual" / "manual.html").string()), manual);
  for (char c : manual) ASSERT_TRUE(c == '\n' || (c >= 32 && c <= 126)) << static_cast<int>(c);
  for (const ControlLine& line : describeControls(defaultControls())) {
    EXPECT_NE(manual.find(line.caption), std::string::npos) << line.caption;
    for (const auto* names : {&line.forward, &line.back}) {
      for (const std::string& name : *names)
        EXPECT_NE(manual.find("<kbd>" + name + "</kbd>"), std::string::npos) << name;
    }
  }
  for (const char* fighter : {"Shark", "Sawtooth", "Lurker", "Barracuda", "Persuader", "Spearhead"})
    EXPECT_NE(manual.find(std::string("<b>") + fighter + "</b>"), std::string::npos) << fighter;
}

// What every pilot must know before his first battle stands where the first battle's pilot reads, ahead of the
// ships: not only under the fighter he will fly later.
TEST(PlayerManual, TellsTheFirstBattlesPilotOfHullsAndOfHisSquad) {
  const std::string source = testing::readBytes((fs::path(KARVOSSA_SOURCE_DIR) / "data" / "ships.cfg").string());
  std::string manual = writePlayerManual(defaultControls(), readShipSheets(source));
  // Lower case lets a lesson match at the start of a sentence too. The lambda takes unsigned char
  // because tolower is undefined for negative values other than EOF.
  std::transform(manual.begin(), manual.end(), manual.begin(), [](unsigned char c) { return std::tolower(c); });
  const std::size_t flying = manual.find("<h2 id=\"flying\">");
  const std::size_t ships = manual.find("<h2 id=\"ships\">");
  ASSERT_NE(flying, std::string::npos);
  // Without this check a missing heading would give npos, the largest value, and the upper bound
  // below would hold for a lesson anywhere after the flying heading.
  ASSERT_NE(ships, std::string::npos);
  for (const char* lesson : {"scraping a warship's hull drains your own", "your wingmen fight as well as the pilot",
                             "if you hang back or hit little, your squad suffers"}) {
    const std::size_t first = manual.find(lesson);
    EXPECT_TRUE(first > flying && first < ships) << lesson;
  }
}

}  // namespace
}  // namespace karvossa
