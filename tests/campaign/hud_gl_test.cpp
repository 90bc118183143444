// The HUD over a small battle scene: pixels at the places of its instruments, and <build>/game/hud.png.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "campaign/battle.h"
#include "campaign/hud.h"
#include "core/resource_locator.h"
#include "render/glow_buffer.h"
#include "render/render_parameters.h"
#include "render/render_target.h"
#include "render/resource_cache.h"
#include "render/shared_media.h"
#include "tests/render/gl_scene_fixture.h"
#include "tests/weapons/battle_media.h"
#include "tools/datakit/formats/png_writer.h"
#include "weapons/weapon_specs.h"
#include "world/race.h"
#include "world/ship.h"
#include "world/ship_type.h"
#include "world/team.h"
#include "world/world.h"

namespace karvossa {
namespace {

constexpr int kHudWidth = 1024;
constexpr int kHudHeight = 768;
constexpr int kCruiserType = 6;  // RizoRar.1
constexpr int kFighterType = 1;  // Earth.Shark

class HudDrawingTest : public testing::GLSceneTest {
 protected:
  void SetUp() override {
    GLSceneTest::SetUp();
    test::loadBattleMedia({kCruiserType, kFighterType});
    now_ = 0;
    world.setClock([] { return now_; });
    world.reset();
    world.setPaused(false, 0);
    hud.reset();
    hud.setLaunchEnd(0);
    hud.fadeInStart = -10;
    enemies.addHostile(&friends);
    friends.addHostile(&enemies);

    player = new Ship(world, *shipType(kFighterType), {});
    player->setTeam(&friends);
    battle.playerShip.reset(player);
    const float size = shipType(kCruiserType)->shape->getRadius();
    cruiser = new Ship(world, *shipType(kCruiserType), {0.25f * size, 0.1f * size, -4 * size});
    cruiser->setOrientation(Matrix3::fromForwardUp(Vector3(1, 0, 0.4f).normalized(), {0, 1, 0}));
    cruiser->setTeam(&enemies);
    Ship* wingman = new Ship(world, *shipType(kFighterType), {-30, 10, 40});
    wingman->setTeam(&friends);
    battle.friendlyShips.emplace_back(wingman);
    (new Ship(world, *shipType(kFighterType), {60, -20, -90}))->setTeam(&enemies);
    world.collisionTree.update();
    world.camera.setPose({0, 0, -player->radius()}, Matrix3());
    hud.target.reset(cruiser);
  }
  void TearDown() override {
    hud.reset();
    battle.playerShip.reset();
    friends.clearHostiles();
    enemies.clearHostiles();
    battle.friendlyShips.clear();
    world.endFlight();
    world.clearEnvironment();
    world.setPaused(true, 0);
    world.setClock({});
    test::releaseBattleMedia({kCruiserType, kFighterType});
    GLSceneTest::TearDown();
  }

