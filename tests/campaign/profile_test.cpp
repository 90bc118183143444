/*
 * Checks how a player profile is created, saved, loaded, listed by name and deleted, comparing the
 * Profile in memory with the raw bytes of its player.dat and with a second profile loaded from
 * them. Files that are cut short or hold impossible values must be refused as a whole. The byte
 * offsets rely on little-endian numbers and on text stored as a 32-bit length followed by its
 * characters. A last test builds a complete file by hand and passes it through decodePlayerFile
 * and encodePlayerFile, so that writer and reader are also held to a layout neither of them
 * produced.
 */
#include "campaign/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <set>

#include "base/memory_reader.h"
#include "campaign/player_file.h"
#include "core/directory_iterator.h"
#include "tests/campaign/campaign_scratch.h"
#include "tests/campaign/hand_written_bytes.h"

namespace karvossa {
namespace {

using testing::CampaignScratch;
using testing::createdProfile;
using testing::LogCapture;
using testing::readBytes;
using testing::writeBytes;

// Files written through scratch_.at("Players/...") are loaded back by the relative path
// "Players/...", so the scratch folder has to be the working directory while a test runs. Each
// test gets a new fixture and so a new scratch.
class ProfileTest : public ::testing::Test {
 protected:
  CampaignScratch scratch_;
};

TEST_F(ProfileTest, CreationStartsTheSentenceInAFolderOfItsOwn) {
  const auto profile = createdProfile("Test");
  EXPECT_EQ(profile->debt, 500000000);
  EXPECT_EQ(profile->turn, 1);
  EXPECT_EQ(profile->selectedOffer, -1);
  EXPECT_EQ(profile->chosenShipClass, -1);
  EXPECT_TRUE(profile->offers.empty());
  EXPECT_EQ(profile->ownRecord.rank, -1);
  // Gathers the player's own number and those of the 99 squad pilots. A set drops duplicates, so a
  // size of 100 proves that no two are alike.
  std::set<std::string> numbers = {profile->prisonerNumber};
  for (const SquadPilotRecord& pilot : profile->squadPilots) {
    EXPECT_EQ(pilot.record.rank, -1);
    EXPECT_LT(pilot.number, 260000000u);
    numbers.insert(formatPrisonerNumber(pilot.number));
  }
  EXPECT_EQ(numbers.size(), 100u);

  EXPECT_EQ(profile->folder, "Players/" + profile->prisonerNumber + "/");
  const std::string file = readBytes(profile->folder + "player.dat");
  // Two 16-bit numbers, 5 (the version) and 1, then the name's length 4 and its letters. The
  // explicit count of 12 is needed because a plain literal would end at its first zero byte.
  EXPECT_EQ(file.substr(0, 12), std::string("\x05\x00\x01\x00\x04\x00\x00\x00Test", 12));
  EXPECT_TRUE(std::filesystem::is_regular_file(profile->folder + "controls.dat"));
  EXPECT_EQ(readProfileName(profile->folder), "Test");
}

TEST_F(ProfileTest, EachNewProfileTakesAFolderOfItsOwnAndStartsAfresh) {
  // Both profiles are created with the same number, 99, so their folders must differ even when
  // everything but the name is equal.
  const auto first = createdProfile("First", 99);
  auto second = createdProfile("Second", 99);
  EXPECT_NE(first->folder, second->folder);
  EXPECT_EQ(readProfileName(first->folder), "First");

  second->advanceTurn();
  // Without offers at this point, the check after create() would pass even if create() cleared
  // nothing.
  ASSERT_FALSE(second->offers.empty());
  ASSERT_TRUE(second->create("Third", 5));
  EXPECT_TRUE(second->offers.empty());  // none of the earlier profile's offers
  EXPECT_EQ(second->turn, 1);
}

TEST_F(ProfileTest, PrisonerNumbersHaveOneShape) {
  EXPECT_EQ(formatPrisonerNumber(0), "00A0-0000-0A");
  const std::regex shape("[0-9]{2}[A-Z][0-9]-[0-9]{4}-[0-9][A-Z]");
  // The largest value lies just below 260000000, the bound that the creation test sets for squad
  // pilots' numbers.
  for (std::uint32_t value : {1u, 99u, 2599u, 7919u, 79190u, 123456789u, 259999999u}) {
    EXPECT_TRUE(std::regex_match(formatPrisonerNumber(value), shape)) << value;
  }
}

TEST_F(ProfileTest, ProfileNamesAreReadOnlyFromVersionFiveFiles) {
  // The first file is well formed but carries version 4. The second has the right version but
  // announces a nine-letter name and holds two letters. The third folder has no player.dat at all.
  // Each gives an empty name.
  writeBytes(scratch_.at("Players/Old/player.dat"), std::string("\x04\x00\x01\x00\x03\x00\x00\x00Old", 11));
  writeBytes(scratch_.at("Players/Cut/player.dat"), std::string("\x05\x00\x01\x00\x09\x00\x00\x00Cu", 10));
  std::filesystem::create_directories(scratch_.at("Players/Empty"));
  EXPECT_EQ(readProfileName("Players/Old"), "");
  EXPECT_EQ(readProfileName("Players/Cut/"), "");
  EXPECT_EQ(readProfileName("Players/Empty"), "");
}

TEST_F(ProfileTest, DeletionRemovesTheFolderAndNothingOutsideIt) {
  const auto profile = createdProfile();
  EXPECT_TRUE(deleteProfileFolder(profile->folder));
  EXPECT_FALSE(std::filesystem::exists(profile->folder));

  writeBytes(scratch_.at("Elsewhere/keep.txt"), "keep");
  std::filesystem::create_directories("Players");
  std::filesystem::create_directory_symlink(scratch_.at("Elsewhere"), "Players/Link");
  // In turn: a link that leads outside Players, the parent of Players, Players itself, a folder
  // outside it, and a path that climbs out through "..". The surviving keep.txt shows that the
  // link was not followed.
  for (const char* folder : {"Players/Link/", "Players/..", "Players/.", "Elsewhere", "Players/../Elsewhere"}) {
    EXPECT_FALSE(deleteProfileFolder(folder)) << folder;
  }
  EXPECT_EQ(readBytes(scratch_.at("Elsewhere/keep.txt")), "keep");
}

TEST_F(ProfileTest, SaveLoadSaveGivesTheSameBytesAndTheSameDraws) {
  auto profile = createdProfile();
  profile->advanceTurn();  // a mission turn: the first battle, moved into an asteroid field
  // The changes below give the file something other than its starting values to carry: a rank, a
  // fractional score, a scheduled letter, and messages with and without replies.
  profile->ownRecord.rank = 3;
  profile->ownRecord.career.enemyDamage = 812.5f;
  profile->schedule.push_back({77, profile->turn + 4});
  profile->inbox.push_back({5, true, {}});
  profile->inbox.push_back({6, false, {0, 2}});
  profile->completedBattles = {0};
  // The field's amount and size are kept only for an asteroid battle, so the kind has to be set
  // for them to come back.
  profile->offers[0].kind = BattleKind::Asteroids;
  profile->offers[0].asteroidAmount = 12.7f;
  profile->offers[0].fieldSize = 640;
  ASSERT_TRUE(profile->save());
  const std::string saved = readBytes(profile->folder + "player.dat");

  Profile loaded;
  // A folder given with a trailing backslash must load, and end up stored with the forward slash
  // that the saved profile has.
  std::string backslashed = profile->folder;
  backslashed.back() = '\\';
  ASSERT_TRUE(loaded.load(backslashed));
  EXPECT_EQ(loaded.folder, profile->folder);
  EXPECT_EQ(loaded.name, profile->name);
  EXPECT_EQ(loaded.selectedOffer, profile->selectedOffer);
  EXPECT_EQ(loaded.ownRecord.rank, 3);
  EXPECT_EQ(loaded.squadPilots[40].record.rank, -1);
  EXPECT_EQ(loaded.inbox, profile->inbox);
  EXPECT_EQ(loaded.schedule, profile->schedule);
  EXPECT_EQ(loaded.lastSent, profile->lastSent);
  // The amount is stored as a whole number, so 12.7 comes back as 12. The original is then set to
  // 12 so that the offers can be compared as a whole.
  EXPECT_EQ(loaded.offers[0].asteroidAmount, 12.0f);
  profile->offers[0].asteroidAmount = 12;
  EXPECT_EQ(loaded.offers, profile->offers);
  ASSERT_TRUE(loaded.save());
  EXPECT_EQ(readBytes(loaded.folder + "player.dat"), saved);
  // The random generator's state is part of the file, so a loaded game must draw the same numbers
  // as one that was never closed.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(loaded.random.next(), profile->random.next()) << i;
}

TEST_F(ProfileTest, AnOfferOfAnotherKindForgetsItsField) {
  auto profile = createdProfile();
  BattleOffer offer;
  offer.squads = {0};
  // An offer with squads needs a difficulty above 0, or the file would be refused on loading and
  // the field could not be checked.
  offer.difficulty = 1;
  offer.asteroidAmount = 100;
  profile->offers = {offer};
  ASSERT_TRUE(profile->save());
  Profile loaded;
  ASSERT_TRUE(loaded.load(profile->folder));
  // The amount of 100 is dropped, as this offer is not an asteroid battle. Loading leaves the
  // defaults, 0 asteroids and a size of 700.
  EXPECT_EQ(loaded.offers[0].asteroidAmount, 0);
  EXPECT_EQ(loaded.offers[0].fieldSize, 700);
}

TEST_F(ProfileTest, APlayerFileCutShortAnywhereLoadsNothing) {
  auto profile = createdProfile();
  profile->advanceTurn();
  // Gives the lists that close the file at least one entry each, so that some of the cuts fall
  // inside them.
  profile->inbox.push_back({3, false, {1}});
  profile->schedule.push_back({4, 9});
  profile->lastSent[4] = 9;
  profile->completedBattles = {0, 1};
  ASSERT_TRUE(profile->save());
  const std::string whole = readBytes(profile->folder + "player.dat");
  const std::vector<std::uint8_t> bytes(whole.begin(), whole.end());
  ProfileData earlier;
  earlier.name = "Earlier";
  earlier.debt = 42;
  // Tries each length from 0 to one byte short of the whole. A failed decode must also leave its
  // target untouched, so the name and debt set beforehand are checked after every attempt.
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    ASSERT_FALSE(decodePlayerFile({bytes.data(), length}, earlier)) << length;
    ASSERT_EQ(earlier.name, "Earlier");
    ASSERT_EQ(earlier.debt, 42);
  }
  ASSERT_TRUE(decodePlayerFile(bytes, earlier));

