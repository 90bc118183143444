// The HUD's drawing that changes with time and state, read back as pixels of the 1024 x 768 canvas: the fades,
// the warnings, the ready indicator and crosshair transitions, the health column's warning colour, the target
// box, the mine and radar markers and the status texts. The expected figures are worked by hand; the warning
// pulse is 0.7 red, as the HUD is drawn at wall-clock time 0.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/live_ship_services.h"
#include "campaign/battle.h"
#include "campaign/hud.h"
#include "core/controls.h"
#include "render/font.h"
#include "render/shared_media.h"
#include "tests/campaign/hud_drawing_fixture.h"
#include "tools/datakit/formats/png_writer.h"
#include "weapons/weapon.h"
#include "weapons/weapon_specs.h"
#include "world/damage_info.h"
#include "world/intercept_point.h"
#include "world/player_controller.h"
#include "world/ship.h"
#include "world/ship_services.h"
#include "world/ship_type.h"
#include "world/world.h"

namespace karvossa {
namespace {

using test::kFighterType;
using test::kHeight;
using test::kWidth;

class HudTimedDrawingTest : public test::HudDrawingTest {
 protected:
  void TearDown() override {
    battle.playerController.reset();
    HudDrawingTest::TearDown();
  }

  // Damages the player's ship down to this share of its most health, as the flight deals damage; the share it
  // has afterwards.
  float damagePlayerTo(float share) {
    DamageInfo blow;
    blow.kind = DamageKind::Blast;
    blow.point = player->position();
    blow.amount = player->health() - share * player->maxHealth();
    player->takeDamage(blow);
    return player->health() / player->maxHealth();
  }
  // The player's fighter in place of the unarmed one, armed as in a battle.
  void armPlayer() {
    battle.playerShip.reset();
    delete player;
    setShipServices(&liveShipServices());
    player = new Ship(world, *shipType(kFighterType), {});
    setShipServices(nullptr);
    player->setTeam(&friends);
    battle.playerShip.reset(player);
  }
};

struct Box {
  int x0, y0, x1, y1;  // x1 and y1 excluded
};

// The brightest value of one channel in a box of the picture, over the pixels the test counts.
template <class Counted>
int brightest(const Picture& picture, Box box, int channel, Counted counted) {
  int value = 0;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x)
      if (counted(test::pixelAt(picture, x, y))) value = std::max<int>(value, test::pixelAt(picture, x, y)[channel]);
  return value;
}
int brightestRed(const Picture& picture, Box box) {
  return brightest(picture, box, 0, [](const uint8_t*) { return true; });
}

// The pixels of a box that are lit, as a mask.
std::vector<bool> litMask(const Picture& picture, Box box) {
  std::vector<bool> mask;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) mask.push_back(test::covered(picture, x, y));
  return mask;
}

// The first and last rows of a box with a lit pixel; (-1, -1) when none is lit.
std::pair<int, int> litRows(const Picture& picture, Box box) {
  int first = -1, last = -1;
  for (int y = box.y0; y < box.y1; ++y) {
    for (int x = box.x0; x < box.x1; ++x) {
      if (test::covered(picture, x, y)) {
        if (first < 0) first = y;
        last = y;
        break;
      }
    }
  }
  return {first, last};
}

// How many pixels of two pictures of one size differ.
int differingPixels(const Picture& a, const Picture& b) {
  int count = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const uint8_t* p = test::pixelAt(a, x, y);
      count += !std::equal(p, p + 3, test::pixelAt(b, x, y));
    }
  return count;
}