  // The HUD over the World's frame (or over black), top row first.
  Picture drawHud(bool withScene) {
    RenderTarget target({kHudWidth, kHudHeight}, {0, 0}, GL_TEXTURE_2D, GL_RGB);
    EXPECT_TRUE(target.hasFramebuffer());
    target.begin();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(50, static_cast<double>(kHudWidth) / kHudHeight, 0.1, 3000);
    if (withScene) {
      glowBuffer.resize(kHudWidth, kHudHeight);
      world.render();
      glowBuffer.releaseLevels();
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    world.camera.applyView();
    hud.draw(0);
    std::vector<uint8_t> rows(static_cast<size_t>(kHudWidth) * kHudHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kHudWidth, kHudHeight, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    target.end();
    Picture picture(kHudWidth, kHudHeight, 3);
    for (int y = 0; y < kHudHeight; ++y)
      std::copy_n(&rows[static_cast<size_t>(kHudHeight - 1 - y) * kHudWidth * 3], kHudWidth * 3, picture.at(0, y));
    return picture;
  }

  // Where GL puts a world point with the matrices the scene is drawn with, on the canvas (y down).
  Vector2 glProjection(Vector3 point) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(50, static_cast<double>(kHudWidth) / kHudHeight, 0.1, 3000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    world.camera.applyView();
    GLdouble modelView[16], projection[16], x = 0, y = 0, z = 0;
    const GLint viewport[4] = {0, 0, kHudWidth, kHudHeight};
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    EXPECT_EQ(gluProject(point.x, point.y, point.z, modelView, projection, viewport, &x, &y, &z), GL_TRUE);
    return {static_cast<float>(x), static_cast<float>(kHudHeight - y)};
  }

  static inline double now_ = 0;
  Team& friends = battle.friendlyTeam;
  Team& enemies = battle.enemyTeam;
  Ship* player = nullptr;
  Ship* cruiser = nullptr;
};

bool covered(Picture& picture, int x, int y) {
  const uint8_t* p = picture.at(x, y);
  return p[0] > 8 || p[1] > 8 || p[2] > 8;
}

TEST_F(HudDrawingTest, InstrumentsSitAtTheirPlaces) {
  Picture picture = drawHud(false);
  struct Case {
    const char* what;
    int x, y;
    bool lit;
  };
  for (const Case& c :
       {Case{"inner crosshair ring", 512 + 23, 384, true}, Case{"outer crosshair ring", 512 - 27, 384, true},
        Case{"between the rings", 512 + 25, 384, false}, Case{"crosshair centre", 512, 384, false},
        Case{"outer radar ring", 128 + 100, 640, true}, Case{"inner radar ring", 128, 640 - 50, true},
        Case{"outer gauge circle", 896 + 100, 640, true}, Case{"inner gauge circle", 896, 640 + 76, true},
        Case{"health column", 896, 640, true}, Case{"throttle rail", 896 - 24, 640 + 40, true}}) {
    EXPECT_EQ(covered(picture, c.x, c.y), c.lit) << c.what;
  }
  const uint8_t* health = picture.at(896, 600);
  EXPECT_GT(health[0], 2 * health[1]) << "the health column is red";

  // The brackets are pure red and frame the target where GL draws it.
  const Vector2 centre = glProjection(cruiser->position());
  int x0 = kHudWidth, x1 = -1, y0 = kHudHeight, y1 = -1;
  for (int y = 0; y < 560; ++y) {
    for (int x = 0; x < kHudWidth; ++x) {
      const uint8_t* p = picture.at(x, y);
      if (p[0] > 150 && p[1] < 40 && p[2] < 40)
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  }
  ASSERT_GE(x1, 0) << "no bracket drawn";
  EXPECT_GE(x1 - x0, 32);
  EXPECT_LT(x0, centre.x);
  EXPECT_GT(x1, centre.x);
  EXPECT_LT(y0, centre.y);
  EXPECT_GT(y1, centre.y);
  EXPECT_FALSE(covered(picture, static_cast<int>(centre.x), static_cast<int>(centre.y))) << "brackets stay at the box";
}

TEST_F(HudDrawingTest, PictureOfTheHudOverABattle) {
  world.environment().setRecipe({{1, 3}, {3, 18, 2, 11}, {{0.75f, 0.85f, 1}, {1, 1, 1}}, 6000, 11000}, 7);
  world.buildEnvironment();
  ResourceCache::loadPending();
  hud.showNotice("Activated shield");
  for (int step = 1; step <= 3; ++step) {
    now_ = world.clockBase() + world.time() + 1.5 * World::kStepLength;
    world.advance();
  }
  world.camera.setPose({0, 0, -player->radius()}, Matrix3());
  viewConeHalfAngle = 0.7f;
  const Picture picture = drawHud(true);
  const std::vector<uint8_t> png = encodePng(picture);
  FILE* file = std::fopen(KARVOSSA_GAME_DIR "/hud.png", "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(png.data(), 1, png.size(), file);
  std::fclose(file);
}

}  // namespace
}  // namespace karvossa
