// The HUD over a small battle scene on the 1024 x 768 canvas, drawn into a target of that size so that a canvas
// point is a pixel: the player's fighter at the origin looking down -z, a cruiser ahead as the target, a
// wingman behind and an enemy fighter off to the side.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "campaign/battle.h"
#include "campaign/hud.h"
#include "render/glow_buffer.h"
#include "render/render_target.h"
#include "tests/render/gl_scene_fixture.h"
#include "tests/weapons/battle_media.h"
#include "tools/datakit/formats/png_writer.h"
#include "world/ship.h"
#include "world/ship_type.h"
#include "world/team.h"
#include "world/world.h"

namespace karvossa::test {

inline constexpr int kWidth = 1024;
inline constexpr int kHeight = 768;
inline constexpr int kCruiserType = 6;  // RizoRar.1
inline constexpr int kFighterType = 1;  // Earth.Shark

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
    hud.state.fadeInStart = -10;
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
    hud.state.target.reset(cruiser);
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

  // What a drawing puts on the canvas over the background colour, top row first. It starts with the scene's
  // projection and the model-view matrix left as it was.
  Picture drawOnCanvas(const std::function<void()>& draw, Vector3 background = {}) {
    RenderTarget target({kWidth, kHeight}, {0, 0}, GL_TEXTURE_2D, GL_RGB);
    EXPECT_TRUE(target.hasFramebuffer());
    target.begin();
    glClearColor(background.x, background.y, background.z, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(50, static_cast<double>(kWidth) / kHeight, 0.1, 3000);
    draw();
    std::vector<uint8_t> rows(static_cast<size_t>(kWidth) * kHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    target.end();
    Picture picture(kWidth, kHeight, 3);
    for (int y = 0; y < kHeight; ++y)
      std::copy_n(&rows[static_cast<size_t>(kHeight - 1 - y) * kWidth * 3], kWidth * 3, picture.at(0, y));
    return picture;
  }
  // A HUD (the program's one unless named) over the World's frame (or over the background colour) at the World's
  // render time.
  Picture drawHud(bool withScene, Vector3 background = {}, Hud& shown = hud) {
    return drawOnCanvas(
        [&] {
          if (withScene) {
            glowBuffer.resize(kWidth, kHeight);
            world.render();
            glowBuffer.releaseLevels();
          }
          glMatrixMode(GL_MODELVIEW);
          glLoadIdentity();
          world.camera.applyView();
          shown.draw(0);
        },
        background);
  }
  // Where GL puts a world point with the matrices the scene is drawn with, on the canvas (y down).
  Vector2 glProjection(Vector3 point) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(50, static_cast<double>(kWidth) / kHeight, 0.1, 3000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    world.camera.applyView();
    GLdouble modelView[16], projection[16], x = 0, y = 0, z = 0;
    const GLint viewport[4] = {0, 0, kWidth, kHeight};
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    EXPECT_EQ(gluProject(point.x, point.y, point.z, modelView, projection, viewport, &x, &y, &z), GL_TRUE);
    return {static_cast<float>(x), static_cast<float>(kHeight - y)};
  }

  // The HUD alone at this render time, the simulation time staying at 0.
  Picture hudAt(float now, Vector3 background = {}, Hud& shown = hud) {
    world.renderTime = now;
    return drawHud(false, background, shown);
  }

  static inline double now_ = 0;
  Team& friends = battle.friendlyTeam;
  Team& enemies = battle.enemyTeam;
  Ship* player = nullptr;
  Ship* cruiser = nullptr;
};

inline const uint8_t* pixelAt(const Picture& picture, int x, int y) {
  return &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * picture.channels];
}
inline bool covered(const Picture& picture, int x, int y) {
  const uint8_t* p = pixelAt(picture, x, y);
  return p[0] > 8 || p[1] > 8 || p[2] > 8;
}

}  // namespace karvossa::test
