// Entering and ending a battle over the generated data set: the attract battle runs at once, a player battle
// waits paused to the battle playlist, input queued while loading is dropped, and the end removes the flight.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <vector>

#include "app/live_ship_services.h"
#include "audio/music_tracks.h"
#include "campaign/battle.h"
#include "campaign/battle_entry.h"
#include "campaign/hud.h"
#include "campaign/player_view.h"
#include "campaign/profile.h"
#include "core/clock.h"
#include "render/glow_buffer.h"
#include "render/render_parameters.h"
#include "render/render_target.h"
#include "tests/render/gl_scene_fixture.h"
#include "tests/weapons/battle_media.h"
#include "world/ship_services.h"
#include "world/world.h"

namespace karvossa {
namespace {

// The Earth side held as start-up holds it.
const std::vector<int> kHeldClasses = {0, 1, 2, 3, 4, 5, 15};

// Loads the media and connects the live services and the real clock around each test. The
// profile's ship class is global state, so it is saved and put back.
class BattleEntryTest : public testing::GLSceneTest {
 protected:
  void SetUp() override {
    GLSceneTest::SetUp();
    test::loadBattleMedia(kHeldClasses);
    setShipServices(&liveShipServices());
    world.setClock(secondsSinceStart);
    // The counter is static so that the captureless lambda below can reach it; it therefore
    // outlives a test and has to start again from 0.
    drops_ = 0;
    setQueuedInputDropper([] { ++drops_; });
    musicMode = MusicMode::Silence;
    savedClass_ = profile.chosenShipClass;
    profile.chosenShipClass = 1;
  }
  void TearDown() override {
    // The battle ends while the ship services, the clock and the media are still in place, since
    // all of them are taken away below.
    endBattle();
    setQueuedInputDropper(nullptr);
    // The pause is given the present time before the clock is emptied.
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
  // Exactly one drop per entry: none would let input queued during loading reach the battle.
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

// The second round shows that nothing left from the first battle keeps a new one from being
// entered.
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

// The player's view of his battle as a 1024 x 768 frame, the HUD over it or not.
testing::Frame cockpitFrame(bool withHud, float renderTime) {
  constexpr int kWidth = 1024;
  constexpr int kHeight = 768;
  RenderTarget target({kWidth, kHeight}, {0, 0}, GL_TEXTURE_2D, GL_RGB);
  target.begin();
  // The window size is global, so it is set to the frame's size for the drawing and put back
  // before returning.
  const Vector2i savedSize = windowSize;
  windowSize = Vector2i(kWidth, kHeight);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(verticalFieldOfView(), static_cast<double>(kWidth) / kHeight, 0.2, 5000);
  glowBuffer.resize(kWidth, kHeight);
  // The view is updated before the world is drawn, and its result also says whether the full HUD
  // may be shown; the HUD comes after the world so that it lies on top.
  const bool fullHud = updatePlayerView();
  world.render();
  if (withHud && fullHud) hud.draw(renderTime);
  glowBuffer.releaseLevels();
  testing::Frame frame{kWidth, kHeight, std::vector<uint8_t>(static_cast<size_t>(kWidth) * kHeight * 3)};
  // Rows are written without padding, to match a buffer of width x height x 3 bytes. A row of 1024
  // pixels takes 3072 bytes, but alignment 1 keeps this true for other widths too.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // The pixels are read while the target is still bound; after target.end() the read would no
  // longer come from it.
  glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, frame.rgb.data());
  windowSize = savedSize;
  target.end();
  return frame;
}

TEST_F(BattleEntryTest, PictureOfAPlayerBattleWithItsHud) {
  BattleOffer offer;
  offer.seed = 12;
  offer.squads = {0, 3};
  offer.enemyClasses = {6, 1, 1};
  offer.difficulty = 1;
  battle.setupFromOffer(offer, true);
  enterBattle(false);
  // On a clock of the test's own, past the launch from the carrier.
  static double now = 0;
  // The variable is static so that the clock lambda needs no capture, and so that the clock stays
  // valid after the test body returns, until TearDown replaces it.
  now = secondsSinceStart();
  world.setClock([] { return now; });
  // A player battle is entered paused, so it has to be started by hand, at the new clock's time.
  world.setPaused(false, now);
  while (world.time() < 14 && battle.outcome == BattleOutcome::InProgress) {
    // The clock is set one and a half steps ahead of the world's own time, so a whole step is due
    // with half a step to spare against rounding, however long the machine takes over it.
    now = world.clockBase() + world.time() + 1.5 * World::kStepLength;
    world.advance();
  }
  // The loop also stops once the battle is decided, so the ship may be gone before 14 s; there
  // would be no cockpit view to compare then.
  ASSERT_TRUE(battle.playerShip.object()) << "the player's ship is lost";
  const testing::Frame withHud = cockpitFrame(true, world.time());
  withHud.savePng(KARVOSSA_GAME_DIR "/battle_hud.png");
  // The world does not advance between the two frames, so the HUD is what sets them apart.
  EXPECT_GT(withHud.difference(cockpitFrame(false, world.time())), 50000) << "the HUD shows over the flight";
}

}  // namespace
}  // namespace karvossa