  writeBytes(scratch_.at("Players/Cut/player.dat"), whole.substr(0, whole.size() - 1));
  LogCapture log;
  EXPECT_FALSE(profile->load("Players/Cut"));
  EXPECT_NE(log.text().find("Player file is wrong version or invalid."), std::string::npos);
  // A player.dat that exists but is invalid leaves the profile unloaded, whereas a missing one
  // keeps the profile that was there, as AMissingPlayerFileKeepsTheProfileAndLoadsTheControls
  // shows.
  EXPECT_FALSE(profile->isLoaded());
}

TEST_F(ProfileTest, AMissionTurnAboveTheStartingDebtLoadsAgain) {
  auto profile = createdProfile();
  profile->debt += 5000;  // a letter signed before the first win
  profile->advanceTurn();
  ASSERT_EQ(profile->offers.size(), 3u);
  Profile loaded;
  // Nothing here calls save(), so the file being loaded is the one advanceTurn wrote, with the
  // three offers in it.
  ASSERT_TRUE(loaded.load(profile->folder));
  EXPECT_EQ(loaded.offers, profile->offers);
  EXPECT_EQ(encodePlayerFile(loaded), encodePlayerFile(*profile));
}

TEST_F(ProfileTest, AFreeSlotLoadsButIsNeverTheSelectedBattle) {
  auto profile = createdProfile();
  BattleOffer battle;
  battle.squads = {0};
  battle.difficulty = 0.5f;
  BattleOffer freeSlot;
  // Seeds are stored XORed with this constant, so this one is written as 0. The offer has no
  // squads either, which makes it a free slot.
  freeSlot.seed = kRandomSeedConstant;
  const struct {
    std::int32_t selected;
    bool loads;
  } cases[] = {{-1, true}, {0, true}, {1, false}};
  // Saving succeeds in all three cases, and the refusal comes on loading. Selecting nothing (-1)
  // or the real battle (0) loads, while selecting the free slot (1) does not.
  for (const auto& c : cases) {
    profile->offers = {battle, freeSlot};
    profile->selectedOffer = c.selected;
    ASSERT_TRUE(profile->save());
    Profile loaded;
    EXPECT_EQ(loaded.load(profile->folder), c.loads) << c.selected;
  }
}

// A profile built field by field, as a test or a tool does, starts with no offer selected, as a new one does: its
// player.dat is listed and loads.
TEST_F(ProfileTest, EveryProfileTheCodeBuildsWritesAFileThatLoads) {
  ProfileData named;
  named.name = "Kept";
  named.prisonerNumber = "00A0-0000-0A";
  auto created = createdProfile();
  // Copies only the ProfileData part before the turn moves on, so the first turn and the first
  // mission turn become separate cases.
  const ProfileData turnOne = *created;
  created->advanceTurn();
  const std::vector<std::pair<const char*, ProfileData>> cases = {
      {"built from a name and a number", named}, {"created", turnOne}, {"at its first mission turn", *created}};
  for (const auto& [what, built] : cases) {
    const std::vector<std::uint8_t> bytes = encodePlayerFile(built);
    MemoryReader header(bytes);
    // The name is read from the front of the file alone, as a listing does, and then the whole
    // file is decoded.
    EXPECT_EQ(decodeProfileName(header), built.name) << what;
    ProfileData loaded;
    EXPECT_TRUE(decodePlayerFile(bytes, loaded)) << what;
  }
}

// Offsets of single fields in a file with one offer (name "Test", one squad, one enemy, no reinforcements).
struct Damage {
  const char* what;
  std::size_t offset;
  // Overwrites bytes in place, so the file keeps its length and a refusal comes from the value
  // alone.
  std::string bytes;
};

TEST_F(ProfileTest, ValuesThatCouldNotBeFlownOrCountedMakeTheFileInvalid) {
  auto profile = createdProfile();
  BattleOffer offer;
  offer.squads = {0};
  offer.enemyClasses = {11};
  offer.difficulty = 0.5f;
  profile->offers = {offer};
  profile->selectedOffer = 0;
  ASSERT_TRUE(profile->save());
  const std::string whole = readBytes(profile->folder + "player.dat");
  // Version and a second 16-bit number, the name (4 + 4), the prisoner number (4 + 12), then
  // random state, debt, turn and ship class, which makes 44. The ship class is the last of these,
  // at offset 40.
  const std::size_t records = 2 + 2 + 8 + 16 + 4 * 4;
  // A record takes 37 bytes: two counts, a rank byte and seven 4-byte career figures. Each of the
  // 99 squad pilots adds a 4-byte number, giving 41. The selected offer is therefore at 44 + 37 +
  // 4059 = 4140.
  const std::size_t selected = records + 37 + 99 * 41;
  const std::size_t offerStart = selected + 2;
  // The selected offer and the offer count take one byte each, and the offer's seed takes four, so
  // the squad count is at 4146. The offsets added to it below hold only while the offer has one
  // squad, one enemy and no reinforcements.
  const std::size_t squadCount = offerStart + 4;
  const std::string bigCount("\xff\xff\xff\x0f", 4);
  // Limits on the values are not all simple maximums: ship class 14 is refused here, while the
  // hand-written file further down loads with 15. NaN needs a row of its own because it compares
  // false with every bound, so a check for too small or too large would let it pass.
  const std::vector<Damage> damages = {
      {"version 4", 0, std::string("\x04", 1)},
      {"name longer than the file", 4, bigCount},
      {"name that reads as empty", 8, std::string("\x00", 1)},
      {"chosen ship class 14", 40, std::string("\x0e\x00\x00\x00", 4)},
      {"selected offer 1 of 1", selected, std::string("\x01", 1)},
      {"selected offer -2", selected, std::string("\xfe", 1)},
      {"squad count past the end", squadCount, bigCount},
      {"eleven squads", squadCount, std::string("\x0b\x00\x00\x00", 4)},
      {"first squad 1", squadCount + 4, std::string("\x01\x00\x00\x00", 4)},
      {"enemy class 14", squadCount + 12, std::string("\x0e\x00\x00\x00", 4)},
      {"difficulty 0 in an offer with squads", squadCount + 28, std::string("\x00\x00\x00\x00", 4)},
      {"difficulty NaN", squadCount + 28, std::string("\x00\x00\xc0\x7f", 4)},
      {"kind 4", squadCount + 32, std::string("\x04", 1)},
      {"completed battle count past the end", squadCount + 37, bigCount},
  };
  for (const Damage& damage : damages) {
    // Each row damages a new copy of the good file, so a failure points to that one change.
    std::string damaged = whole;
    damaged.replace(damage.offset, damage.bytes.size(), damage.bytes);
    writeBytes(scratch_.at("Players/Bad/player.dat"), damaged);
    Profile loaded;
    EXPECT_FALSE(loaded.load("Players/Bad")) << damage.what;
  }
  // The undamaged bytes must load by the same route, or the refusals above would prove nothing.
  writeBytes(scratch_.at("Players/Good/player.dat"), whole);
  Profile loaded;
  EXPECT_TRUE(loaded.load("Players/Good"));

  profile->offers[0].kind = BattleKind::Asteroids;
  profile->offers[0].asteroidAmount = 100;
  ASSERT_TRUE(profile->save());
  const std::string withField = readBytes(profile->folder + "player.dat");
  // In an asteroid battle the amount and the radius, four bytes each, come right after the battle
  // id, where the completed battle count stood in the file above.
  const std::size_t amount = squadCount + 37;
  for (const Damage& damage :
       std::vector<Damage>{{"four billion asteroids", amount, bigCount},
                           {"field radius NaN", amount + 4, std::string("\x00\x00\xc0\x7f", 4)},
                           {"field radius 1e9", amount + 4, std::string("\x28\x6b\x6e\x4e", 4)}}) {
    std::string damaged = withField;
    damaged.replace(damage.offset, damage.bytes.size(), damage.bytes);
    writeBytes(scratch_.at("Players/Bad/player.dat"), damaged);
    EXPECT_FALSE(loaded.load("Players/Bad")) << damage.what;
  }
}

TEST_F(ProfileTest, AMissingPlayerFileKeepsTheProfileAndLoadsTheControls) {
  auto profile = createdProfile();
  const std::string folder = profile->folder;
  // The load reports failure, yet the name and folder stay those of the earlier profile and all
  // twelve control actions are there.
  EXPECT_FALSE(profile->load("Players/Nobody"));
  EXPECT_EQ(profile->name, "Test");
  EXPECT_EQ(profile->folder, folder);
  EXPECT_EQ(profile->controls().actions().size(), 12u);
}

TEST_F(ProfileTest, AFailedWriteIsLoggedAndReported) {
  auto profile = createdProfile();
  std::filesystem::remove_all(profile->folder);
  // A plain file now has the folder's name, so player.dat cannot be opened beneath it, whatever
  // rights the user running the test has.
  writeBytes(profile->folder.substr(0, profile->folder.size() - 1), "a file where the folder was");
  LogCapture log;
  EXPECT_FALSE(profile->save());
  EXPECT_NE(log.text().find("Could not write player file"), std::string::npos);

  // A profile that was never created or loaded has nowhere to write, so its save has to fail too.
  Profile closed;
  EXPECT_FALSE(closed.save());
}

// player.dat field by field as the format fixes it, written here by hand with a distinct value in every row, so a
// reader and writer that agreed on a wrong order would still fail.
TEST(PlayerFileTest, AHandWrittenFileReadsRowByRowAndWritesBackTheSameBytes) {
  test::HandWrittenBytes out;
  // Writes one 37-byte record. The shots and most of the damage figures are the same in every
  // record; battles, times downed, rank and damage taken come from the caller.
  const auto record = [&out](std::uint32_t battles, std::uint32_t downed, std::uint8_t rank, float taken) {
    out.u32(battles), out.u32(downed), out.u8(rank), out.u32(40), out.real(12.5f), out.u32(30), out.real(9.25f),
        out.u32(4), out.real(1.5f), out.real(taken);
  };
  out.u16(5), out.u16(1), out.text("Ada"), out.text("12B3-0004-5C");
  out.u32(0x01020304), out.u32(123456789), out.u32(7), out.u32(15);  // state XOR the constant, debt, turn, ship class
  record(2, 1, 3, 6.75f);
  // Squad pilots get the numbers 1000 to 1098 and as many battles as their index. The rank byte
  // 0xFF must read back as -1, which means no rank.
  for (std::uint32_t i = 0; i < 99; ++i) out.u32(1000 + i), record(i, 0, 0xFF, 0);
  out.u8(1), out.u8(2);  // the selected offer, the offer count
  // First offer: seed, two squads (0 and 3), two enemy classes (4 and 5) and no reinforcements.
  // Its kind, 0, brings no field values after the battle id 11.
  out.u32(0xA1B2C3D4), out.u32(2), out.u32(0), out.u32(3), out.u32(2), out.u32(4), out.u32(5), out.u32(0);
  out.real(0.25f), out.u32(20000), out.real(1.5f), out.u8(0), out.u32(11);
  out.u32(0x11223344), out.u32(1), out.u32(0), out.u32(1), out.u32(6), out.u32(1), out.u32(7);
  // The kind byte 5 marks an asteroid battle, so after the battle id 12 follow the asteroid
  // amount, also 12, and the field radius.
  out.real(0.75f), out.u32(30000), out.real(2.0f), out.u8(5), out.u32(12), out.u32(12), out.real(650.0f);
  out.u32(2), out.u32(3), out.u32(9);                                      // completed battles
  out.u32(1), out.u32(21), out.u8(1), out.u32(2), out.u32(0), out.u32(2);  // inbox
  out.u32(2), out.u32(22), out.u32(9), out.u32(20), out.u32(8);            // schedule, in insertion order
  out.u32(2), out.u32(20), out.u32(6), out.u32(22), out.u32(7);            // last sent, by id
  out.u32(0x15);                                                           // flags

  const std::vector<std::uint8_t>& file = out.bytes;
  ProfileData read;
  ASSERT_TRUE(decodePlayerFile(file, read));
  EXPECT_EQ(read.name, "Ada");
  EXPECT_EQ(read.prisonerNumber, "12B3-0004-5C");
  EXPECT_EQ(read.random.state(), 0x01020304u ^ kRandomSeedConstant);
  EXPECT_EQ(read.debt, 123456789);
  EXPECT_EQ(read.turn, 7);
  EXPECT_EQ(read.chosenShipClass, 15);
  EXPECT_EQ(read.ownRecord.battles, 2u);
  EXPECT_EQ(read.ownRecord.timesDowned, 1u);
  EXPECT_EQ(read.ownRecord.rank, 3);
  // Shots, damage fired, enemy hits, enemy damage (the score), friendly hits, friendly damage, damage taken.
  EXPECT_EQ(read.ownRecord.career, (CareerStats{40, 12.5f, 30, 9.25f, 4, 1.5f, 6.75f}));
  EXPECT_EQ(read.squadPilots[98].number, 1098u);
  EXPECT_EQ(read.squadPilots[98].record.battles, 98u);
  EXPECT_EQ(read.squadPilots[98].record.rank, -1);
  EXPECT_EQ(read.squadPilots[98].record.career, (CareerStats{40, 12.5f, 30, 9.25f, 4, 1.5f, 0}));
  EXPECT_EQ(read.selectedOffer, 1);
  ASSERT_EQ(read.offers.size(), 2u);
  EXPECT_EQ(read.offers[0].seed, 0xA1B2C3D4u ^ kRandomSeedConstant);
  EXPECT_EQ(read.offers[0].squads, (std::vector<std::int32_t>{0, 3}));
  EXPECT_EQ(read.offers[0].reward, 20000);
  EXPECT_EQ(read.offers[0].battleId, 11);
  EXPECT_EQ(read.offers[0].fieldSize, 700.0f);
  EXPECT_EQ(read.offers[1].reinforcementClasses, std::vector<std::int32_t>{7});
  EXPECT_EQ(read.offers[1].difficulty, 2.0f);
  EXPECT_EQ(read.offers[1].asteroidAmount, 12.0f);
  EXPECT_EQ(read.offers[1].fieldSize, 650.0f);
  EXPECT_EQ(read.completedBattles, (std::set<std::int32_t>{3, 9}));
  ASSERT_EQ(read.inbox.size(), 1u);
  EXPECT_EQ(read.inbox[0].offeredReplies, (std::vector<std::uint32_t>{0, 2}));
  ASSERT_EQ(read.schedule.size(), 2u);
  // Schedule entries keep the order they were added in, 22 before 20, while the last-sent list is
  // sorted by id.
  EXPECT_EQ(read.schedule[0].templateId, 22u);
  EXPECT_EQ(read.schedule[1].dueTurn, 8);
  EXPECT_EQ(read.lastSent, (std::map<std::uint32_t, std::int32_t>{{20, 6}, {22, 7}}));
  EXPECT_EQ(read.flags, 0x15u);
  // Encoding what was read must give back every byte, which also covers the fields not checked one
  // by one above.
  EXPECT_EQ(encodePlayerFile(read), file);
}

}  // namespace
}  // namespace karvossa
