// Entering and ending a battle over the generated data set: the attract battle runs at once, a player battle
// waits paused to the battle playlist, input queued while loading is dropped, and the end removes the flight.
#include <gtest/gtest.h>

#include <vector>

#include "app/live_ship_services.h"
#include "audio/music_tracks.h"
#include "campaign/battle.h"
#include "campaign/battle_entry.h"
#include "campaign/profile.h"
#include "core/clock.h"
#include "tests/render/gl_scene_fixture.h"
#include "tests/weapons/battle_media.h"
#include "world/ship_services.h"
#include "world/world.h"

namespace karvossa {
namespace {

// The Earth side held as start-up holds it.
const std::vector<int> kHeldClasses = {0, 1, 2, 3, 4, 5, 15};

class BattleEntryTest : public testing::GLSceneTest {
 protected:
  void SetUp() override {
    GLSceneTest::SetUp();
    test::loadBattleMedia(kHeldClasses);
    setShipServices(&liveShipServices());
    world.setClock(secondsSinceStart);
    drops_ = 0;
    setQueuedInputDropper([] { ++drops_; });
    musicMode = MusicMode::Silence;
    savedClass_ = profile.chosenShipClass;
    profile.chosenShipClass = 1;
  }
  void TearDown() override {
    endBattle();
    setQueuedInputDropper(nullptr);
    world.setPaused(true, secondsSinceStart());
    world.setClock({});
    setShipServices(nullptr);
    musicMode = MusicMode::Silence;
    profile.chosenShipClass = savedClass_;
    test::releaseBattleMedia(kHeldClasses);
    GLSceneTest::TearDown();
  }

  static inline int drops_ = 0;
  int savedClass_ = 0;
};

TEST_F(BattleEntryTest, TheAttractBattleRunsAtOnceWithoutBattleMusic) {
  battle.setupAttract();
  enterBattle(true);
  EXPECT_TRUE(world.isActive());
  EXPECT_FALSE(world.isPaused());
  EXPECT_EQ(battle.outcome, BattleOutcome::NoPlayer);
  EXPECT_NE(musicMode, MusicMode::BattlePlaylist);
  EXPECT_EQ(drops_, 1);
  EXPECT_NE(world.registryHead(), nullptr);
}

TEST_F(BattleEntryTest, APlayerBattleWaitsPausedToTheBattlePlaylist) {
  BattleOffer offer;
  offer.seed = 5;
  offer.squads = {0};
  offer.enemyClasses = {6, 1};
  offer.difficulty = 1;
  battle.setupFromOffer(offer, true);
  enterBattle(false);
  EXPECT_TRUE(world.isActive());
  EXPECT_TRUE(world.isPaused());
  EXPECT_EQ(battle.outcome, BattleOutcome::InProgress);
  EXPECT_EQ(musicMode, MusicMode::BattlePlaylist);
  EXPECT_EQ(drops_, 1);
  EXPECT_TRUE(battle.playerShip.object());
}

TEST_F(BattleEntryTest, TheEndRemovesTheFlightAndLetsABattleBeEnteredAgain) {
  for (int round = 0; round < 2; ++round) {
    battle.setupAttract();
    enterBattle(true);
    endBattle();
    EXPECT_FALSE(world.isActive()) << round;
    EXPECT_EQ(world.registryHead(), nullptr) << round;
    EXPECT_FALSE(battle.resourcesHeld) << round;
  }
}

}  // namespace
}  // namespace karvossa
