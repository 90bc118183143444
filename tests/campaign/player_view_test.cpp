/*
 * Moves the player's view between its modes with setPlayerViewMode, cycleViewMode and
 * updatePlayerView, then reads the outcome from the global viewMode, the world's camera and the
 * ship's Visible flag. PlayerViewTest runs without a player ship, and OnBoardViewTest adds one at
 * the origin. Both work on program-wide objects (battle, hud, profile, world), so what a test
 * changes has to be put back afterwards. updatePlayerView is expected to return true in a plain
 * on-board view, and false in the free camera or while a look action is held.
 */
#include "campaign/player_view.h"

#include <gtest/gtest.h>

#include "campaign/battle.h"
#include "campaign/hud.h"
#include "campaign/profile.h"
#include "core/settings.h"
#include "tests/world/test_ships.h"
#include "world/world.h"

namespace karvossa {
namespace {

class PlayerViewTest : public ::testing::Test {
 protected:
  void SetUp() override { battle.playerShip.reset(); }
  void TearDown() override {
    viewMode = PlayerViewMode::Scripted;
    battle.playerShip.reset();
    world.camera.setPose(Vector3(), Matrix3(1.0f));
    releaseLooks();
  }
  // Clears state as well as value because a look is set through both. Runs inside a test too, to
  // let go of one look before the next case.
  static void releaseLooks() {
    Controls& controls = profile.controls();
    for (InputAction* look : {&controls.lookBehind, &controls.lookHoriz, &controls.lookVert}) {
      look->state = 0;
      look->value = 0;
    }
  }
};

TEST_F(PlayerViewTest, TheCockpitNeedsThePlayersShip) {
  viewMode = PlayerViewMode::Scripted;
  setPlayerViewMode(PlayerViewMode::Cockpit);
  EXPECT_EQ(viewMode, PlayerViewMode::Scripted);
}

TEST_F(PlayerViewTest, LosingTheShipInAnOnBoardViewSwitchesToTheFreeCamera) {
  // Assigns viewMode directly, since setPlayerViewMode refuses the cockpit without a ship, as the
  // test above shows. updatePlayerView itself has to notice that the ship is gone.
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
  // Starts from a mode other than FreeFly, so the last check proves that cycleViewMode changed the
  // camera.
  world.camera.mode = CameraMode::Orbit;
  cycleViewMode();
  EXPECT_EQ(viewMode, PlayerViewMode::FreeCamera);
  EXPECT_EQ(world.camera.mode, CameraMode::FreeFly);
}

// The views on board a ship flown in the program's World.
class OnBoardViewTest : public PlayerViewTest {
 protected:
  // The base class drops any earlier ship before the world is reset. Ending the launch at the
  // current world time lets look actions and view changes work at once.
  void SetUp() override {
    PlayerViewTest::SetUp();
    world.reset();
    ship = new Ship(world, fighter.type, Vector3(0, 0, 0));
    battle.playerShip.reset(ship);
    hud.setLaunchEnd(world.time());
  }
  void TearDown() override {
    PlayerViewTest::TearDown();
    hud.reset();
    world.endFlight();
  }

