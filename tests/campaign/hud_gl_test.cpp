// The HUD over a small battle scene: pixels at the places of its instruments, and <build>/game/hud.png.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/leak_check_pause.h"
#include "campaign/battle.h"
#include "campaign/hud.h"
#include "core/resource_locator.h"
#include "render/gl_caps.h"
#include "render/glow_buffer.h"
#include "render/render_parameters.h"
#include "render/render_target.h"
#include "render/resource_cache.h"
#include "render/shared_media.h"
#include "tests/render/gl_scene_fixture.h"
#include "tests/weapons/battle_media.h"
#include "tools/datakit/formats/png_writer.h"
#include "weapons/weapon_specs.h"
#include "world/damage_info.h"
#include "world/race.h"
#include "world/ship.h"
#include "world/ship_type.h"
#include "world/team.h"
#include "world/world.h"

namespace karvossa {
namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kCruiserType = 6;  // RizoRar.1
constexpr int kFighterType = 1;  // Earth.Shark

class HudDrawingTest : public testing::GLSceneTest {
 public:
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
    RenderTarget target({kWidth, kHeight}, {0, 0}, GL_TEXTURE_2D, GL_RGB);
    EXPECT_TRUE(target.hasFramebuffer());
    target.begin();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(50, static_cast<double>(kWidth) / kHeight, 0.1, 3000);
    if (withScene) {
      glowBuffer.resize(kWidth, kHeight);
      world.render();
      glowBuffer.releaseLevels();
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    world.camera.applyView();
    hud.draw(0);
    std::vector<uint8_t> rows(static_cast<size_t>(kWidth) * kHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    target.end();
    Picture picture(kWidth, kHeight, 3);
    for (int y = 0; y < kHeight; ++y)
      std::copy_n(&rows[static_cast<size_t>(kHeight - 1 - y) * kWidth * 3], kWidth * 3, picture.at(0, y));
    return picture;
  }

  // What the HUD sends down at this render time, through GL's feedback mode: each primitive with its vertices in
  // canvas coordinates (1024 x 768, y down) and their colours.
  struct FedVertex {
    float x, y;
    Vector4 colour;
  };
  struct FedPrimitive {
    GLfloat token;
    std::vector<FedVertex> vertices;
  };
  std::vector<FedPrimitive> feedHud(float renderTime) {
    return feed([&] {
      glMatrixMode(GL_PROJECTION);
      glLoadIdentity();
      gluPerspective(50, static_cast<double>(kWidth) / kHeight, 0.1, 3000);
      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
      world.camera.applyView();
      world.renderTime = renderTime;
      hud.draw(renderTime);
    });
  }
  std::vector<FedPrimitive> feed(const std::function<void()>& draw) {
    std::vector<GLfloat> buffer(1 << 20);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    GLint count = 0;
    {
      // Mesa's feedback path keeps blocks of its own that it never frees, allocated inside the driver as the
      // primitives come in. The same drawing is leak-checked without feedback by the picture tests.
      LeakCheckPause feedbackOnly;
      glRenderMode(GL_FEEDBACK);
      glViewport(0, 0, kWidth, kHeight);
      draw();
      count = glRenderMode(GL_RENDER);
    }
    EXPECT_GT(count, 0) << "the feedback buffer overflowed";
    std::vector<FedPrimitive> primitives;
    const auto vertex = [&](GLint& at) {
      const GLfloat* v = &buffer[static_cast<size_t>(at)];
      at += 7;
      return FedVertex{v[0], kHeight - v[1], {v[3], v[4], v[5], v[6]}};
    };
    for (GLint at = 0; at < count;) {
      FedPrimitive primitive{buffer[static_cast<size_t>(at++)], {}};
      int vertices = 0;
      if (primitive.token == GL_POLYGON_TOKEN) {
        vertices = static_cast<int>(buffer[static_cast<size_t>(at++)]);
      } else if (primitive.token == GL_LINE_TOKEN || primitive.token == GL_LINE_RESET_TOKEN) {
        vertices = 2;
      } else if (primitive.token == GL_PASS_THROUGH_TOKEN) {
        ++at;
      } else {
        vertices = 1;
      }
      for (int i = 0; i < vertices; ++i) primitive.vertices.push_back(vertex(at));
      primitives.push_back(primitive);
    }
    return primitives;
  }
  // The primitives whose vertices all lie in the canvas box and have this colour (alpha not compared).
  static std::vector<FedPrimitive> within(const std::vector<FedPrimitive>& primitives, float x0, float y0, float x1,
                                          float y1, std::optional<Vector3> colour = std::nullopt) {
    std::vector<FedPrimitive> found;
    for (const FedPrimitive& primitive : primitives) {
      const bool inside = !primitive.vertices.empty() &&
                          std::all_of(primitive.vertices.begin(), primitive.vertices.end(), [&](const FedVertex& v) {
                            const bool tinted = !colour || (std::abs(v.colour.x - colour->x) < 0.01f &&
                                                            std::abs(v.colour.y - colour->y) < 0.01f &&
                                                            std::abs(v.colour.z - colour->z) < 0.01f);
                            return tinted && v.x >= x0 && v.x <= x1 && v.y >= y0 && v.y <= y1;
                          });
      if (inside) found.push_back(primitive);
    }
    return found;
  }
  // Damages the player's ship down to this share of its most health, as the flight deals damage; the share
  // it has afterwards.
  float damagePlayerTo(float share) {
    DamageInfo blow;
    blow.kind = DamageKind::Blast;
    blow.point = player->position();
    blow.amount = player->health() - share * player->maxHealth();
    player->takeDamage(blow);
    return player->health() / player->maxHealth();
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
  int x0 = kWidth, x1 = -1, y0 = kHeight, y1 = -1;
  for (int y = 0; y < 560; ++y) {
    for (int x = 0; x < kWidth; ++x) {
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

bool isFullScreen(const HudDrawingTest::FedPrimitive& primitive) {
  float x0 = kWidth, x1 = 0, y0 = kHeight, y1 = 0;
  for (const auto& v : primitive.vertices)
    x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
  return primitive.token == GL_POLYGON_TOKEN && x0 <= 0.5f && y0 <= 0.5f && x1 >= kWidth - 0.5f &&
         y1 >= kHeight - 0.5f;
}

void expectColour(Vector4 actual, Vector4 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
  EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
  EXPECT_NEAR(actual.z, expected.z, 0.01f) << what;
  EXPECT_NEAR(actual.w, expected.w, 0.01f) << what;
}

TEST_F(HudDrawingTest, TheFadeInAndTheBlackoutCoverTheScreen) {
  struct Case {
    float fadeInStart, blackout, now;
    std::optional<Vector4> cover;
  };
  const Case cases[] = {
      {0, Hud::kFarFuture, 0.25f, Vector4(0, 0, 0, 0.75f)},  // fading in from black over the first second
      {4.5f, Hud::kFarFuture, 4.6f, Vector4(0, 0, 0, 0.9f)},
      {0, Hud::kFarFuture, 1, std::nullopt},
      {0, 5, 4.85f, std::nullopt},
      {0, 5, 4.95f, Vector4(1, 1, 1, 0.5f)},  // the ship is lost at 5: a white flash from 4.9
      {0, 5, 5.5f, Vector4(0, 0, 0, 1)},      // then black
  };
  for (const Case& c : cases) {
    hud.fadeInStart = c.fadeInStart;
    hud.setBlackoutTime(c.blackout);
    std::vector<FedPrimitive> covers;
    for (const FedPrimitive& primitive : feedHud(c.now))
      if (isFullScreen(primitive)) covers.push_back(primitive);
    const std::string what = "at " + std::to_string(c.now);
    ASSERT_EQ(covers.empty(), !c.cover) << what;
    for (const FedPrimitive& cover : covers)
      for (const FedVertex& v : cover.vertices) expectColour(v.colour, *c.cover, what);
  }
}

TEST_F(HudDrawingTest, TheEnginesWarningFadesInAndTheExplosionWarningHidesIt) {
  // The warning texts: pure red glyphs in the band of the large font's line at y 90.
  const auto warningGlyphs = [&](float now) {
    std::vector<FedPrimitive> glyphs;
    for (const FedPrimitive& primitive : within(feedHud(now), 0, 40, kWidth, 140)) {
      const Vector4 colour = primitive.vertices[0].colour;
      if (primitive.token == GL_POLYGON_TOKEN && colour.x > 0.3f && colour.y == 0 && colour.z == 0)
        glyphs.push_back(primitive);
    }
    return glyphs;
  };
  const auto alphas = [](const std::vector<FedPrimitive>& glyphs) {
    std::set<int> percent;
    for (const FedPrimitive& glyph : glyphs)
      for (const FedVertex& v : glyph.vertices) percent.insert(static_cast<int>(std::lround(v.colour.w * 100)));
    return percent;
  };
  EXPECT_TRUE(warningGlyphs(9).empty());
  hud.warnEnginesPowering(cruiser, 20);
  EXPECT_EQ(alphas(warningGlyphs(10)), std::set<int>{0}) << "it starts invisible, from its first drawing";
  EXPECT_EQ(alphas(warningGlyphs(10.35f)), std::set<int>{25});
  const std::vector<FedPrimitive> engines = warningGlyphs(12);
  EXPECT_EQ(alphas(engines), std::set<int>{100});
  hud.warnExplosionImminent(cruiser, 30);
  const size_t explosionAlone = warningGlyphs(25).size();
  const std::vector<FedPrimitive> both = warningGlyphs(12.5f);
  EXPECT_EQ(alphas(both), std::set<int>{100});
  EXPECT_NE(explosionAlone, engines.size());
  EXPECT_EQ(both.size(), explosionAlone) << "only the explosion warning shows";
  EXPECT_TRUE(warningGlyphs(31).empty());
}

float distance(Vector2 a, Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// One arc gauge alone, on the 1024 x 768 canvas, through feedback.
std::vector<HudDrawingTest::FedPrimitive> feedArcGauge(HudDrawingTest& test, bool mirrored, float value) {
  return test.feed([&] {
    beginOverlay2D(kWidth, kHeight);
    hud.drawArcGauge({896, 640}, {1, 1, 1}, mirrored, value, 0);
    endOverlay2D();
  });
}

TEST_F(HudDrawingTest, AnArcGaugeFillsTheSquareUpToItsNeedle) {
  // Worked by hand: the needle runs from 80 to 96 out of the centre (896, 640) at 24 degrees from straight down
  // when empty, 156 when full, toward -x (+x mirrored); the fill reaches the 191 x 191 square's edge there.
  struct Case {
    bool mirrored;
    float value;
    Vector2 needleOuter;
    std::optional<Vector2> fillEdge;  // none: nothing filled
  };
  for (const Case& c : {Case{false, 0, {856.953f, 727.700f}, std::nullopt},
                        Case{false, 0.01f, {854.943f, 726.778f}, Vector2(850.817f, 735.5f)},
                        Case{false, 0.25f, {815.487f, 692.285f}, Vector2(800.5f, 702.020f)},
                        Case{false, 0.5f, {800, 640}, Vector2(800.5f, 640)},
                        Case{false, 1, {856.953f, 552.300f}, Vector2(853.480f, 544.5f)},
                        Case{true, 0.5f, {992, 640}, Vector2(991.5f, 640)}}) {
    const std::string what = std::string(c.mirrored ? "mirrored " : "") + std::to_string(c.value);
    std::vector<Vector2> needle, fill;
    for (const FedPrimitive& primitive : feedArcGauge(*this, c.mirrored, c.value)) {
      for (const FedVertex& v : primitive.vertices) (primitive.token == GL_POLYGON_TOKEN ? fill : needle).push_back({v.x, v.y});
    }
    ASSERT_EQ(needle.size(), 2u) << what;
    const Vector2 outer = distance(needle[0], {896, 640}) > distance(needle[1], {896, 640}) ? needle[0] : needle[1];
    EXPECT_NEAR(distance(outer, c.needleOuter), 0, 0.01f) << what;
    EXPECT_NEAR(distance(needle[0], needle[1]), 16, 0.01f) << what;
    if (!c.fillEdge) {
      EXPECT_TRUE(fill.empty()) << what;
      continue;
    }
    // The farthest turned point of the fill is the edge under the needle.
    const auto turn = [&](Vector2 p) { return std::atan2(c.mirrored ? p.x - 896 : 896 - p.x, p.y - 640); };
    Vector2 last(896, 640);
    for (const Vector2& p : fill)
      if (distance(p, {896, 640}) > 1 && (last == Vector2(896, 640) || turn(p) > turn(last))) last = p;
    EXPECT_NEAR(distance(last, *c.fillEdge), 0, 0.01f) << what;
  }
}

TEST_F(HudDrawingTest, TheHealthColumnTurnsRedBelowThirtyPerCent) {
  struct Case {
    float share;
    bool red;
  };
  for (const Case c : {Case{1, false}, Case{0.3f, false}, Case{0.29f, true}, Case{0.1f, true}}) {
    const float share = damagePlayerTo(c.share);
    if (c.share == 0.3f) {
      ASSERT_EQ(share, 0.3f);
    }
    ASSERT_NEAR(share, c.share, 1e-4f);
    const std::vector<FedPrimitive> column = within(feedHud(1), 875, 567, 917, 713);
    ASSERT_FALSE(column.empty()) << c.share;
    for (const FedPrimitive& quad : column) {
      for (const FedVertex& v : quad.vertices) {
        if (c.red) {
          EXPECT_TRUE(v.colour.y == 0 && v.colour.z == 0 && v.colour.w == 1) << c.share;
        } else {
          EXPECT_NEAR(v.colour.y, 5 / 255.0f, 1e-3f) << c.share;
        }
      }
    }
  }
}

// The axis-aligned lines of the target box in the hostile colour.
std::vector<HudDrawingTest::FedPrimitive> bracketLines(const std::vector<HudDrawingTest::FedPrimitive>& primitives) {
  std::vector<HudDrawingTest::FedPrimitive> lines;
  for (const auto& line : HudDrawingTest::within(primitives, 0, 0, kWidth, kHeight, Vector3(1, 0, 0))) {
    if (line.token == GL_POLYGON_TOKEN || line.vertices.size() != 2) continue;
    const float dx = line.vertices[1].x - line.vertices[0].x, dy = line.vertices[1].y - line.vertices[0].y;
    if (std::abs(dx) < 1e-3f || std::abs(dy) < 1e-3f) lines.push_back(line);
  }
  return lines;
}

float lineLength(const HudDrawingTest::FedPrimitive& line) {
  return std::hypot(line.vertices[1].x - line.vertices[0].x, line.vertices[1].y - line.vertices[0].y);
}

TEST_F(HudDrawingTest, ALargeTargetGetsCornerTicksASmallOneAClosedBox) {
  const std::vector<FedPrimitive> large = bracketLines(feedHud(1));
  ASSERT_EQ(large.size(), 8u);
  for (const FedPrimitive& tick : large) EXPECT_NEAR(lineLength(tick), 16, 0.01f);

  Ship* far = new Ship(world, *shipType(kFighterType), {60, -20, -600});
  far->setTeam(&enemies);
  world.collisionTree.update();
  hud.target.reset(far);
  hud.targetLocked = true;  // else the cruiser in the boresight takes it back
  const std::vector<FedPrimitive> small = bracketLines(feedHud(1));
  ASSERT_EQ(small.size(), 4u);
  float horizontal = 0, vertical = 0;
  for (const FedPrimitive& side : small) {
    const bool level = std::abs(side.vertices[1].y - side.vertices[0].y) < 1e-3f;
    (level ? horizontal : vertical) = lineLength(side);
    EXPECT_LT(lineLength(side), 32);
    EXPECT_GT(lineLength(side), 0);
  }
  const Vector2 centre = glProjection(far->position());
  float x0 = kWidth, x1 = 0, y0 = kHeight, y1 = 0;
  for (const FedPrimitive& side : small)
    for (const FedVertex& v : side.vertices)
      x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
  EXPECT_NEAR(x1 - x0, horizontal, 0.01f) << "each side runs the whole box";
  EXPECT_NEAR(y1 - y0, vertical, 0.01f);
  EXPECT_TRUE(x0 < centre.x && centre.x < x1 && y0 < centre.y && centre.y < y1);
}

TEST_F(HudDrawingTest, MinesNearAndInSightAreMarkedTheNearestTwice) {
  const Vector3 eye = world.camera.position();
  Ship* blocker = new Ship(world, *shipType(kFighterType), eye + Vector3(-30, 10, -40));
  struct Case {
    const char* what;
    Vector3 offset;  // from the eye
    size_t lines;    // four per diamond
    bool kept;
  };
  for (const Case& c : {Case{"within 60", {-20, -10, -40}, 8, true}, Case{"within 200", {-20, -10, -120}, 4, true},
                        Case{"beyond 200", {-20, -10, -210}, 0, false},
                        Case{"behind another ship", {-60, 20, -80}, 0, false}}) {
    Ship* mine = new Ship(world, *shipType(kFighterType), eye + c.offset);
    world.collisionTree.update();
    hud.addNearbyMine(mine);
    const Vector2 centre = glProjection(mine->position());
    const auto lines =
        within(feedHud(1), centre.x - 25, centre.y - 25, centre.x + 25, centre.y + 25, Vector3(1, 0.4f, 0));
    EXPECT_EQ(lines.size(), c.lines) << c.what;
    EXPECT_EQ(hud.nearbyMines.count(mine), c.kept ? 1u : 0u) << c.what;
    for (const FedPrimitive& line : lines) {
      for (const FedVertex& v : line.vertices) {
        const float reach = std::abs(v.x - centre.x) + std::abs(v.y - centre.y);
        EXPECT_TRUE(std::abs(reach - 16) < 0.5f || std::abs(reach - 20) < 0.5f) << c.what;
      }
    }
    hud.removeNearbyMine(mine);
    delete mine;
  }
  delete blocker;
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
