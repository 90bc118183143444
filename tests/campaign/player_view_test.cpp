#include "campaign/player_view.h"

#include <gtest/gtest.h>

#include "campaign/battle.h"
#include "world/world.h"

namespace karvossa {
namespace {

class PlayerViewTest : public ::testing::Test {
 protected:
  void SetUp() override { battle.playerShip.reset(); }
  void TearDown() override { viewMode = PlayerViewMode::Scripted; }
};

TEST_F(PlayerViewTest, TheCockpitNeedsThePlayersShip) {
  viewMode = PlayerViewMode::Scripted;
  setPlayerViewMode(PlayerViewMode::Cockpit);
  EXPECT_EQ(viewMode, PlayerViewMode::Scripted);
}

TEST_F(PlayerViewTest, LosingTheShipInAnOnBoardViewSwitchesToTheFreeCamera) {
  for (PlayerViewMode mode : {PlayerViewMode::Cockpit, PlayerViewMode::Chase}) {
    viewMode = mode;
    EXPECT_FALSE(updatePlayerView());
    EXPECT_EQ(viewMode, PlayerViewMode::FreeCamera);
  }
  setPlayerViewMode(PlayerViewMode::Scripted);
  EXPECT_EQ(viewMode, PlayerViewMode::Scripted);
}

TEST_F(PlayerViewTest, F1InTheScriptedViewFreesTheCamera) {
  viewMode = PlayerViewMode::Scripted;
  world.camera.mode = CameraMode::Orbit;
  cycleViewMode();
  EXPECT_EQ(viewMode, PlayerViewMode::FreeCamera);
  EXPECT_EQ(world.camera.mode, CameraMode::FreeFly);
  world.camera.setPose(Vector3(), Matrix3(1.0f));
}

}  // namespace
}  // namespace karvossa
