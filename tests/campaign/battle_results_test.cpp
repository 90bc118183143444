/*
 * Checks what the end of a battle writes into the profile: records, turn, debt, squad ranks and
 * the saved file. The tests fill the global battle with pilots and scores, then call the recording
 * or the ranking directly, without flying anything. Whether a pilot survived is read from his
 * controller having a ship. The last test stands apart and looks at the voices the explosions of a
 * loss ask for.
 */
#include "campaign/battle_results.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "audio/audio_system.h"
#include "audio/sound_buffer.h"
#include "campaign/battle.h"
#include "campaign/profile.h"
#include "tests/campaign/campaign_scratch.h"
#include "tests/world/test_ships.h"
#include "world/combat_pilot.h"
#include "world/player_controller.h"
#include "world/ship.h"

namespace karvossa {
namespace {

using testing::CampaignScratch;

// The global battle and profile after a flight: the player and his wingmen, each pilot scoring what the test
// gives; a pilot flying a ship is alive, one without has been shot down.
class BattleResultsTest : public ::testing::Test, public test::FlightFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(profile.create("Results", 77));
    battle.offer = BattleOffer();
    battle.offer.squads = {0, 4};
    battle.offer.reward = 1000;
    battle.outcome = BattleOutcome::Won;
    battle.playerController = std::make_unique<PlayerController>(profile.controls());
  }
  void TearDown() override {
    // The ships go before the pilots they were given raw pointers to.
    flight.endFlight();
    battle.friendlyPilots.clear();
    battle.playerController.reset();
    battle.offer = BattleOffer();
    battle.outcome = BattleOutcome::NoPlayer;
    profile.close();
  }
  // The score belongs to the pilot, so one shot down keeps his score without a ship. Ships are
  // placed 10 units apart by the number of pilots already added.
  void addWingman(float score, bool alive) {
    auto pilot = std::make_unique<CombatPilot>();
    pilot->pilotStats()->enemyDamage = score;
    if (alive)
      (new Ship(flight, hull.type, Vector3(0, 0, 10.0f * battle.friendlyPilots.size())))->attachController(pilot.get());
    battle.friendlyPilots.push_back(std::move(pilot));
  }
  // Pilot i scores i, and those with an odd number are shot down, so every record can be told from
  // its neighbours.
  void addWingmen(int count) {
    for (int i = 0; i < count; ++i) addWingman(static_cast<float>(i), i % 2 == 0);
  }
  static const PilotRecord& mate(int index) { return profile.squadPilots[static_cast<std::size_t>(index)].record; }

  CampaignScratch scratch_;
  test::TestShipType hull;
};

// The player holds slot 0 of squad 0 and has his own record, so a mate's record is 10 x squad +
// slot - 1. Pilots 0 to 8 fill squad 0; pilot 9 goes on at squad 4, slot 0, which is 40 + 0 - 1 =
// 39.
TEST_F(BattleResultsTest, EveryFriendlyPilotFillsTheRecordOfHisSquadAndSlot) {
  addWingmen(12);
  battle.playerController->stats.enemyDamage = 30;
  recordBattleResults();
  EXPECT_EQ(profile.ownRecord.battles, 1u);
  EXPECT_EQ(profile.ownRecord.timesDowned, 1u);  // the controller flies no ship
  EXPECT_EQ(profile.ownRecord.career.enemyDamage, 30);
  // Squad 0 slots 1 to 9 are records 0 to 8; squad 4 slots 0 to 2 are records 39 to 41.
  const int records[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 39, 40, 41};
  for (int pilot = 0; pilot < 12; ++pilot) {
    SCOPED_TRACE(pilot);
    const PilotRecord& record = mate(records[pilot]);
    EXPECT_EQ(record.battles, 1u);
    EXPECT_EQ(record.timesDowned, pilot % 2 == 0 ? 0u : 1u);
    EXPECT_EQ(record.career.enemyDamage, static_cast<float>(pilot));
  }
  // Record 9 is the first of squad 1, which did not fly, and 42 is the slot after the last pilot;
  // both must stay untouched.
  EXPECT_EQ(mate(9).battles, 0u);
  EXPECT_EQ(mate(42).battles, 0u);
}

