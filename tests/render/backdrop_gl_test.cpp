// The space backdrop drawn from the build's data set: the same recipe and seed give the same pixels, the
// reflection maps hold the light, a lost list comes back with the stars alone, and a picture of each race's
// sky with glowing Earth fighters in front of it is saved as <build>/game/backdrop.png.
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

#include "core/resource_locator.h"
#include "render/environment.h"
#include "render/glow_buffer.h"
#include "render/model.h"
#include "render/render_parameters.h"
#include "render/render_target.h"
#include "render/resource_cache.h"
#include "render/resource_handle.h"
#include "tests/render/gl_scene_fixture.h"
#include "tools/datakit/content/earth_ships.h"
#include "tools/datakit/formats/png_writer.h"
#include "world/flight_camera.h"

namespace karvossa {
namespace {

struct RaceSky {
  const char* name;
  BackdropRecipe recipe;
};

// The four fighting races' skies: which nebulas, planets and tints their battles are fought under.
const RaceSky kRaceSkies[] = {
    {"Earth", {{1, 3}, {3, 18, 2, 11}, {{0.75f, 0.85f, 1}, {1, 1, 1}}, 6000, 11000}},
    {"RizoRar", {{2, 4}, {6, 9, 4, 17, 16}, {{1, 0.6f, 0.45f}, {1, 0.75f, 0.5f}}, 5000, 9000}},
    {"Duzevadod", {{5, 3}, {8, 13, 19, 15, 10}, {{0.7f, 0.85f, 1}, {0.8f, 0.9f, 0.8f}}, 6000, 11000}},
    {"Zurozaver", {{4, 1}, {14, 12, 5, 7, 10}, {{0.8f, 0.7f, 1}, {0.6f, 0.9f, 1}}, 7000, 12000}},
};

class BackdropTest : public testing::GLSceneTest {
 protected:
  void SetUp() override {
    GLSceneTest::SetUp();
    addSearchRoot(KARVOSSA_GAME_DIR "/Data");
  }

  void generate(const BackdropRecipe& recipe, uint32_t seed) {
    environment.setRace(recipe, seed);
    environment.regenerate();
    ResourceCache::loadPending();
  }

  void beginView(Vector3 forward) {
    beginFrame();
    // Stars lie inside the unit ball: the near plane stays close, as the game's does.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60, static_cast<double>(kWindowWidth) / kWindowHeight, 0.1, 1000);
    glMatrixMode(GL_MODELVIEW);
    camera.setPose(Vector3(), Matrix3::fromForwardUp(forward.normalized(), Vector3(0, 1, 0)));
    camera.applyView();
  }

  testing::Frame drawSky(Vector3 forward) {
    beginView(forward);
    environment.draw(camera, 0);
    return readFrame();
  }

