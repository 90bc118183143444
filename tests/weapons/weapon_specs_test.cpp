#include "weapons/weapon_specs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/file_fixtures.h"
#include "weapons/beam_gun.h"
#include "world/weapon_catalog.h"

namespace karvossa {
namespace {

namespace s = sections;

class WeaponSpecsTest : public ::testing::Test {
 protected:
  void SetUp() override { resetWeaponSpecs(); }
  void TearDown() override { resetWeaponSpecs(); }
  void read(const std::string& text) {
    std::istringstream input(text);
    readWeaponSpecs(input);
  }
};

TEST_F(WeaponSpecsTest, NoInputLeavesTheDefaults) {
  read("");
  EXPECT_EQ(s::ProjectileLow.FireInterval, 1.0f);
  EXPECT_EQ(s::ProjectileLow.FireBurstCount, 1);
  EXPECT_EQ(s::ProjectileLow.BulletSpeed, 0.0f);
  EXPECT_EQ(s::ProjectileLow.BulletDamage, 0.0f);
  EXPECT_EQ(s::ProjectileLow.BulletDuration, 0.0f);
  EXPECT_EQ(s::ProjectileLow.StartPowerupRadius, 1.0f);
  EXPECT_EQ(s::ScatterHigh.ScatterInterval, 1.0f);
  EXPECT_EQ(s::BeamFastLow.pulseSpacing, 1.0f);
  EXPECT_EQ(s::MineFreezeLong.ExplosionDamage, 0.0f);
}

TEST_F(WeaponSpecsTest, EachSectionHasANameAndARecordOfItsOwn) {
  std::set<std::string_view> names;
  std::set<const WeaponSpec*> records;
  for (const WeaponSection& section : weaponSections()) {
    EXPECT_TRUE(names.insert(section.name).second) << section.name;
    EXPECT_TRUE(records.insert(section.record).second) << section.name;
    EXPECT_EQ(findWeaponSpec(section.name), section.record) << section.name;
  }
}

struct BlockCase {
  const char* text;
  float WeaponSpec::*field;
  const WeaponSpec* record;
  float expected;
};

TEST_F(WeaponSpecsTest, BlocksFollowTheLineRules) {
  const BlockCase cases[] = {
      {"fighter =\n{\nfireinterval = 0.25\n}\n", &WeaponSpec::FireInterval, &s::Fighter, 0.25f},
      {"ProjectileLow = {\nFireInterval = 0.5\n}\n", &WeaponSpec::FireInterval, &s::ProjectileLow, 1.0f},
      {"ProjectileLow =\n{\nBulletSpeed = 5\n# note\nFireInterval = 0.5\n}\n", &WeaponSpec::FireInterval,
       &s::ProjectileLow, 1.0f},
      {"ProjectileLow =\n{\nBulletSpeed = 5\n# note\nFireInterval = 0.5\n}\n", &WeaponSpec::BulletSpeed,
       &s::ProjectileLow, 5.0f},
      {"ProjectileLow =\n{\nFireInterval 0.5\n}\n", &WeaponSpec::FireInterval, &s::ProjectileLow, 0.0f},
      {"Nothing =\n{\nFireInterval = 3\n}\nFighter =\n{\nFireInterval = 2\n}\n", &WeaponSpec::FireInterval, &s::Fighter,
       2.0f},
      {"Fighter =\n{\nFireInterval = 2\n}\nFighter =\n{\nBulletSpeed = 9\n}\n", &WeaponSpec::FireInterval, &s::Fighter,
       2.0f},
  };
  for (const BlockCase& c : cases) {
    resetWeaponSpecs();
    read(c.text);
    EXPECT_EQ(c.record->*c.field, c.expected) << c.text;
  }
}

TEST_F(WeaponSpecsTest, IntegerKeysDropTheFraction) {
  read("ProjectileLow =\n{\nFireBurstCount = 3.7\n}\nScatterLow =\n{\nScatterCount = 2.9\n}\n");
  EXPECT_EQ(s::ProjectileLow.FireBurstCount, 3);
  EXPECT_EQ(s::ScatterLow.ScatterCount, 2);
}

struct BeamCase {
  const char* keys;
  float maxTargetLength;
};

TEST_F(WeaponSpecsTest, BeamTargetLengthDefaultsToHalfTheBeam) {
  const BeamCase cases[] = {
      {"BeamLength = 40\n", 20},
      {"BeamMaxTargetLength = 10\nBeamLength = 40\n", 10},
      {"BeamLength = 40\nBeamMaxTargetLength = 0\n", 0},
  };
  for (const BeamCase& c : cases) {
    resetWeaponSpecs();
    read(std::string("BeamMediumLow =\n{\n") + c.keys + "}\n");
    EXPECT_EQ(s::BeamMediumLow.BeamMaxTargetLength, c.maxTargetLength) << c.keys;
  }
}

// The sine comes from the unrounded cosine: slow turns, where the float cosine is nearly 1, keep their precision.
TEST_F(WeaponSpecsTest, BeamTurnIsStoredPerStep) {
  for (const char* turn : {"3", "0.6", "0.3", "0.2"}) {
    read(std::string("BeamMediumLow =\n{\nBeamTurn = ") + turn + "\n}\n");
    const double angle = std::strtof(turn, nullptr) * 0.033333335f;
    EXPECT_NEAR(s::BeamMediumLow.beamTurnCos, std::cos(angle), 1e-7) << turn;
    EXPECT_NEAR(s::BeamMediumLow.beamTurnSin, std::sin(angle), std::sin(angle) * 1e-5) << turn;
  }
}

TEST_F(WeaponSpecsTest, PulseSpacingComesFromTheCount) {
  read("BeamFastLow =\n{\nPulseCount = 3\nBeamDuration = 2\nPulseDuration = 0.4\n}\n");
  EXPECT_FLOAT_EQ(s::BeamFastLow.pulseSpacing, 0.8f);
  read("BeamFastLow =\n{\nPulseCount = 1\n}\n");
  EXPECT_FLOAT_EQ(s::BeamFastLow.pulseSpacing, 0.400001f);
}

// A fast beam lays out its pulses one by one every frame it is drawn: a count of billions would take the frame's
// memory and time. Here every pulse starts at once, so all of them are out half a second after the shot.
struct PulseCountCase {
  const char* name;
  const char* value;
  size_t pulses;
  const char* warning;  // empty for none
};

class WeaponPulseCountTest : public WeaponSpecsTest, public ::testing::WithParamInterface<PulseCountCase> {};

TEST_P(WeaponPulseCountTest, IsClampedWithAWarningNamingFileSectionAndKey) {
  testing::LogCapture log;
  read(std::string("BeamFastMedium =\n{\nBeamDuration = 1\nPulseDuration = 1\nPulseCount = ") + GetParam().value +
       "\n}\n");
  EXPECT_EQ(fastBeamPulses(s::BeamFastMedium, 0.5f).size(), GetParam().pulses);
  EXPECT_TRUE(log.warned(GetParam().warning)) << log.text();
}

INSTANTIATE_TEST_SUITE_P(
    Table, WeaponPulseCountTest,
    ::testing::Values(
        PulseCountCase{"Shipped", "6", 6, ""}, PulseCountCase{"TheLargestKept", "100", 100, ""},
        PulseCountCase{"FiveThousand", "5000", 100,
                       "weapons.cfg, BeamFastMedium: PulseCount = 5000 is out of range (0 to 100); 100 is used"},
        PulseCountCase{"TwoBillion", "2000000000", 100,
                       "weapons.cfg, BeamFastMedium: PulseCount = 2000000000 is out of range (0 to 100); 100 is used"},
        PulseCountCase{"Negative", "-3", 0,
                       "weapons.cfg, BeamFastMedium: PulseCount = -3 is out of range (0 to 100); 0 is used"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponSpecsTest, OnlyGunRecordsHaveABulletDuration) {
  read("Fighter =\n{\nBulletDuration = 1.5\n}\n");
  EXPECT_FLOAT_EQ(bulletDuration(*findWeaponSpec("fighter")), 1.5f);
  EXPECT_EQ(bulletDuration(*findWeaponSpec("BeamFastLow")), 0);
  const GunSpec unlisted;
  EXPECT_EQ(bulletDuration(unlisted), 0);
}

TEST_F(WeaponSpecsTest, FreezeMinesTakeTheirDurationAsDamage) {
  read("MineFreezeShort =\n{\nFreezeDuration = 4\nExplosionDamage = 100\n}\n");
  EXPECT_EQ(s::MineFreezeShort.ExplosionDamage, 4.0f);
  read("MineFreezeShort =\n{\nExplosionDamage = 100\n}\n");
  EXPECT_EQ(s::MineFreezeShort.ExplosionDamage, 0.0f);
}

TEST_F(WeaponSpecsTest, DamagedInputNeverStopsTheReader) {
  read("Fighter =\n{\nFireInterval = 0.3\n\"open\nBulletSpeed = @@\n}\n!!\nFighterAimed\n=\n{\nBulletSpeed = 12abc\n");
  EXPECT_FLOAT_EQ(s::Fighter.FireInterval, 0.3f);
  EXPECT_EQ(s::Fighter.BulletSpeed, 0.0f);
  read("Fighter =\n{\nFireInterval =");
  EXPECT_EQ(s::Fighter.FireInterval, 0.0f);
}

// The shipped definitions: every family plays as its name says.
class ShippedWeaponsTest : public WeaponSpecsTest {
 protected:
  void SetUp() override {
    resetWeaponSpecs();
    std::ifstream file(KARVOSSA_SOURCE_DIR "/data/weapons.cfg");
    ASSERT_TRUE(file);
    readWeaponSpecs(file);
  }
};

TEST_F(ShippedWeaponsTest, EverySectionIsAuthored) {
  std::ifstream file(KARVOSSA_SOURCE_DIR "/data/weapons.cfg");
  std::stringstream text;
  text << file.rdbuf();
  for (const WeaponSection& section : weaponSections()) {
    EXPECT_NE(text.str().find(std::string("\n") + section.name + " =\n{\n"), std::string::npos) << section.name;
  }
}

// The bytes of a section's record, as far as its shape reaches.
std::string recordBytes(const WeaponSection& section) {
  size_t size = sizeof(WeaponSpec);
  switch (section.shape) {
    case WeaponShape::Base:
      break;
    case WeaponShape::Gun:
      size = sizeof(GunSpec);
      break;
    case WeaponShape::Homing:
      size = sizeof(HomingSpec);
      break;
    case WeaponShape::Scatter:
      size = sizeof(ScatterSpec);
      break;
    case WeaponShape::Beam:
      size = sizeof(BeamSpec);
      break;
    case WeaponShape::PulseBeam:
      size = sizeof(PulseBeamSpec);
      break;
    case WeaponShape::ElectricBeam:
      size = sizeof(ElectricBeamSpec);
      break;
    case WeaponShape::Mine:
    case WeaponShape::FreezeMine:
      size = sizeof(MineSpec);
      break;
  }
  return std::string(reinterpret_cast<const char*>(section.record), size);
}

// A misspelt key reads as nothing and leaves its field at the default, so each key line of the shipped file is
// read alone, with a value no field has by default, and must change its record.
TEST_F(WeaponSpecsTest, EveryShippedKeyNamesAFieldOfItsSection) {
  std::ifstream file(KARVOSSA_SOURCE_DIR "/data/weapons.cfg");
  ASSERT_TRUE(file);
  std::string line, section;
  int keys = 0;
  for (std::string previous; std::getline(file, line); previous = line) {
    if (line == "{") section = previous.substr(0, previous.find(' '));
    if (line == "}") section.clear();
    const size_t equals = line.find(" = ");
    if (section.empty() || line.empty() || line[0] == '#' || line == "{" || equals == std::string::npos) continue;
    const WeaponSection* shape = nullptr;
    for (const WeaponSection& candidate : weaponSections()) {
      if (section == candidate.name) shape = &candidate;
    }
    ASSERT_NE(shape, nullptr) << section;
    resetWeaponSpecs();
    read(section + " =\n{\n}\n");
    const std::string unread = recordBytes(*shape);
    read(section + " =\n{\n" + line.substr(0, equals) + " = 7\n}\n");
    EXPECT_NE(recordBytes(*shape), unread) << section << ": " << line;
    ++keys;
  }
  EXPECT_GT(keys, 200);
}

TEST_F(ShippedWeaponsTest, GunsReachAndHurt) {
  for (const WeaponSection& section : weaponSections()) {
    if (section.shape != WeaponShape::Gun && section.shape != WeaponShape::Homing &&
        section.shape != WeaponShape::Scatter) {
      continue;
    }
    if (section.record == &s::FighterAimed) continue;
    const auto& gun = static_cast<const GunSpec&>(*section.record);
    EXPECT_GT(gun.BulletSpeed * gun.BulletDuration, 50) << section.name;
    if (section.record != &s::FighterDisruptor) {
      EXPECT_GT(gun.BulletDamage, 0) << section.name;
    }
    const bool fighter = std::string(section.name).starts_with("Fighter");
    // Only the overheat gun fires fast enough to overheat.
    if (fighter) {
      EXPECT_EQ(gun.FireInterval < 0.2f, section.record == &s::FighterOverheat) << section.name;
    }
  }
  for (const HomingSpec* homing : {&s::HomingWeakLow, &s::HomingStrongVeryHigh, &s::FighterMissile}) {
    EXPECT_GT(homing->BulletTurn, 0);
  }
}

TEST_F(ShippedWeaponsTest, MinesArmStopAndReachPastTheirBlast) {
  for (const WeaponSection& section : weaponSections()) {
    if (section.shape != WeaponShape::Mine && section.shape != WeaponShape::FreezeMine) continue;
    const auto& mine = static_cast<const MineSpec&>(*section.record);
    EXPECT_GT(mine.MineTimeout, 3) << section.name;
    EXPECT_GT(mine.MineSlowdown, 0) << section.name;
    EXPECT_GT(mine.ExplosionRadius, 0) << section.name;
    EXPECT_GT(mine.ExplosionDamage, 0) << section.name;
    if (section.record != &s::FighterMine) {
      EXPECT_GT(mine.FireMaxDistance, 20 + mine.ExplosionRadius) << section.name;
    }
  }
}

TEST_F(ShippedWeaponsTest, BeamsRestBetweenShots) {
  for (const WeaponSection& section : weaponSections()) {
    if (section.shape != WeaponShape::Beam && section.shape != WeaponShape::PulseBeam &&
        section.shape != WeaponShape::ElectricBeam) {
      continue;
    }
    const auto& beam = static_cast<const BeamSpec&>(*section.record);
    // The fighter's beam lasts as long as its trigger.
    if (section.record != &s::FighterBeam) {
      EXPECT_GE(beam.FireInterval, beam.StartDuration + beam.BeamDuration) << section.name;
    }
    EXPECT_GT(beam.BeamLength, 0) << section.name;
  }
}

// A mount's level picks the section, and a random mount may draw any level: no level of a family hits softer than
// the level below it.
TEST_F(ShippedWeaponsTest, NoLevelOfAFamilyHitsSofterThanTheLevelBelow) {
  const std::set<std::string_view> levelNames = {"Low",     "Medium", "High",  "VeryHigh",
                                                 "Extreme", "Ultra",  "Short", "Long"};
  // A freeze mine's damage is the seconds it freezes for.
  const auto damage = [](const WeaponSection& section) -> std::optional<float> {
    switch (section.shape) {
      case WeaponShape::Gun:
      case WeaponShape::Homing:
      case WeaponShape::Scatter:
        return static_cast<const GunSpec*>(section.record)->BulletDamage;
      case WeaponShape::Mine:
      case WeaponShape::FreezeMine:
        return static_cast<const MineSpec*>(section.record)->ExplosionDamage;
      case WeaponShape::Beam:
      case WeaponShape::PulseBeam:
      case WeaponShape::ElectricBeam:
        return static_cast<const BeamSpec*>(section.record)->BeamDamage;
      default:
        return std::nullopt;
    }
  };
  for (const WeaponFamily& family : kWeaponFamilies) {
    SCOPED_TRACE(family.name);
    // The file lists a family's sections from its lowest level up.
    std::vector<const WeaponSection*> levels;
    for (const WeaponSection& section : weaponSections()) {
      const std::string_view name = section.name;
      if (name.starts_with(family.name) && levelNames.contains(name.substr(std::string_view(family.name).size()))) {
        levels.push_back(&section);
      }
    }
    ASSERT_FALSE(levels.empty());
    for (size_t level = 0; level < levels.size(); ++level) {
      ASSERT_TRUE(damage(*levels[level]).has_value()) << levels[level]->name << " has no damage to compare";
      if (level > 0) {
        EXPECT_GE(*damage(*levels[level]), *damage(*levels[level - 1])) << levels[level]->name;
      }
    }
  }
}

}  // namespace
}  // namespace karvossa
