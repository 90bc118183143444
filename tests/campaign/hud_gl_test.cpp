// The HUD over a small battle scene: pixels at the places of its instruments, and <build>/game/hud.png.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "campaign/battle.h"
#include "campaign/hud.h"
#include "core/resource_locator.h"
#include "render/gl_caps.h"
#include "render/glow_buffer.h"
#include "render/render_parameters.h"
#include "render/render_target.h"
#include "render/resource_cache.h"
#include "render/shared_media.h"
#include "tests/campaign/hud_drawing_fixture.h"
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

using test::covered;
using test::HudDrawingTest;
using test::kHeight;
using test::kWidth;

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

// The brightest channel in the 3 x 3 pixels around a canvas point.
int brightestAround(Picture& picture, int x, int y) {
  int brightest = 0;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      for (int channel = 0; channel < 3; ++channel)
        brightest = std::max<int>(brightest, picture.at(x + dx, y + dy)[channel]);
  return brightest;
}

TEST_F(HudDrawingTest, AnArcGaugeLightsItsBandUpToItsNeedle) {
  // Worked by hand for the gauge at (896, 640) in white: the band's pixels at radius 86 halfway between its
  // graduation gaps, at 30.9, 59.1, 98.4 and 149.1 degrees from straight down toward -x, mirrored toward +x.
  // A lit band pixel is the picture's 0.875 there times the alpha a / 180 x 0.9 + 0.1 of its angle.
  struct BandPixel {
    int x, mirroredX, y;
    float lit;
  };
  const BandPixel band[] = {
      {851, 940, 713, 56.8f}, {822, 969, 684, 88.2f}, {810, 981, 627, 132.1f}, {851, 940, 566, 188.6f}};
  // The needle's middle, at radius 88: 24 degrees empty, 90 half full, 156 full.
  struct Case {
    bool mirrored;
    float value;
    int needleX, needleY;
    int litBand;  // how many of the band pixels, in angle order, are filled
  };
  for (const Case& c : {Case{false, 0, 860, 720, 0}, Case{false, 0.5f, 808, 640, 2}, Case{false, 1, 860, 559, 4},
                        Case{true, 0.5f, 984, 640, 2}}) {
    Picture picture = drawOnCanvas([&] {
      beginOverlay2D(kWidth, kHeight);
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      hud.drawArcGauge({896, 640}, {1, 1, 1}, c.mirrored, c.value, 0);
      endOverlay2D();
    });
    const std::string what = std::string(c.mirrored ? "mirrored " : "") + std::to_string(c.value);
    EXPECT_EQ(brightestAround(picture, c.needleX, c.needleY), 255) << what << ": the needle";
    for (int i = 0; i < 4; ++i) {
      const uint8_t* pixel = picture.at(c.mirrored ? band[i].mirroredX : band[i].x, band[i].y);
      const uint8_t* otherSide = picture.at(c.mirrored ? band[i].x : band[i].mirroredX, band[i].y);
      EXPECT_NEAR(pixel[0], i < c.litBand ? band[i].lit : 0, 6) << what << ": band pixel " << i;
      EXPECT_EQ(otherSide[0], 0) << what << ": the other side's band pixel " << i;
    }
  }
}

// The mean angle, in degrees from straight down toward -x, of the pixels on the circle of this radius around the
// gauge centre that pass the test; -1 when none does.
template <class Passing>
float angleOnGauge(const Picture& picture, float radius, Passing passing) {
  float sum = 0;
  int count = 0;
  for (float a = 20; a <= 160; a += 0.25f) {
    const float r = a * 3.14159265f / 180;
    const int x = static_cast<int>(std::lround(896 - radius * std::sin(r)));
    const int y = static_cast<int>(std::lround(640 + radius * std::cos(r)));
    if (passing(test::pixelAt(picture, x, y))) sum += a, ++count;
  }
  return count ? sum / static_cast<float>(count) : -1;
}

TEST_F(HudDrawingTest, TheThrottleGaugeRunsFromFullReverseToFullAheadWithItsMarkerAtZero) {
  // Read beyond the band (radius 78.5 to 93.5): the needle (to 96) in the throttle colour's blue 110 at radius
  // 95, the grey marker line (to 100) at 97.5.
  const float reverse = player->type().params.Reverse;
  ASSERT_GT(reverse, 0);
  const float zero = 24 + 132 * reverse / (reverse + 1);
  struct Case {
    float throttle;
    float needle;  // degrees
  };
  for (const Case c :
       {Case{-reverse, 24}, Case{0, zero}, Case{0.5f, 24 + 132 * (0.5f + reverse) / (reverse + 1)}, Case{1, 156}}) {
    player->setThrottle(c.throttle);
    Picture picture = hudAt(1);
    EXPECT_NEAR(angleOnGauge(picture, 95, [](const uint8_t* p) { return p[2] > 90 && p[2] > p[0] + 15; }), c.needle, 1)
        << "the needle at throttle " << c.throttle;
    EXPECT_NEAR(angleOnGauge(picture, 97.5f,
                             [](const uint8_t* p) { return p[0] > 40 && std::abs(p[0] - p[2]) < 8 && p[0] == p[1]; }),
                zero, 1)
        << "the marker at throttle " << c.throttle;
  }
}

TEST_F(HudDrawingTest, OnlyAnEnemyTargetIsHighlightedOnTheRadarTheCarrierStaysGreen) {
  // A large ship straight up at 60 degrees off the nose: its blip at a sixth of a turn above the radar's centre.
  Ship* ship = new Ship(world, *shipType(test::kCruiserType), {0, 866, -500});
  world.collisionTree.update();
  enum class Side { Enemy, Carrier, CarrierBack };
  struct Case {
    const char* what;
    Side side;
    bool locked;
    int red, green, blue;
  };
  const Case cases[] = {
      {"an enemy target", Side::Enemy, false, 242, 204, 204},
      {"a locked enemy target", Side::Enemy, true, 255, 255, 255},
      {"the carrier as target", Side::Carrier, false, 0, 255, 0},
      {"the carrier locked", Side::Carrier, true, 0, 255, 0},
      {"the carrier back in the friendly team, locked", Side::CarrierBack, true, 0, 255, 0},
  };
  for (const Case& c : cases) {
    ship->setTeam(c.side == Side::Enemy ? &enemies : c.side == Side::CarrierBack ? &friends : nullptr);
    battle.carrier.reset(c.side == Side::Enemy ? nullptr : ship);
    hud.state.target.reset(ship);
    hud.state.targetLocked = c.locked;
    hud.state.targetAcquiredTime = 1;  // young enough to be kept outside the cone
    Picture picture = hudAt(1.1f);
    ASSERT_EQ(hud.currentTarget(), ship) << c.what;
    const uint8_t* blip = test::pixelAt(picture, 128, 607);
    EXPECT_NEAR(blip[0], c.red, 2) << c.what;
    EXPECT_NEAR(blip[1], c.green, 2) << c.what;
    EXPECT_NEAR(blip[2], c.blue, 2) << c.what;
  }
  battle.carrier.reset();
  hud.state.target.reset();
  delete ship;
}

TEST_F(HudDrawingTest, PictureOfTheHudOverABattle) {
  world.environment().setRace({{1, 3}, {3, 18, 2, 11}, {{0.75f, 0.85f, 1}, {1, 1, 1}}, 6000, 11000}, 7);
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
