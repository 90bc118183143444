/*
 * Checks the HUD's state and the figures it derives from the battle, without drawing: reset,
 * warnings, timed texts, autopilot cues, the radio queue, the ship announcement, the wingmen count
 * and the squad rank. Tests set the simulation clock or pass a time in, call the HUD, then read
 * its public state or the voices a sound has started. Some of them write to globals such as
 * battle, shipTypes and races, and put back what they replaced there.
 */
#include "campaign/hud.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <vector>

#include "core/controls.h"
#include "render/shared_media.h"
#include "tests/campaign/hud_flight.h"
#include "tests/world/test_ships.h"
#include "tests/world/test_sounds.h"
#include "world/race.h"
#include "world/world.h"

namespace karvossa {
namespace {

using HudTest = test::HudFlightTest;

// The calls first move the state away from idle, so that a field reset() passes over would still
// show its old value. The launch end goes to the far future, which is why launchOver() is false
// again.
TEST_F(HudTest, ResetReturnsToTheIdleStateOfABattleNotYetBegun) {
  hud.showNotice("Activated shield");
  hud.setLaunchEnd(2);
  hud.setBlackoutTime(5);
  hud.queueRadioMessage("Form up", 0, 5);
  hud.toggleTargetLock();
  hud.showMissionComplete();
  hud.reset();
  EXPECT_EQ(hud.state.noticeUntil, Hud::kFarPast);
  EXPECT_EQ(hud.state.launchEnd, Hud::kFarFuture);
  EXPECT_FALSE(hud.launchOver());
  EXPECT_EQ(hud.state.blackoutTime, FLT_MAX);
  EXPECT_EQ(hud.state.returnTime, FLT_MAX);
  EXPECT_TRUE(hud.state.radioQueue.empty());
  EXPECT_FALSE(hud.state.targetLocked);
  EXPECT_FALSE(hud.state.missionComplete);
  EXPECT_EQ(hud.currentTarget(), nullptr);
}

TEST_F(HudTest, WarningsKeepTheLatestEndAndReplaceTheirBodysMarker) {
  test::RecordingShipServices services;
  test::TestShipType hull;
  Ship* patrol = new Ship(world, hull.type, Vector3());
  setTime(1);
  hud.warnEnginesPowering(patrol, 5);
  setTime(2);
  hud.warnEnginesPowering(patrol, 3);
  // The shorter second warning leaves the text's end at 5, the later of the two, while the marker
  // is replaced outright and now ends at 3.
  EXPECT_EQ(hud.state.enginesWarningEnd, 5);
  // Markers are keyed by their body, so a second warning for the same ship adds no entry.
  ASSERT_EQ(hud.state.timedMarkers.size(), 1u);
  const TimedMarker& marker = hud.state.timedMarkers.begin()->second;
  EXPECT_EQ(marker.object.object(), patrol);
  EXPECT_NEAR(marker.start, 2, 1e-4);
  EXPECT_EQ(marker.until, 3);
  hud.warnExplosionImminent(patrol, 9);
  EXPECT_EQ(hud.state.explosionWarningEnd, 9);
  EXPECT_EQ(hud.state.enginesWarningEnd, 5);
}

TEST_F(HudTest, TimedTextsRunFromTheSimulationTime) {
  setTime(10);
  // The expected ends are worked from the time the world reports, not from the 10 asked for, so
  // they can be compared exactly.
  const float now = world.time();
  hud.showNotice("Activated teleport");
  EXPECT_EQ(hud.state.noticeText, "Activated teleport");
  EXPECT_EQ(hud.state.noticeUntil, now + 3);
  hud.announceShips({});
  EXPECT_EQ(hud.state.announceUntil, now + 8);
  hud.setBlackoutTime(20);
  // The stored time is a tenth of a second before the one given.
  EXPECT_FLOAT_EQ(hud.state.blackoutTime, 19.9f);
  hud.setLaunchEnd(now + 2);
  EXPECT_FALSE(hud.launchOver());
  // The end itself already counts as over.
  setTime(now + 2);
  EXPECT_TRUE(hud.launchOver());
}

// A beep comes when the time left first drops below a whole second from three down. With the end
// at 10, exactly 3 left at 7 is silent, 2.99 left at 7.01 beeps for 3, and 1.8 left at 8.2 beeps
// for 2. countdownSecond remembers the last one beeped, and 9999 stands for none yet.
TEST_F(HudTest, CountdownBeepsBelowThreeTwoAndOneSecondsAndRestartsOnANewEnd) {
  const test::HeldSound cue(hudMessageSound, "Sounds/Hudmessages.wav");
  setTime(0);
  hud.setAutopilotEnd(10);
  struct Step {
    float now;
    int32_t second;  // countdownSecond after the frame
    bool beep;
  };
  const Step steps[] = {{5, 9999, false}, {7, 9999, false}, {7.01f, 3, true}, {7.5f, 3, false},
                        {8.2f, 2, true},  {9.5f, 1, true},  {10, 1, false}};
  for (const Step& step : steps) {
    // Setting the autopilot may itself have started a voice, so each frame is measured against the
    // count just before it.
    const size_t before = cue.voices().size();
    hud.playCountdownBeeps(step.now);
    EXPECT_EQ(hud.state.countdownSecond, step.second) << step.now;
    EXPECT_EQ(cue.voices().size(), before + (step.beep ? 1 : 0)) << step.now;
  }
  // Puts the HUD in the middle of a countdown, 1.5 seconds from its end with the beep for 2
  // already given.
  hud.state.autopilotEnd = 10;
  hud.state.countdownSecond = 2;
  setTime(8.5f);
  hud.setAutopilotEnd(12);  // still running: no cue, but the beeps start again
  EXPECT_EQ(hud.state.countdownSecond, 9999);
  EXPECT_EQ(hud.state.autopilotEnd, 12);
}

// The cue needs a new end later than now and an old end earlier than now. Both limits are strict:
// an old end equal to now still counts as running, and a new end equal to now starts nothing.
TEST_F(HudTest, TheAutopilotCuesItsStartOnlyWhenNoCountdownRuns) {
  const test::HeldSound cue(hudMessageSound, "Sounds/Hudmessages.wav");
  setTime(2);
  const float now = world.time();
  struct Case {
    const char* what;
    float runningEnd, newEnd;  // from now
    bool cued;
  };
  const Case cases[] = {
      {"none before", Hud::kFarPast, 8, true},
      {"the last one over", -1, 4, true},
      {"one still running", 1.5f, 3.5f, false},
      {"one ending this very step", 0, 4, false},
      {"an end already past", Hud::kFarPast, -0.5f, false},
      {"an end just now", Hud::kFarPast, 0, false},
  };
  for (const Case& c : cases) {
    hud.state.autopilotEnd = now + c.runningEnd;
    const size_t before = cue.voices().size();
    hud.setAutopilotEnd(now + c.newEnd);
    const std::vector<const Voice*> voices = cue.voices();
    // An assertion that stops the test, since the checks below read the last voice and need one to
    // be there.
    ASSERT_EQ(voices.size(), before + (c.cued ? 1 : 0)) << c.what;
    if (c.cued) {
      EXPECT_TRUE(voices.back()->hasFlag(VoiceFlag::Relative)) << c.what << ": heard at the listener";
      EXPECT_EQ(voices.back()->groupMask, FlightSounds) << c.what << ": stopped with the flight";
    }
  }
}

// The numbers are start and duration: "first" runs from 1 to 6, "later" from 20 to 25. The order
// of queueing decides, so "behind", due since 0, waits until "later" has run out.
TEST_F(HudTest, OnlyTheFrontRadioMessageShowsAndAFutureOneBlocksTheQueue) {
  hud.queueRadioMessage("first", 1, 5);
  hud.queueRadioMessage("later", 20, 5);
  hud.queueRadioMessage("behind", 0, 100);
  EXPECT_EQ(hud.radioMessageShown(0.5f), nullptr) << "not started yet";
  ASSERT_NE(hud.radioMessageShown(3), nullptr);
  EXPECT_EQ(hud.radioMessageShown(3)->text, "first");
  EXPECT_EQ(hud.radioMessageShown(10), nullptr) << "the future message blocks the one behind it";
  // The query at 10 has itself removed the expired "first".
  EXPECT_EQ(hud.state.radioQueue.size(), 2u);
  EXPECT_EQ(hud.radioMessageShown(21)->text, "later");
  EXPECT_EQ(hud.radioMessageShown(30)->text, "behind");
  EXPECT_EQ(hud.radioMessageShown(200), nullptr);
  EXPECT_TRUE(hud.state.radioQueue.empty());
}

// Types are told apart by size, not by id: 6 and 7 have equal hulls, so three of 6 and one of 7
// become four under the name met first, even across races. A count of one is not written, and 99,
// which has no entry, is left out.
TEST_F(HudTest, AnnouncementListsTypesLargestFirstWithTheirCounts) {
  test::TestShipType small, large({5, 5, 5}), sameAsSmall;
  auto add = [](int32_t id, int32_t race, const char* name, test::TestShipType& hull) {
    ShipType& type = shipTypes[id].type;
    type.id = id;
    type.race = race;
    type.displayName = name;
    // The shape is moved out, so each hull can serve for only one type.
    type.shape = std::move(hull.type.shape);
  };
  auto savedTypes = std::move(shipTypes);
  const std::string savedNames[2] = {races[1].name, races[2].name};
  shipTypes.clear();
  races[1].name = "Earth";
  races[2].name = "RizoRar";
  add(6, 2, "Skimmer", small);
  add(8, 2, "Warden", large);
  add(7, 1, "Twin", sameAsSmall);
  EXPECT_EQ(Hud::announcementText({6, 8, 6, 6, 7, 99}),
            "Ships entering sector:\n"
            "\nRizoRar \"Warden\""
            "\nRizoRar \"Skimmer\" (4)");
  EXPECT_EQ(Hud::announcementText({7}), "Ships entering sector:\n\nEarth \"Twin\"");
  // The checks above don't stop the test when they fail, so the real types and names are put back
  // either way.
  shipTypes = std::move(savedTypes);
  races[1].name = savedNames[0];
  races[2].name = savedNames[1];
}

// The count is the team's size less the player, and less the carrier once it has joined the team.
// Three members and the carrier back give 4 - 1 - 1 = 2; with only the carrier back 1 - 1 - 1
// would be -1, and the result stays at 0.
TEST_F(HudTest, WingmenAreTheFriendlyTeamButThePlayerAndTheCarrierBack) {
  test::RecordingShipServices services;
  test::TestShipType hull;
  enum class Carrier { None, OnItsWay, Back };
  struct Case {
    const char* what;
    int members;  // of the friendly team, the player first, the carrier not counted
    Carrier carrier;
    int wingmen;
  };
  const Case cases[] = {
      {"the player alone", 1, Carrier::None, 0},
      {"the player alone with the carrier back", 1, Carrier::Back, 0},
      {"no one left", 0, Carrier::None, 0},
      {"only the carrier back", 0, Carrier::Back, 0},
      {"two beside the player", 3, Carrier::OnItsWay, 2},
      {"two beside the player and the carrier back", 3, Carrier::Back, 2},
  };
  for (const Case& c : cases) {
    std::vector<std::unique_ptr<Ship>> ships;
    for (int i = 0; i < c.members; ++i) {
      ships.push_back(std::make_unique<Ship>(world, hull.type, Vector3(10.0f * i, 0, 0)));
      ships.back()->setTeam(&battle.friendlyTeam);
    }
    if (c.carrier != Carrier::None) {
      ships.push_back(std::make_unique<Ship>(world, hull.type, Vector3(0, 50, 0)));
      // A carrier on its way is known to the battle but has no team yet, so it must not be
      // subtracted.
      if (c.carrier == Carrier::Back) ships.back()->setTeam(&battle.friendlyTeam);
      battle.carrier.reset(ships.back().get());
    }
    EXPECT_EQ(Hud::wingmenCount(), c.wingmen) << c.what;
    // Cleared while the ship still exists; the case's ships are destroyed at the end of this pass.
    battle.carrier.reset();
  }
}

// The rank is one plus the wingmen whose damage is at least the player's score. Damage 10 scores
// 5, so of 5, 2 and 9 two are ahead and he is third. In class 15 without a ship, 20 scores 20 x
// 0.5 x 0.2 = 2, behind 3 but ahead of 1. Twelve wingmen ahead would make him 13th, but the rank
// stops at 10.
TEST_F(HudTest, TheRankIsThePlayersPlaceByRatingScoreWithWingmenAheadOnATie) {
  struct Case {
    float player;  // raw damage: his rating score is half of it, weighted by health in the advanced fighter
    std::int32_t shipClass;
    std::vector<float> wingmen;
    int rank;
  };
  const Case cases[] = {
      {0, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 10},  // the first frame of a full squad's launch
      {0, 1, {}, 1},
      {0, 1, {12, 30}, 3},
      {5, 1, {0, 0, 0}, 1},
      {10, 1, {5, 2, 9}, 3},
      {10, 1, {6, 4}, 2},
      {20, 15, {3, 1}, 2},  // no ship left: 0.2 of the half
      {1, 1, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, 10},
  };
  const Controls controls;
  const std::int32_t savedClass = battle.playerShipClass;
  for (const Case& c : cases) {
    battle.playerShipClass = c.shipClass;
    // A new controller for each case, so no damage carries over from the one before.
    battle.playerController = std::make_unique<PlayerController>(controls);
    battle.playerController->stats.enemyDamage = c.player;
    // The ship references are empty but as many as the pilots; the wingmen are ranked by their
    // pilots' damage though no ship is there.
    battle.friendlyShips.assign(c.wingmen.size(), ObjectRef());
    battle.friendlyPilots.clear();
    for (float damage : c.wingmen) {
      battle.friendlyPilots.push_back(std::make_unique<CombatPilot>());
      battle.friendlyPilots.back()->pilotStats()->enemyDamage = damage;
    }
    EXPECT_EQ(Hud::squadRank(), c.rank) << "player " << c.player << " among " << c.wingmen.size();
  }
  battle.playerShipClass = savedClass;
}

}  // namespace
}  // namespace karvossa