TEST_F(HudTimedDrawingTest, AResetHudDrawsAndBehavesAsAFreshOne) {
  // A battle's worth of state, each part still due when the next battle's clock starts again at 0: warnings,
  // texts, the autopilot, a blackout, a radio line, a marker, a near mine in the line of fire, the ready
  // fades, a locked target, the fade-in long over.
  armPlayer();
  Ship* marked = new Ship(world, *shipType(kFighterType), {0, 86.6f, -50});
  Ship* mine = new Ship(world, *shipType(kFighterType), world.camera.position() + Vector3(-20, -10, -40));
  world.collisionTree.update();
  hud.warnEnginesPowering(marked, 50);
  hud.warnExplosionImminent(marked, 50);
  hud.announceShips({test::kCruiserType});
  hud.showMissionComplete();
  hud.setReturnTime(2);
  hud.setAutopilotEnd(20);
  hud.showNotice("Activated repair");
  hud.setBlackoutTime(1.3f);
  hud.queueRadioMessage("Form up", 0, 100);
  hud.addNearbyMine(mine);
  hud.toggleTargetLock();
  for (int frame = 0; frame <= 10; ++frame) hudAt(2 + 0.1f * static_cast<float>(frame));
  ASSERT_EQ(hud.state.nearbyMines.size(), 1u);
  ASSERT_TRUE(hud.state.returnShown && hud.state.boostReady && hud.state.specialReady && hud.state.aimOnObject);

  hud.reset();
  Hud fresh;
  EXPECT_EQ(hud.launchOver(), fresh.launchOver());
  EXPECT_EQ(hud.currentTarget(), nullptr);
  for (Hud* each : {&hud, &fresh}) each->setLaunchEnd(0);
  for (const float now : {0.5f, 0.8f, 1.2f, 1.6f, 2.5f}) {
    EXPECT_EQ(differingPixels(hudAt(now, {}, hud), hudAt(now, {}, fresh)), 0) << "at " << now;
    EXPECT_EQ(hud.radioMessageShown(now), nullptr) << "at " << now;
  }
  EXPECT_EQ(hud.currentTarget(), fresh.currentTarget());
  hud.removeNearbyMine(mine);
  delete mine;
  delete marked;
}

TEST_F(HudTimedDrawingTest, TheFadeInAndTheBlackoutCoverTheScreen) {
  // Over a background of half grey (127.5) at the top-left corner, where nothing else is drawn.
  struct Case {
    float fadeInStart, blackout, now;
    float grey;
  };
  const Case cases[] = {
      {0, Hud::kFarFuture, 0.25f, 31.9f},    // fading in from black: alpha 0.75 a quarter second in
      {4.5f, Hud::kFarFuture, 4.6f, 12.8f},  // alpha 0.9
      {0, Hud::kFarFuture, 1, 127.5f},       // the fade-in is over
      {0, 5, 4.85f, 127.5f},                 // the ship is lost at 5: nothing before 4.9,
      {0, 5, 4.95f, 191.3f},                 // then a white flash, half opaque at 4.95,
      {0, 5, 5, 255},                        // wholly white at 5
      {0, 5, 5.5f, 0},                       // and black from then on
  };
  for (const Case& c : cases) {
    hud.state.fadeInStart = c.fadeInStart;
    hud.setBlackoutTime(c.blackout);
    Picture picture = hudAt(c.now, {0.5f, 0.5f, 0.5f});
    const uint8_t* corner = picture.at(20, 20);
    EXPECT_NEAR(corner[0], c.grey, 1.5f) << "at " << c.now;
    EXPECT_EQ(corner[0], corner[2]) << "at " << c.now;
  }
}

TEST_F(HudTimedDrawingTest, TheEnginesWarningFadesInAndTheExplosionWarningHidesIt) {
  const Box band{0, 40, kWidth, 140};  // the large font's line at y 90
  EXPECT_EQ(brightestRed(hudAt(9), band), 0);
  hud.warnEnginesPowering(cruiser, 20);
  EXPECT_EQ(brightestRed(hudAt(10), band), 0) << "it starts invisible, from its first drawing";
  const float quarter = static_cast<float>(brightestRed(hudAt(10.35f), band));
  const float half = static_cast<float>(brightestRed(hudAt(10.6f), band));
  Picture engines = hudAt(12);
  const float full = static_cast<float>(brightestRed(engines, band));
  ASSERT_GT(full, 150) << "the warning red at full strength";
  EXPECT_NEAR(quarter / full, 0.25f, 0.02f);
  EXPECT_NEAR(half / full, 0.5f, 0.02f);

  hud.warnExplosionImminent(cruiser, 30);
  Picture both = hudAt(12.5f);
  Picture explosionAlone = hudAt(25);
  EXPECT_EQ(brightestRed(both, band), full) << "the explosion warning shows at once";
  EXPECT_EQ(litMask(both, band), litMask(explosionAlone, band)) << "only the explosion warning shows";
  EXPECT_NE(litMask(both, band), litMask(engines, band));
  EXPECT_EQ(brightestRed(hudAt(31), band), 0);

  // Once it was gone, a new engines warning fades in afresh.
  hud.warnEnginesPowering(cruiser, 40);
  EXPECT_EQ(brightestRed(hudAt(32), band), 0);
  EXPECT_NEAR(brightestRed(hudAt(32.6f), band) / full, 0.5f, 0.02f);
}