  Environment environment;
  FlightCamera camera;
};

bool allGrey(const testing::Frame& frame) {
  for (size_t i = 0; i < frame.rgb.size(); i += 3)
    if (frame.rgb[i] != frame.rgb[i + 1] || frame.rgb[i] != frame.rgb[i + 2]) return false;
  return true;
}

TEST_F(BackdropTest, TheSameRecipeAndSeedGiveTheSamePixelsAndAnotherSeedOthers) {
  for (const RaceSky& sky : kRaceSkies) {
    const Vector3 view = planBackdrop(sky.recipe, 3).items[0].direction;
    generate(sky.recipe, 3);
    const testing::Frame first = drawSky(view);
    generate(sky.recipe, 3);
    const testing::Frame again = drawSky(view);
    generate(sky.recipe, 4);
    const testing::Frame other = drawSky(view);
    EXPECT_EQ(first.difference(again), 0) << sky.name;
    EXPECT_GT(first.difference(other), 1000) << sky.name;
    // Looking into a nebula: tinted cloud over a good part of the view.
    EXPECT_GT(first.coveredCount(), kWindowWidth * kWindowHeight / 10) << sky.name;
    EXPECT_FALSE(allGrey(first)) << sky.name;
  }
}

// Lost before its first draw, the list was never recorded: the forgotten planets must not be drawn then either.
TEST_F(BackdropTest, AListLostWithTheContextComesBackWithTheStarsAlone) {
  const BackdropRecipe recipe = kRaceSkies[0].recipe;
  const Vector3 view = planBackdrop(recipe, 3).items[0].direction;
  generate(recipe, 3);
  const testing::Frame full = drawSky(view);
  for (const bool drawnBeforeTheLoss : {true, false}) {
    SCOPED_TRACE(drawnBeforeTheLoss ? "drawn before the loss" : "lost before its first draw");
    generate(recipe, 3);
    if (drawnBeforeTheLoss) drawSky(view);
    // The context is not really lost here, so the forgotten names simply stay allocated.
    environment.forgetGraphics();
    const testing::Frame stars = drawSky(view);
    EXPECT_TRUE(allGrey(stars));
    EXPECT_GT(stars.coveredCount(), 20);
    EXPECT_LT(stars.coveredCount(), full.coveredCount() / 4);
  }
}

TEST_F(BackdropTest, TheSkyMapHoldsTheLightAndTheAmbientMapIsDimmer) {
  generate(kRaceSkies[1].recipe, 8);
  const auto brightest = [](const Texture& cubeMap) {
    EXPECT_NE(cubeMap.name, 0u);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cubeMap.name);
    int best = 0;
    std::vector<uint8_t> texels(128 * 128 * 3);
    for (int face = 0; face < 6; ++face) {
      glGetTexImage(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
      for (uint8_t t : texels) best = std::max<int>(best, t);
    }
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    return best;
  };
  const int sky = brightest(environment.skyCubeMap);
  EXPECT_GT(sky, 200);
  EXPECT_LT(brightest(environment.ambientCubeMap), sky);
}

// The nebula pictures come without mipmaps: a dome must be magnified at every pixel of the smallest window the
// game opens. Levels of another colour under the picture would show wherever a pixel reads one.
TEST_F(BackdropTest, ANebulaDomeIsMagnifiedEverywhereInTheSmallestWindow) {
  constexpr int kWidth = 640;
  constexpr int kHeight = 480;
  const BackdropRecipe recipe = kRaceSkies[0].recipe;
  generate(recipe, 3);
  std::vector<Texture*> nebulas;
  for (const PlannedBackdropItem& item : planBackdrop(recipe, 3).items)
    if (item.planet == nullptr)
      nebulas.push_back(ResourceCache::acquireTexture(kEnvironmentFolder + item.file, 0, Texture::NoMipmaps));
  const auto setMinFilter = [&](GLint filter) {
    for (Texture* nebula : nebulas) {
      glBindTexture(GL_TEXTURE_2D, nebula->name);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    }
  };
  for (Texture* nebula : nebulas) {
    ASSERT_NE(nebula->name, 0u);
    glBindTexture(GL_TEXTURE_2D, nebula->name);
    int size = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &size);
    ASSERT_EQ(size, 512);
    for (int level = 1; (size >>= 1) > 0; ++level) {
      std::vector<uint8_t> texels(static_cast<size_t>(size) * size * 3, 0);
      for (size_t i = 0; i < texels.size(); i += 3) texels[i] = 255;
      glTexImage2D(GL_TEXTURE_2D, level, GL_RGB8, size, size, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    }
  }
  RenderTarget target({kWidth, kHeight}, {0, 0}, GL_TEXTURE_2D, GL_RGB);
  ASSERT_TRUE(target.hasFramebuffer());
  target.begin();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(verticalFieldOfView(), static_cast<double>(kWidth) / kHeight, 0.1, 1000);
  glMatrixMode(GL_MODELVIEW);
  const auto draw = [&](Vector3 forward) {
    glLoadIdentity();
    camera.setPose(Vector3(), Matrix3::fromForwardUp(forward.normalized(), Vector3(0, 1, 0)));
    camera.applyView();
    environment.draw(camera, 0);
    std::vector<uint8_t> rgb(static_cast<size_t>(kWidth) * kHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
  };
  // Every direction toward a face, an edge or a corner of a cube, and the domes' own axes and rims.
  std::vector<Vector3> views;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y)
      for (int z = -1; z <= 1; ++z)
        if (x != 0 || y != 0 || z != 0) views.emplace_back(x, y + 0.01f, z);
  const Vector3 axis = planBackdrop(recipe, 3).items[0].direction;
  const Matrix3 frame = Matrix3::fromForwardUp(axis, Vector3(0, 1, 0));
  views.insert(views.end(), {axis, -axis, frame.c0, frame.c1, (axis + frame.c0).normalized()});
  for (const Vector3& view : views) {
    setMinFilter(GL_LINEAR_MIPMAP_LINEAR);
    const std::vector<uint8_t> mipmapped = draw(view);
    setMinFilter(GL_LINEAR);
    const std::vector<uint8_t> plain = draw(view);
    const auto differing =
        std::inner_product(mipmapped.begin(), mipmapped.end(), plain.begin(), 0, std::plus<>(), std::not_equal_to<>());
    EXPECT_EQ(differing, 0) << view.x << " " << view.y << " " << view.z;
  }
  target.end();
  for (Texture* nebula : nebulas) ResourceCache::releaseTexture(nebula);
}

// Each race's sky, turned toward its main planet, with two Earth fighters in front lit by its light and
// glowing, drawn the way the World draws a frame into an off-screen panel of the picture.
class BackdropPortraitTest : public BackdropTest {
 protected:
  static constexpr int kPanelWidth = 640;
  static constexpr int kPanelHeight = 360;

  struct Ship {
    Model* model;
    Vector3 position;  // in the camera's frame
    Vector2 turn;      // yaw and pitch in degrees from the view direction
  };

