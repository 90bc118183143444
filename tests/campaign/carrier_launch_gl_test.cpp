// A campaign battle ten seconds after its start, drawn from beside the carrier while the squads fly out of
// its bays: <build>/game/carrier_launch.png.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <vector>

#include "app/live_ship_services.h"
#include "campaign/battle.h"
#include "campaign/hud.h"
#include "campaign/profile.h"
#include "render/glow_buffer.h"
#include "render/render_parameters.h"
#include "render/render_target.h"
#include "render/resource_cache.h"
#include "tests/render/gl_scene_fixture.h"
#include "tests/weapons/battle_media.h"
#include "world/ship.h"
#include "world/ship_services.h"
#include "world/world.h"

namespace karvossa {
namespace {

constexpr int kLaunchWidth = 1024;
constexpr int kLaunchHeight = 768;
constexpr float kFieldOfView = 50;
// The carrier, the Earth fighters and the enemy cruiser.
const std::vector<int> kClasses = {0, 1, 2, 3, 4, 5, 6};

// Drives the world by a hand-set clock, so the battle reaches the same moment however slowly the
// machine draws.
class CarrierLaunchDrawingTest : public testing::GLSceneTest {
 protected:
  void SetUp() override {
    GLSceneTest::SetUp();
    test::loadBattleMedia(kClasses);
    setShipServices(&liveShipServices());
    now_ = 0;
    world.setClock([] { return now_; });
    hud.reset();
    // The profile is global, so the ship class is put back in TearDown for the tests that follow.
    savedClass_ = profile.chosenShipClass;
    profile.chosenShipClass = 1;
  }
  void TearDown() override {
    hud.reset();
    // The battle and flight end before the services are removed and the media their ships use are
    // released.
    battle.clear();
    world.endFlight();
    world.clearEnvironment();
    world.setPaused(true, now_);
    world.setClock({});
    setShipServices(nullptr);
    profile.chosenShipClass = savedClass_;
    test::releaseBattleMedia(kClasses);
    GLSceneTest::TearDown();
  }

  static void runSeconds(float seconds) {
    world.setPaused(false, now_);
    for (int i = 0; i < static_cast<int>(seconds * 30); ++i) {
      // Sets the clock one and a half steps past the world's time: one step is due, and the spare
      // half keeps rounding from losing it or adding a second. 10.5 seconds make 315 rounds.
      now_ = world.clockBase() + world.time() + 1.5 * World::kStepLength;
      world.advance();
    }
  }

  // The World's frame, drawn into a target of the picture's size.
  static testing::Frame drawScene() {
    RenderTarget target({kLaunchWidth, kLaunchHeight}, {0, 0}, GL_TEXTURE_2D, GL_RGB);
    EXPECT_TRUE(target.hasFramebuffer());
    target.begin();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(kFieldOfView, static_cast<double>(kLaunchWidth) / kLaunchHeight, 0.1, 3000);
    // Takes the same angle as the projection above, so the two agree on what is in view.
    viewConeHalfAngle = viewConeHalfAngleFor(kFieldOfView);
    glowBuffer.resize(kLaunchWidth, kLaunchHeight);
    world.render();
    glowBuffer.releaseLevels();
    testing::Frame frame{kLaunchWidth, kLaunchHeight,
                         std::vector<uint8_t>(static_cast<size_t>(kLaunchWidth) * kLaunchHeight * 3)};
    // Rows are read without padding, to match the buffer of width * height * 3 bytes; the default
    // alignment of 4 would pad any row whose length is no multiple of 4. The read must come before
    // target.end(), while the target is still bound.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kLaunchWidth, kLaunchHeight, GL_RGB, GL_UNSIGNED_BYTE, frame.rgb.data());
    target.end();
    return frame;
  }

  static inline double now_ = 0;
  int32_t savedClass_ = 0;
};

TEST_F(CarrierLaunchDrawingTest, PictureOfTheSquadsLeavingTheCarrier) {
  BattleOffer offer;
  offer.seed = 31 ^ kRandomSeedConstant;
  offer.squads = {0, 1, 2};
  offer.enemyClasses = {6};
  offer.difficulty = 1;
  battle.setupFromOffer(offer, true);
  world.buildEnvironment();
  ResourceCache::loadPending();
  world.reset();
  battle.start(world, false);
  runSeconds(10.5f);

  const Ship& carrier = *battle.carrier.objectAs<Ship>();
  const Matrix3& frame = carrier.orientation();
  // The offset is in the carrier's own axes, so the picture shows the same side of it whatever its
  // heading; the eye is about 114 away.
  const Vector3 eye = carrier.position() + frame.transform({-85, 30, 70});
  world.camera.setPose(eye, Matrix3::fromForwardUp((carrier.position() - eye).normalized(), frame.c1));
  // The player's ship is held apart from friendlyShips, so it is added by hand.
  std::vector<Ship*> squads = {battle.playerShip.objectAs<Ship>()};
  for (const ObjectRef& ref : battle.friendlyShips) squads.push_back(ref.objectAs<Ship>());
  // Sets the flag on the whole squad, so the picture does not hang on what the flight left there.
  for (Ship* ship : squads) ship->flags |= Visible;
  const testing::Frame picture = drawScene();
  picture.savePng(KARVOSSA_GAME_DIR "/carrier_launch.png");

  // Clears just the Visible bit and draws again without a step between, so the two frames differ
  // by the fighters alone. The cast is needed because ~ widens its operand to int.
  for (Ship* ship : squads) ship->flags &= static_cast<uint8_t>(~Visible);
  EXPECT_GT(picture.difference(drawScene()), 20000) << "the fighters show around the carrier";
}

}  // namespace
}  // namespace karvossa