TEST_F(HudTimedDrawingTest, TheBoostIndicatorFadesAndACutShortFadeTurnsBackFromWhereItStood) {
  ASSERT_TRUE(player->canSpeedBoost());
  // The indicator's brightest blue, 110 at full strength; the grey frame lines across its quad are not counted.
  const auto indicator = [&](float now) {
    Picture picture = hudAt(now);
    return brightest(picture, {863, 540, 896, 568}, 2, [](const uint8_t* p) { return p[2] > p[1]; });
  };
  struct Case {
    const char* what;
    bool shown;
    float changeTime;
    std::vector<std::pair<float, float>> blues;  // (now, blue)
  };
  const Case cases[] = {
      {"fading in since 0.9", true, 0.9f, {{1, 55}, {1.05f, 82.5f}, {1.2f, 110}}},
      {"fading out since 0.9, turned back at 1", false, 0.9f, {{1, 55}, {1.05f, 82.5f}, {1.1f, 110}}},
      {"faded out by 0.7, turned back at 1", false, 0.5f, {{1, 0}, {1.1f, 55}, {1.2f, 110}}},
  };
  for (const Case& c : cases) {
    hud.state.boostReady = c.shown;
    hud.state.boostChangeTime = c.changeTime;
    for (const auto& [now, blue] : c.blues) EXPECT_NEAR(indicator(now), blue, 2) << c.what << " at " << now;
  }
}