  void drawPanel(const RaceSky& sky, int panel, const std::vector<Ship>& ships) {
    uint32_t seed = 1;
    while (planBackdrop(sky.recipe, seed).items.size() < 3) ++seed;
    const BackdropPlan plan = planBackdrop(sky.recipe, seed);
    generate(sky.recipe, seed);
    // The planet a little right of and above the middle, the fighters left of it.
    const Vector3 planet = plan.items[2].direction;
    const Matrix3 frame = Matrix3::fromForwardUp(planet, Vector3(0, 1, 0));
    const Vector3 forward = (planet - frame.c0 * 0.35f - frame.c1 * 0.2f).normalized();

    RenderTarget target({kPanelWidth, kPanelHeight}, {0, 0}, GL_TEXTURE_2D, GL_RGB);
    ASSERT_TRUE(target.hasFramebuffer());
    target.begin();
    glowBuffer.resize(kPanelWidth, kPanelHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60, static_cast<double>(kPanelWidth) / kPanelHeight, 0.1, 1000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    camera.setPose(Vector3(), Matrix3::fromForwardUp(forward, Vector3(0, 1, 0)));
    camera.applyView();
    glowBuffer.beginCapture();
    for (const Ship& ship : ships) drawShip(ship, true);
    glowBuffer.blur();
    environment.draw(camera, 0);
    for (const Ship& ship : ships) drawShip(ship, false);
    glowBuffer.composite();
    std::vector<uint8_t> rows(static_cast<size_t>(kPanelWidth) * kPanelHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kPanelWidth, kPanelHeight, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    target.end();
    glowBuffer.releaseLevels();
    environment.release();
    const int x0 = (panel % 2) * kPanelWidth;
    const int y0 = (panel / 2) * kPanelHeight;
    for (int y = 0; y < kPanelHeight; ++y)
      std::copy_n(&rows[static_cast<size_t>(kPanelHeight - 1 - y) * kPanelWidth * 3], kPanelWidth * 3,
                  picture_.at(x0, y0 + y));
  }

  // Light 0 and the reflections come from the environment; the glow pass draws only the glowing layers.
  void drawShip(const Ship& ship, bool glowPass) {
    const Matrix3 view = camera.orientation();
    const Vector3 position = view.transform(ship.position);
    const float yaw = ship.turn.x * 3.14159265f / 180;
    const float pitch = ship.turn.y * 3.14159265f / 180;
    const Vector3 nose = view.transform({std::sin(yaw), std::sin(pitch), -std::cos(yaw)}).normalized();
    const Matrix3 orientation = Matrix3::fromForwardUp(nose, view.c1);
    const Vector3 toLight = environment.lightPosition().toVector3();
    const float lightPosition[4] = {toLight.x, toLight.y, toLight.z, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    const float diffuse[4] = {environment.lightColor.x, environment.lightColor.y, environment.lightColor.z, 0};
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    const float ambient[4] = {environment.ambientColor.x, environment.ambientColor.y, environment.ambientColor.z, 0};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glEnable(GL_LIGHT0);
    DrawContext context = testing::driverContext(0.3f, Vector4(orientation.transformTransposed(toLight), 0));
    context.view = camera.view();
    context.skyCubeMap = &environment.skyCubeMap;
    context.ambientCubeMap = &environment.ambientCubeMap;
    context.lightColor = environment.lightColor;
    glPushMatrix();
    const Matrix4 placement = Matrix4::fromRotationTranslation(orientation, position);
    glMultMatrixf(placement.m);
    const float distanceSquared = lengthSquared(position);
    if (glowPass) {
      ship.model->drawGlow(context, distanceSquared);
    } else {
      ship.model->draw(context, distanceSquared);
    }
    glPopMatrix();
  }

  Picture picture_{2 * kPanelWidth, 2 * kPanelHeight, 3};
};

TEST_F(BackdropPortraitTest, EachRaceSkyBehindEarthFighters) {
  ModelHandle leader(ResourceCache::acquireModel(kEarthShipModels[1].modelFile));
  ModelHandle wingman(ResourceCache::acquireModel(kEarthShipModels[4].modelFile));
  ResourceCache::loadPending();
  const std::vector<Ship> ships = {{leader.get(), {-0.4f, -0.3f, -6}, {-30, 15}},
                                   {wingman.get(), {-2.6f, 0.6f, -9}, {-25, 10}}};
  for (int panel = 0; panel < 4; ++panel) drawPanel(kRaceSkies[panel], panel, ships);
  const std::vector<uint8_t> png = encodePng(picture_);
  FILE* file = std::fopen(KARVOSSA_GAME_DIR "/backdrop.png", "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(png.data(), 1, png.size(), file);
  std::fclose(file);

  for (int panel = 0; panel < 4; ++panel) {
    // A planet right of the middle: a bright, filled disc, not a scatter of stars.
    int bright = 0;
    for (int y = 0; y < kPanelHeight; ++y) {
      for (int x = kPanelWidth / 2; x < kPanelWidth; ++x) {
        const uint8_t* p = picture_.at((panel % 2) * kPanelWidth + x, (panel / 2) * kPanelHeight + y);
        bright += p[0] + p[1] + p[2] > 150;
      }
    }
    EXPECT_GT(bright, 2000) << kRaceSkies[panel].name;
  }
}

}  // namespace
}  // namespace karvossa