// One squad has room for nine mates beside the player, so pilots 9 to 11 are left out and spill
// into no other squad's records.
TEST_F(BattleResultsTest, PilotsBeyondTheOffersSquadsAreNotRecorded) {
  battle.offer.squads = {0};
  addWingmen(12);
  recordBattleResults();
  for (int index = 0; index < ProfileData::kSquadPilots; ++index) {
    EXPECT_EQ(mate(index).battles, index < 9 ? 1u : 0u) << index;
  }
}

TEST_F(BattleResultsTest, TheTurnAdvancesExceptAfterTheFinalBattleAndTheResultsAreSavedEitherWay) {
  struct Case {
    BattleKind kind;
    int turnsAdvanced;
  };
  for (const Case& c : {Case{BattleKind::Standard, 1}, Case{BattleKind::Asteroids, 1}, Case{BattleKind::Final, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    battle.offer.kind = c.kind;
    // The cases share one profile, so each compares with the values found just before it.
    const int turn = profile.turn;
    const std::uint32_t battles = profile.ownRecord.battles;
    recordBattleResults();
    EXPECT_EQ(profile.turn, turn + c.turnsAdvanced);
    Profile saved;
    // The profile is read back from its folder, which shows that the final battle too is saved
    // although its turn stays.
    ASSERT_TRUE(saved.load(profile.folder));
    EXPECT_EQ(saved.turn, profile.turn);
    EXPECT_EQ(saved.ownRecord.battles, battles + 1);
  }
}

TEST_F(BattleResultsTest, AWinTakesTheRewardOffTheDebtAndALossDoesNot) {
  for (const BattleOutcome outcome : {BattleOutcome::Lost, BattleOutcome::Won}) {
    battle.outcome = outcome;
    // The debt is taken anew on each pass; the offer's reward of 1000 is deducted only on the
    // second, which is won.
    const std::int32_t debt = profile.debt;
    recordBattleResults();
    EXPECT_EQ(profile.debt, outcome == BattleOutcome::Won ? debt - 1000 : debt);
  }
}

// The scores are tie, tie + 4 and tie, with the player also at tie. Mate 1 leads; of the equals,
// mate 2 comes before mate 0 by his higher number, and the player follows, which gives the ranks 0
// to 3.
TEST_F(BattleResultsTest, RankingPlacesOnlyThePilotsThereAreWithTiesToTheHigherNumberAndThePlayerLast) {
  // The player's raw score of 10 rates as the first and third wingmen's.
  const float tie = battle.playerScore(10);
  for (const float score : {tie, tie + 4, tie}) addWingman(score, true);
  battle.playerController->stats.enemyDamage = 10;
  // A rank set beforehand on a record without a pilot shows that the ranking leaves it alone.
  profile.squadPilots[3].record.rank = 7;
  rankSquadResults();
  EXPECT_EQ(mate(1).rank, 0);
  EXPECT_EQ(mate(2).rank, 1);
  EXPECT_EQ(mate(0).rank, 2);
  EXPECT_EQ(profile.ownRecord.rank, 3);
  EXPECT_EQ(profile.ownRecord.lastScore, tie);
  EXPECT_EQ(mate(1).lastScore, tie + 4);
  EXPECT_EQ(mate(3).rank, 7);  // no fourth wingman flew
}

TEST(LossExplosions, TwoInterfaceVoicesStartTogetherAtTheListenerAndAreLetGoAtOnce) {
  SoundBuffer sound;
  AudioSystem recorder;  // without a device it only keeps the voices asked of it
  playLossExplosions(recorder, &sound);
  ASSERT_EQ(recorder.waitingVoices().size(), 2u);
  for (const Voice* voice : recorder.waitingVoices()) {
    EXPECT_EQ(voice->buffer, &sound);
    EXPECT_EQ(voice->priority, 100);
    EXPECT_EQ(voice->groupMask, InterfaceSounds);
    EXPECT_EQ(voice->flags, VoiceFlag::Relative | VoiceFlag::Released);  // a one-shot, played to its end
  }
  // Without a sound the call asks for nothing, so the two voices of the first call are still the
  // only ones.
  playLossExplosions(recorder, nullptr);  // the sound did not load
  EXPECT_EQ(recorder.waitingVoices().size(), 2u);
}

}  // namespace
}  // namespace karvossa