TEST_F(HudTimedDrawingTest, TheCrosshairRingsMoveApartAndBrightenOverAnObjectAndTurnBackMidWay) {
  // The rings on the row through the centre, right of it, drawn smoothed: each ring's middle is the centroid of
  // its pixels and its strength their sum, the line's 1.5 width times 255 x 0.3 x its grey.
  struct Rings {
    float inner, outer, strength;
  };
  const auto rings = [&](float now) {
    Picture picture = hudAt(now);
    struct Run {
      float sum = 0, moment = 0;
      int last = 0;
    };
    std::vector<Run> runs;
    for (int x = 512; x < 545; ++x) {
      const float value = test::pixelAt(picture, x, 384)[0];
      if (value == 0) continue;
      if (runs.empty() || runs.back().last != x - 1) runs.emplace_back();
      runs.back().sum += value;
      runs.back().moment += value * (static_cast<float>(x) + 0.5f - 512);
      runs.back().last = x;
    }
    EXPECT_EQ(runs.size(), 2u) << "at " << now;
    if (runs.size() != 2) return Rings{};
    return Rings{runs[0].moment / runs[0].sum, runs[1].moment / runs[1].sum, runs[0].sum};
  };
  // The player's fighter armed as in a battle, so that its crosshair reaches out along the line of fire.
  armPlayer();
  ASSERT_GT(Hud::crosshairLength(*player), 40);
  // Nothing in the line of fire but what a case puts there: the cruiser moves off to the side.
  cruiser->setPosition({400, 0, -600});
  world.collisionTree.update();
  struct Case {
    const char* what;
    bool objectAhead;
    bool shown;
    float changeTime;
    std::vector<std::pair<float, Rings>> rings;
  };
  // k = 0, 1/3, 1/2 and 1 of the way apart: radii 23 (1 - k) + 21 k and 27 (1 - k) + 29 k, grey 0.32 (1 - k) + 0.7 k.
  const Rings apart0{23, 27, 36.7f}, apart3{22.33f, 27.67f, 51.3f}, apart5{22, 28, 58.5f}, apart10{21, 29, 80.3f};
  const Case cases[] = {
      {"an object comes into the line of fire", true, false, 0, {{1, apart0}, {1.1f, apart3}, {1.3f, apart10}}},
      {"the object leaves after a full transition", false, true, 0, {{1, apart10}, {1.15f, apart5}, {1.3f, apart0}}},
      {"the object leaves a third of the way", false, true, 0.9f, {{1, apart3}, {1.1f, apart0}}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Ship> ahead;
    if (c.objectAhead) ahead = std::make_unique<Ship>(world, *shipType(kFighterType), Vector3(0, 0, -40));
    world.collisionTree.update();
    hud.state.aimOnObject = c.shown;
    hud.state.aimChangeTime = c.changeTime;
    for (const auto& [now, expected] : c.rings) {
      const Rings seen = rings(now);
      EXPECT_NEAR(seen.inner, expected.inner, 0.25f) << c.what << " at " << now;
      EXPECT_NEAR(seen.outer, expected.outer, 0.25f) << c.what << " at " << now;
      EXPECT_NEAR(seen.strength, expected.strength, 4) << c.what << " at " << now;
    }
  }
}

TEST_F(HudTimedDrawingTest, TheLeadRingSitsWhereTheGunsBulletsMeetAFighterAndFollowsItSmoothly) {
  // The lead is taken for the first gun's bullets.
  armPlayer();
  ASSERT_FALSE(player->weapons().empty());
  const auto* gun = dynamic_cast<const Weapon*>(player->weapons().front().get());
  ASSERT_NE(gun, nullptr);
  ASSERT_NE(&gun->getSpec(), findWeaponSpec("FighterBeam"));
  const float bulletSpeed = gun->getSpec().BulletSpeed;
  // An enemy fighter crossing ahead, locked.
  Ship* fighter = new Ship(world, *shipType(kFighterType), {-20, 10, -150});
  fighter->setTeam(&enemies);
  const Vector3 crossing(15, 0, 0);
  fighter->setVelocity(crossing);
  world.collisionTree.update();
  hud.state.target.reset(fighter);
  hud.state.targetLocked = true;
  // Where bullets fired now meet the fighter drawn at that render time (the simulation time stays 0).
  const auto meeting = [&](float now) {
    return player->position() +
           interceptPoint(fighter->position() + crossing * now - player->position(), crossing, bulletSpeed);
  };

  Picture first = hudAt(1);
  const Vector3 exact = hud.state.leadPoint;
  const Vector3 ahead = exact - (fighter->position() + crossing);
  const float flight = length(ahead) / length(crossing);
  EXPECT_GT(dot(ahead, crossing), 0) << "ahead of the fighter, along its way";
  EXPECT_NEAR(length(cross(ahead, crossing)), 0, 1e-2f * length(ahead) * length(crossing));
  EXPECT_NEAR(length(exact - player->position()), bulletSpeed * flight, 0.01f * bulletSpeed * flight)
      << "a bullet gets there as the fighter does";
  const Vector2 ring = glProjection(exact);
  const int x = static_cast<int>(ring.x), y = static_cast<int>(ring.y);
  const auto litNear = [&](int px, int py) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (test::covered(first, px + dx, py + dy)) return true;
    return false;
  };
  for (const auto& [px, py] : {std::pair{x + 14, y}, {x - 14, y}, {x, y + 14}, {x, y - 14}})
    EXPECT_TRUE(litNear(px, py)) << "the ring of 14 round " << x << ", " << y << " at " << px << ", " << py;
  EXPECT_FALSE(test::covered(first, x, y)) << "the ring is open in its middle";

  // Over a sixtieth of a second the ring moves a fifth of the way to the new lead; after a gap of over half a
  // second, longer than any frame of a flight, it starts again at the lead itself.
  const float next = 1 + 1 / 60.0f;
  hudAt(next);
  EXPECT_LT(length(hud.state.leadPoint - (exact * 0.8f + meeting(next) * 0.2f)), 1e-2f);
  hudAt(next + 0.55f);
  EXPECT_LT(length(hud.state.leadPoint - meeting(next + 0.55f)), 1e-2f);
}

