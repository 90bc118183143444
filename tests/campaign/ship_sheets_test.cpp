// Every ship a prisoner may fly is described three times: by its ship slot's special text and description, and
// by the archive's class sheet. All of them must say what the shipped data makes true (ships.cfg, the type's
// devices, its loadout, weapons.cfg), and the slot ratings must rank the ships as their figures do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <initializer_list>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "base/memory_reader.h"
#include "campaign/archive.h"
#include "tests/campaign/data_set_ship_types.h"
#include "tests/support/file_fixtures.h"
#include "tools/datakit/content/earth_ship_data.h"
#include "ui/screen_layouts.h"
#include "ui/ship_infos.h"
#include "weapons/weapon_specs.h"
#include "world/ship_type.h"
#include "world/weapon_catalog.h"

namespace karvossa {
namespace {

// All the weapons looked at here share this weapon type, so a mount's level alone tells them
// apart.
constexpr int32_t kFighterWeapon = weaponNumber(WeaponType::Fighter);
constexpr uint8_t kMines = weaponLevel(FighterWeapon::Mine), kMissiles = weaponLevel(FighterWeapon::Missile);
// A ship carrying one of these has an alternate weapon. The levels in kGunSections count as its
// guns.
const std::set<uint8_t> kSecondaryLevels{weaponLevel(FighterWeapon::Persuader), weaponLevel(FighterWeapon::Disruptor),
                                         kMines, kMissiles};
// The gun sections of the primary fighter weapons, by the mount's level.
const std::map<uint8_t, const char*> kGunSections{{weaponLevel(FighterWeapon::Gun), "Fighter"},
                                                  {weaponLevel(FighterWeapon::Sawtooth), "FighterSawtooth"},
                                                  {weaponLevel(FighterWeapon::Overheat), "FighterOverheat"},
                                                  {weaponLevel(FighterWeapon::AdvAlpha), "FighterAdvAlpha"},
                                                  {weaponLevel(FighterWeapon::AdvBeta), "FighterAdvBeta"},
                                                  {weaponLevel(FighterWeapon::AdvGamma), "FighterAdvGamma"}};

struct Device {
  uint32_t flag;
  const char* special;  // the special the slot and the sheet name it by
};
// The names are in lower case because they are compared with the output of slotSpecial, which
// lowers its text.
const Device kDevices[] = {{ShipEnergyShield, "shield"},
                           {ShipRepair, "self repairing nanites"},
                           {ShipTeleport, "teleport"},
                           {ShipRamShield, "equipped with a ramming shield"}};

std::string lowered(std::string text) {
  // The parameter is unsigned because std::tolower is undefined for negative values, which a plain
  // char may hold.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The special named on the first line of a slot's text ("Offensive Special: X." gives "x").
std::string slotSpecial(const std::string& text) {
  // "Offensive Special: Teleport." followed by more lines gives "teleport". The first line has to
  // contain ": ", since the name is taken from just behind it.
  std::string line = lowered(text.substr(0, text.find('\n')));
  line = line.substr(line.find(": ") + 2);
  if (!line.empty() && line.back() == '.') line.pop_back();
  return line;
}

// The value of a "Key: value" line of a class sheet, empty when the sheet has none.
std::string sheetField(const std::string& sheet, const std::string& key) {
  std::smatch match;
  // The key must stand at the start of a line, so "Special" does not match in the middle of a
  // sentence. It goes into the pattern unescaped and must hold no regex characters. The value is
  // the second group, the first being the line start.
  const std::regex line("(^|\n)" + key + ": ([^\n]*)");
  return std::regex_search(sheet, match, line) ? lowered(match[2].str()) : "";
}

bool mentions(const std::string& text, const char* pattern) {
  return std::regex_search(text, std::regex(pattern, std::regex::icase));
}

struct Loadout {
  std::set<uint8_t> levels;

  bool has(uint8_t level) const { return levels.contains(level); }
  bool hasSecondary() const {
    return std::any_of(levels.begin(), levels.end(), [](uint8_t l) { return kSecondaryLevels.contains(l); });
  }
};

// Collects the fighter weapon levels by ship type. The set keeps a gun fitted on several mounts
// once, and a type without such mounts gets no entry.
std::map<int, Loadout> shippedLoadouts() {
  std::map<int, Loadout> loadouts;
  for (const TypeShipData& ship : earthShipData()) {
    for (const ShipDataMount& mount : ship.data.mounts) {
      if (mount.weaponType == kFighterWeapon) loadouts[ship.typeId].levels.insert(mount.level);
    }
  }
  return loadouts;
}

class ShipSheetsTest : public ::testing::Test {
 protected:
  // Fills the sheets by title, loads the shipped weapon figures and lists the slots whose ship
  // type exists. typeOf dereferences its lookup without a check, so it may be called only with
  // slots from flown.
  void SetUp() override {
    const std::string bytes = testing::readBytes(KARVOSSA_GAME_DIR "/Data/archive.dat");
    const std::vector<uint8_t> archive(bytes.begin(), bytes.end());
    MemoryReader in(archive);
    for (ArchiveEntry& entry : readArchive(in)) sheets[entry.title] = entry.text;
    std::ifstream weapons(KARVOSSA_GAME_DIR "/Data/weapons.cfg");
    readWeaponSpecs(weapons);
    for (int slot = 0; slot < kShipSlotCount; ++slot) {
      if (shipType(shipSlotShips[static_cast<size_t>(slot)])) flown.push_back(slot);
    }
  }
  // The weapon specs are shared by the whole program, so the figures read in SetUp must not stay
  // for later tests.
  void TearDown() override { resetWeaponSpecs(); }

  static const ShipType& typeOf(int slot) { return *shipType(shipSlotShips[static_cast<size_t>(slot)]); }
  static const ShipInfo& infoOf(int slot) { return shipInfos[static_cast<size_t>(slot)]; }

  test::DataSetShipTypes types{std::initializer_list<int>{}};
  std::map<std::string, std::string> sheets;
  std::map<int, Loadout> loadouts = shippedLoadouts();
  std::vector<int> flown;
};

TEST_F(ShipSheetsTest, EveryFlownShipHasItsNameAndItsSpecialOnItsSheet) {
  // With an empty list the loops in this fixture's tests would pass without checking anything.
  ASSERT_EQ(flown.size(), 6u);
  for (int slot : flown) {
    const ShipInfo& info = infoOf(slot);
    EXPECT_EQ(typeOf(slot).displayName, info.name);
    ASSERT_TRUE(sheets.contains(info.name)) << info.name;
    EXPECT_EQ(sheetField(sheets[info.name], "Special"), slotSpecial(info.special)) << info.name;
  }
}

TEST_F(ShipSheetsTest, TheSpecialIsTheTypesDeviceOrNoDeviceAtAll) {
  for (int slot : flown) {
    const std::string special = slotSpecial(infoOf(slot).special);
    bool device = false;
    // A type that has a device must be named by it. Since the special is a single name, a type
    // with two of these flags could not pass.
    for (const Device& d : kDevices) {
      if (typeOf(slot).hasFlag(d.flag)) {
        EXPECT_EQ(special, d.special) << infoOf(slot).name;
        device = true;
      }
    }
    if (device) continue;
    // A ship without a device may have any other special, but not the name of a device it lacks.
    for (const Device& d : kDevices) EXPECT_NE(special, d.special) << infoOf(slot).name;
  }
}

TEST_F(ShipSheetsTest, NoTextClaimsAWeaponOrDeviceTheShipLacks) {
  for (int slot : flown) {
    const ShipInfo& info = infoOf(slot);
    const ShipType& type = typeOf(slot);
    // A type without fighter weapons gets an empty loadout here, so its texts may name neither
    // mines nor missiles.
    const Loadout& loadout = loadouts[type.id];
    const std::string sheet = sheets[info.name];
    const std::string launcher = sheetField(sheet, "Launcher");
    // The launcher line and the two notes are checked in both directions: what is carried must be
    // mentioned, and what is mentioned must be carried.
    EXPECT_EQ(mentions(launcher, "mine"), loadout.has(kMines)) << info.name;
    EXPECT_EQ(mentions(launcher, "missile"), loadout.has(kMissiles)) << info.name;
    EXPECT_EQ(mentions(info.special, "No alternate weapon"), !loadout.hasSecondary()) << info.name;
    EXPECT_EQ(mentions(info.special, "Can't boost"), type.params.BoostSpeedMax == 0) << info.name;
    for (const std::string& text : {std::string(info.special), std::string(info.description), sheet}) {
      // A claim may name only what the ship carries.
      const std::pair<bool, const char*> claims[] = {{loadout.has(kMines), "\\bmines?\\b"},
                                                     {loadout.has(kMissiles), "\\bmissiles?\\b"},
                                                     {type.hasFlag(ShipTeleport), "teleport"},
                                                     {type.hasFlag(ShipRepair), "repair"}};
      // This check goes one way only: a text may leave out something the ship has, but may not
      // name something it lacks. The word boundaries keep "mine" from matching inside a word such
      // as "determined".
      for (const auto& [carried, word] : claims) {
        EXPECT_TRUE(carried || !mentions(text, word)) << info.name << ": " << text;
      }
    }
  }
}

TEST_F(ShipSheetsTest, WhatTheNotesSayOfGunsAndBoostsHoldsInTheFigures) {
  const auto* standard = static_cast<const GunSpec*>(findWeaponSpec("Fighter"));
  for (int slot : flown) {
    const ShipInfo& info = infoOf(slot);
    const ShipParams& params = typeOf(slot).params;
    // The note sets off the check, and a ship without it is not examined. Each of its guns must
    // then have both a longer interval between shots and a higher bullet damage than the standard
    // "Fighter" gun.
    if (mentions(info.special, "Guns fire slower, but are stronger")) {
      for (uint8_t level : loadouts[typeOf(slot).id].levels) {
        // Stops the test at a level without a gun section, for which the lookup with at() below
        // would throw.
        ASSERT_TRUE(kGunSections.contains(level)) << info.name << " fires only guns";
        const auto* gun = static_cast<const GunSpec*>(findWeaponSpec(kGunSections.at(level)));
        EXPECT_GT(gun->FireInterval, standard->FireInterval) << info.name;
        EXPECT_GT(gun->BulletDamage, standard->BulletDamage) << info.name;
      }
    }
    if (mentions(info.special, "Boost is longer than normal")) {
      for (int other : flown) {
        // Ships that cannot boost are left out of the comparison. The duration must beat each of
        // the others outright, so a tie fails.
        if (other != slot && typeOf(other).params.BoostSpeedMax > 0) {
          EXPECT_GT(params.BoostSpeedDuration, typeOf(other).params.BoostSpeedDuration) << infoOf(other).name;
        }
      }
    }
  }
}

TEST_F(ShipSheetsTest, TheRatingsRankTheShipsAsTheirSpeedTurnAndHullDo) {
  // Pointers to members pair a rating with the figure behind it, so one loop serves speed,
  // handling and armour.
  struct Rated {
    const char* what;
    int ShipInfo::*rating;
    float ShipParams::*figure;
  };
  const Rated rated[] = {{"speed", &ShipInfo::speed, &ShipParams::SpeedMax},
                         {"handling", &ShipInfo::handling, &ShipParams::TurnMax},
                         {"armour", &ShipInfo::armour, &ShipParams::Health}};
  for (const Rated& r : rated) {
    for (int a : flown) {
      for (int b : flown) {
        // Only a higher rating demands something: a ship rated 4 must have a strictly greater
        // figure than one rated 3, while two ships rated 4 may differ either way. Going through
        // all ordered pairs covers the opposite case as well.
        if (infoOf(a).*r.rating > infoOf(b).*r.rating) {
          EXPECT_GT(typeOf(a).params.*r.figure, typeOf(b).params.*r.figure)
              << r.what << ": " << infoOf(a).name << " is rated above " << infoOf(b).name;
        }
      }
    }
  }
}

}  // namespace
}  // namespace karvossa
