// The block names of the authored configuration files against the names the game reads: a mistaken name fails the
// kit with its file and line, and every shipped file passes.
#include "tools/datakit/checks/config_sections.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "tools/datakit/content/authored_files.h"
#include "tools/datakit/content/data_set.h"

namespace karvossa {
namespace {

struct MistakenFile {
  std::string label;
  std::string file;
  std::string text;
  std::string refusal;  // the whole message; empty for a file that passes
  // Makes a failing test show the row's label instead of a dump of the structure.
  friend void PrintTo(const MistakenFile& mistake, std::ostream* out) { *out << mistake.label; }
};

class BlockNamesTest : public ::testing::TestWithParam<MistakenFile> {};

TEST_P(BlockNamesTest, AMistakenNameFailsWithItsFileAndLine) {
  const MistakenFile& mistake = GetParam();
  // Stays empty when nothing is thrown, so the one comparison below serves rows that must pass as
  // well as rows that must be refused, and checks the full message.
  std::string refusal;
  try {
    checkBlockNames(mistake.file, mistake.text);
  } catch (const std::runtime_error& error) {
    refusal = error.what();
  }
  EXPECT_EQ(refusal, mistake.refusal);
}

// The block follows a section name on the same line and ends with a line feed, so a section takes
// five lines. The line numbers expected in the table depend on that.
const std::string kGunBlock = "=\n{\nFireInterval = 1.0\nBulletDamage = 5\n}\n";
const std::string kShipBlock = "\n{\nName = \"Shark\"\nSpeedMax = 24.0\nWeapons\n{\nProjectileBias = 3.0\n}\n}\n";

INSTANTIATE_TEST_SUITE_P(
    Table, BlockNamesTest,
    ::testing::Values(MistakenFile{"WeaponSection", "weapons.cfg",
                                   "# a gun\nProjectileLow " + kGunBlock + "ProjectilMedium " + kGunBlock,
                                   "weapons.cfg:7: the game reads no weapon section named ProjectilMedium"},
                      MistakenFile{"WeaponSectionInAnyCase", "weapons.cfg", "fighter " + kGunBlock, ""},
                      MistakenFile{"ShipType", "ships.cfg", "Earth.Shark" + kShipBlock + "\nEarth.Shrak" + kShipBlock,
                                   "ships.cfg:11: the game reads no ship type named Earth.Shrak"},
                      MistakenFile{"WeaponBias", "ships.cfg",
                                   "Earth.Shark\n{\nWeapons\n{\nProjectileBias = 3.0\nProjectileBais = 1.0\n}\n}\n",
                                   "ships.cfg:6: the game reads no weapon bias named ProjectileBais"},
                      MistakenFile{"Race", "races.cfg", "Earth\n{\nName = \"Earth\"\n}\nRizorRar\n{\n}\n",
                                   "races.cfg:5: the game reads no race named RizorRar"},
                      MistakenFile{"FileReadWithoutNames", "asteroids.cfg", "Asteroid = {\nBias = 5.0\n}\n", ""}),
    [](const ::testing::TestParamInfo<MistakenFile>& info) { return info.param.label; });

TEST(ShippedBlockNames, EveryAuthoredFilePasses) {
  DataSet dataSet("");
  addAuthoredFiles(dataSet, (std::filesystem::path(KARVOSSA_SOURCE_DIR) / "data").string());
  // The check that follows would also pass on a set that lacks these files, so their presence is
  // established first.
  for (const char* file : {"weapons.cfg", "ships.cfg", "races.cfg"}) EXPECT_TRUE(dataSet.files().contains(file));
  EXPECT_NO_THROW(checkBlockNames(dataSet.files()));
}

}  // namespace
}  // namespace karvossa