TEST_F(HudTimedDrawingTest, TheLeadRingTrailsAFighterAsFarAtEveryFrameRate) {
  armPlayer();
  // A fighter crossing fast ahead, locked: the ring drawn at each frame rate from the same start over 0.6 s.
  Ship* fighter = new Ship(world, *shipType(kFighterType), {-20, 10, -150});
  fighter->setTeam(&enemies);
  fighter->setVelocity({40, 0, 0});
  world.collisionTree.update();
  hud.state.target.reset(fighter);
  hud.state.targetLocked = true;
  const auto ringAfter = [&](int framesPerSecond) {
    hud.state.leadUpdateTime = -FLT_MAX;  // as a new target leaves it
    const int frames = framesPerSecond * 6 / 10;
    for (int frame = 0; frame <= frames; ++frame) hudAt(1 + static_cast<float>(frame) / framesPerSecond);
    return hud.state.leadPoint;
  };
  const Vector3 at60 = ringAfter(60);
  for (const int framesPerSecond : {30, 25, 20, 15, 10}) {
    EXPECT_LT(length(ringAfter(framesPerSecond) - at60), 0.05f) << framesPerSecond << " frames a second";
  }
}

TEST_F(HudTimedDrawingTest, TheHealthColumnTurnsWarningRedBelowThirtyPerCent) {
  // At (896, 700) the middle section's alpha is 0.6 - 0.005594406 x 60.5 = 0.2615 on a strip texel of 1: the
  // health colour (124, 5, 7) gives red 32.4, green 1.3; the warning colour (0.7, 0, 0) opaque red 178.5.
  struct Case {
    float share;
    float red, green;
  };
  for (const Case c : {Case{1, 32.4f, 1.3f}, Case{0.5f, 32.4f, 1.3f}, Case{0.3f, 32.4f, 1.3f}, Case{0.29f, 178.5f, 0},
                       Case{0.1f, 178.5f, 0}}) {
    const float share = damagePlayerTo(c.share);
    if (c.share == 0.3f) {
      ASSERT_EQ(share, 0.3f) << "exactly the threshold";
    }
    ASSERT_NEAR(share, c.share, 1e-4f);
    Picture picture = hudAt(1);
    const uint8_t* column = picture.at(896, 700);
    EXPECT_NEAR(column[0], c.red, 1.5f) << c.share;
    EXPECT_NEAR(column[1], c.green, 1) << c.share;
  }
}

TEST_F(HudTimedDrawingTest, TheHealthColumnFillsUpToItsShareAndEmptyShowsNothing) {
  // The fill's top at cy - (2h - 1) x 71.5, its foot at cy + 71.5 = 711.5, read in the column's middle between
  // the inner gauge circle's crossings at rows 565 and 715. Empty, the foot collapses onto itself.
  const Box column{886, 567, 906, 714};
  struct Case {
    float share;
    int top, bottom;  // the lit rows; -1 for none
  };
  for (const Case c : {Case{1, 568, 711}, Case{0.5f, 640, 711}, Case{0.1f, 697, 711}, Case{0, -1, -1}}) {
    damagePlayerTo(c.share);
    ASSERT_EQ(player->health() / player->maxHealth(), c.share);
    Picture picture = hudAt(1);
    ASSERT_TRUE(test::covered(picture, 896, 716)) << c.share << ": the gauge is drawn";
    const std::pair<int, int> rows = litRows(picture, column);
    EXPECT_NEAR(rows.first, c.top, 1) << c.share;
    EXPECT_NEAR(rows.second, c.bottom, 1) << c.share;
  }
}