  test::RecordingShipServices services;
  test::TestShipType fighter;
  Ship* ship = nullptr;
};

TEST_F(OnBoardViewTest, F1CyclesCockpitChaseAndHidesTheShipInTheCockpit) {
  setPlayerViewMode(PlayerViewMode::Cockpit);
  EXPECT_EQ(viewMode, PlayerViewMode::Cockpit);
  EXPECT_FALSE(ship->flags & Visible);
  EXPECT_EQ(world.camera.mode, CameraMode::Attached);
  EXPECT_EQ(world.camera.followedObject(), ship);
  EXPECT_TRUE(updatePlayerView());

  cycleViewMode();
  EXPECT_EQ(viewMode, PlayerViewMode::Chase);
  EXPECT_TRUE(ship->flags & Visible);
  EXPECT_EQ(world.camera.mode, CameraMode::Chase);
  const float r = ship->radius();
  // The offset scales with the ship: a radius of 10 puts the camera 5 up and 25 behind, +Z being
  // aft because the ship faces -Z.
  EXPECT_EQ(world.camera.getTargetOffset(), Vector3(0, 0.5f * r, 2.5f * r));
  EXPECT_TRUE(updatePlayerView());

  cycleViewMode();
  EXPECT_EQ(viewMode, PlayerViewMode::Cockpit);
  EXPECT_FALSE(ship->flags & Visible);

  setPlayerViewMode(PlayerViewMode::FreeCamera);
  EXPECT_TRUE(ship->flags & Visible);
  EXPECT_FALSE(updatePlayerView());
  cycleViewMode();
  EXPECT_EQ(viewMode, PlayerViewMode::Cockpit);
}

TEST_F(OnBoardViewTest, LookActionsTurnTheCameraAndDropTheFullHud) {
  const float r = ship->radius();
  struct Case {
    PlayerViewMode mode;
    InputAction& (*look)(Controls&);
    float value;
    Vector3 offset;
    Vector3 forward, up;  // the camera's, the ship at rest in the world's axes
  };
  const auto behind = [](Controls& c) -> InputAction& { return c.lookBehind; };
  const auto horizontal = [](Controls& c) -> InputAction& { return c.lookHoriz; };
  const auto vertical = [](Controls& c) -> InputAction& { return c.lookVert; };
  const Case cases[] = {
      {PlayerViewMode::Cockpit, behind, 1, Vector3(), {0, 0, 1}, {0, 1, 0}},
      {PlayerViewMode::Chase, behind, 1, Vector3(0, 0.3f * r, -2.5f * r), {0, 0, 1}, {0, 1, 0}},
      // Looking right from behind the ship: the camera stands three radii to its left.
      {PlayerViewMode::Chase, horizontal, 1, Vector3(-3 * r, 0, 0), {1, 0, 0}, {0, 1, 0}},
      // Looking down, the top of the view is toward the nose.
      {PlayerViewMode::Cockpit, vertical, -1, Vector3(), {0, -1, 0}, {0, 0, -1}},
  };
  // The camera is updated first so that its orientation reflects the new mode. Checking c0 against
  // forward x up catches a mirrored basis: forward (0,0,-1) and up (0,1,0) must give (1,0,0).
  const auto expectCameraFacing = [](Vector3 forward, Vector3 up) {
    world.camera.update(world.time());
    EXPECT_NEAR(length(world.camera.orientation().forward() - forward), 0, 1e-4f);
    EXPECT_NEAR(length(world.camera.orientation().c1 - up), 0, 1e-4f);
    EXPECT_NEAR(length(world.camera.orientation().c0 - cross(forward, up)), 0, 1e-4f) << "not mirrored";
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    setPlayerViewMode(c.mode);
    InputAction& look = c.look(profile.controls());
    look.state = Active;
    look.value = c.value;
    EXPECT_FALSE(updatePlayerView());
    EXPECT_EQ(world.camera.mode, CameraMode::Attached);
    const Vector3 offset = world.camera.getTargetOffset();
    EXPECT_NEAR(length(offset - c.offset), 0, 1e-4f);
    expectCameraFacing(c.forward, c.up);
    // Releasing the look must bring back the plain view ahead without another call to
    // setPlayerViewMode.
    releaseLooks();
    EXPECT_TRUE(updatePlayerView());
    expectCameraFacing({0, 0, -1}, {0, 1, 0});
  }
}

TEST_F(OnBoardViewTest, DuringTheLaunchTheCockpitKeepsItsViewAhead) {
  hud.setLaunchEnd(Hud::kFarFuture);
  setPlayerViewMode(PlayerViewMode::Cockpit);
  profile.controls().lookBehind.state = Active;
  EXPECT_TRUE(updatePlayerView()) << "look actions wait for the launch";
  cycleViewMode();
  EXPECT_EQ(viewMode, PlayerViewMode::Cockpit);
  EXPECT_FALSE(ship->flags & Visible);
}

TEST_F(OnBoardViewTest, TheShipsDeathFreesTheCameraWhereItStands) {
  setPlayerViewMode(PlayerViewMode::Chase);
  battle.playerShip.reset();
  EXPECT_FALSE(updatePlayerView());
  EXPECT_EQ(viewMode, PlayerViewMode::FreeCamera);
  // Zero velocity keeps the freed camera from drifting on with the ship's motion.
  EXPECT_EQ(world.camera.velocity(), Vector3());
}

}  // namespace
}  // namespace karvossa