TEST_F(HudTimedDrawingTest, ANarrowTargetBoxIsClosedAndAWideOneHasCornerTicks) {
  // Each pair of edges on its own: full edges across a side under 32, ticks of 16 in from the corners from 32.
  // The cruiser lies across the view, long and flat, or stands on its tail with its side to the camera.
  hud.state.targetLocked = true;
  const float size = cruiser->radius();
  const Matrix3 across = cruiser->orientation();
  const Matrix3 standing = Matrix3::fromForwardUp({0, 1, 0}, {1, 0, 0});
  struct Case {
    float distance;  // in cruiser radii, straight ahead
    const Matrix3& orientation;
    bool narrow, low;
  };
  for (const Case& c : {Case{4, across, false, false}, Case{45, across, false, true}, Case{60, across, true, true},
                        Case{120, across, true, true}, Case{45, standing, true, false}}) {
    cruiser->setPosition({0, 0, -c.distance * size});
    cruiser->setOrientation(c.orientation);
    Picture picture = hudAt(1);
    int x0 = kWidth, x1 = -1, y0 = kHeight, y1 = -1;
    for (int y = 0; y < 560; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const uint8_t* p = test::pixelAt(picture, x, y);
        if (p[0] > 100 && p[1] < 40 && p[2] < 40)
          x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
    }
    ASSERT_GE(x1, 0) << c.distance << ": no box drawn";
    EXPECT_EQ(x1 - x0 < 32, c.narrow) << c.distance << ": the box is " << x1 - x0 << " wide";
    EXPECT_EQ(y1 - y0 < 32, c.low) << c.distance << ": the box is " << y1 - y0 << " high";
    const int midX = (x0 + x1) / 2, midY = (y0 + y1) / 2;
    for (const int y : {y0, y1})
      EXPECT_EQ(test::covered(picture, midX, y), c.narrow) << c.distance << ": a horizontal edge";
    for (const int x : {x0, x1}) EXPECT_EQ(test::covered(picture, x, midY), c.low) << c.distance << ": a vertical edge";
    for (const auto& [x, y] : {std::pair{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}})
      EXPECT_TRUE(test::covered(picture, x, y)) << c.distance << ": a corner at " << x << ", " << y;
  }
}

TEST_F(HudTimedDrawingTest, MinesNearAndInSightAreMarkedTheNearestTwice) {
  const Vector3 eye = world.camera.position();
  Ship* blocker = new Ship(world, *shipType(kFighterType), eye + Vector3(-30, 10, -40));
  const auto mineOrange = [&](const Picture& picture, Vector2 at) {
    const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const uint8_t* p = test::pixelAt(picture, x + dx, y + dy);
        if (p[0] > 200 && p[1] > 80 && p[1] < 120 && p[2] < 20) return true;
      }
    }
    return false;
  };
  struct Case {
    const char* what;
    Vector3 offset;  // from the eye
    bool inner, outer;
    bool kept;
  };
  for (const Case& c :
       {Case{"within 60", {-20, -10, -40}, true, true, true}, Case{"within 200", {-20, -10, -120}, true, false, true},
        Case{"beyond 200", {-20, -10, -210}, false, false, false},
        Case{"behind another ship", {-60, 20, -80}, false, false, false}}) {
    Ship* mine = new Ship(world, *shipType(kFighterType), eye + c.offset);
    world.collisionTree.update();
    hud.addNearbyMine(mine);
    const Vector2 centre = glProjection(mine->position());
    Picture picture = hudAt(1);
    EXPECT_EQ(mineOrange(picture, centre + Vector2(16, 0)), c.inner) << c.what;
    EXPECT_EQ(mineOrange(picture, centre - Vector2(0, 16)), c.inner) << c.what;
    EXPECT_EQ(mineOrange(picture, centre + Vector2(20, 0)), c.outer) << c.what;
    EXPECT_EQ(mineOrange(picture, centre - Vector2(0, 20)), c.outer) << c.what;
    EXPECT_FALSE(mineOrange(picture, centre)) << c.what;
    EXPECT_EQ(hud.state.nearbyMines.count(mine), c.kept ? 1u : 0u) << c.what;
    hud.removeNearbyMine(mine);
    delete mine;
  }
  delete blocker;
}

TEST_F(HudTimedDrawingTest, ARadarMarkerBlinksInTheFirstHalfOfEachThreeTenthsAndExpires) {
  // Straight up at 60 degrees off the nose: a sixth of a turn, 33.3 above the disc's centre (128, 640).
  Ship* marked = new Ship(world, *shipType(kFighterType), {0, 86.6f, -50});
  world.collisionTree.update();
  hud.warnEnginesPowering(marked, 1);  // at simulation time 0
  const Box diamond{121, 600, 136, 614};
  const auto marker = [&](float now) {
    Picture picture = hudAt(now);
    EXPECT_FALSE(test::covered(picture, 128, 606)) << "the diamond's middle at " << now;
    return brightest(picture, diamond, 0, [](const uint8_t* p) { return p[1] < 40 && p[2] < 40; }) > 150;
  };
  hud.setLaunchEnd(5);
  EXPECT_FALSE(marker(0.1f)) << "no markers before the launch is over";
  hud.setLaunchEnd(0);
  struct Case {
    float now;
    bool shown;
  };
  for (const Case c : {Case{0.1f, true}, Case{0.2f, false}, Case{0.35f, true}, Case{0.5f, false}, Case{0.95f, true}})
    EXPECT_EQ(marker(c.now), c.shown) << c.now;
  EXPECT_EQ(hud.state.timedMarkers.size(), 1u);
  EXPECT_FALSE(marker(1)) << "expired at its end";
  EXPECT_TRUE(hud.state.timedMarkers.empty());
  delete marked;
}

TEST_F(HudTimedDrawingTest, TheStatusTextsStackInTheirColumns) {
  hudAt(1);  // the font picks its size as it first draws
  const int lh = standardFont.lineHeight();
  ASSERT_GT(lh, 10);
  const Box right{792, 0, 992, 536}, centre{300, 440, 724, 600}, left{32, 0, 300, 530};
  // Nothing in the centre column but the texts: the cruiser moves out of sight and is no target.
  cruiser->setPosition({400, 0, -600});
  world.collisionTree.update();
  Controls controls;
  battle.playerController = std::make_unique<PlayerController>(controls);
  struct Case {
    const char* what;
    void (*show)();
    Box column;
    int top, bottom;  // the rows the text's lines may take, bottom excluded
  };
  const Case cases[] = {
      {"a notice", [] { hud.showNotice("Activated shield"); }, right, 530 - lh, 530},
      {"weapons disabled", [] { battle.playerController->weaponsEnabled = false; }, right, 530 - 2 * lh, 530 - lh},
      {"the carrier blocking the guns", [] { battle.playerController->lastCarrierAim = 1; }, right, 530 - 2 * lh,
       530 - lh},
      {"the return", [] { hud.setReturnTime(0.5f); }, centre, 530 - lh, 530},
      {"mission complete", [] { hud.state.missionComplete = true; }, centre, 530 - 2 * lh, 530 - lh},
      {"the autopilot",
       [] {
         hud.state.autopilotEnd = 5;
         hud.state.countdownSecond = 9999;
       },
       centre, 530, 530 + lh},
      {"the autopilot's countdown",
       [] {
         hud.state.autopilotEnd = 5;
         hud.state.countdownSecond = 2;
       },
       centre, 530, 530 + 2 * lh},
      {"the announcement",
       [] {
         hud.state.announceText = "Ships entering sector:\n\nFirst";
         hud.state.announceUntil = 8;
       },
       left, 490 - 3 * lh, 490},
  };
  for (const Case& c : cases) {
    hud.reset();
    hud.setLaunchEnd(0);
    hud.state.fadeInStart = -10;
    hud.state.targetLocked = false;
    battle.playerController = std::make_unique<PlayerController>(controls);
    const std::pair<int, int> before = litRows(hudAt(1), c.column);
    c.show();
    const std::pair<int, int> rows = litRows(hudAt(1), c.column);
    EXPECT_EQ(before, std::pair(-1, -1)) << c.what << ": the column is empty without it";
    EXPECT_GE(rows.first, c.top) << c.what;
    EXPECT_LT(rows.second, c.bottom) << c.what;
    EXPECT_GT(rows.second - rows.first, (c.bottom - c.top) / 2) << c.what << ": its lines fill their rows";
  }
}

}  // namespace
}  // namespace karvossa
