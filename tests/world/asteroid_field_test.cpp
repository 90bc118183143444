// The asteroid field: cells counted in and out by regions and filled alike for one seed, the density over the
// field, and the sphere, segment and view walks measured against plain loops over every asteroid.
#include "world/asteroid_field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "base/random.h"
#include "core/resource_locator.h"
#include "render/effect_list.h"
#include "render/render_parameters.h"
#include "test_bodies.h"
#include "tests/world/test_asteroid_types.h"
#include "world/asteroid_drawing.h"
#include "world/asteroid_type.h"
#include "world/field_asteroid.h"
#include "world/world.h"

namespace karvossa {
namespace {

using Cell = std::array<int, 3>;

Vector3 cellCentre(Cell cell) {
  return (Vector3(static_cast<float>(cell[0]), static_cast<float>(cell[1]), static_cast<float>(cell[2])) +
          Vector3(0.5f)) *
         256;
}

// A region that touches this one coarse cell alone.
Sphere cellRegion(Cell cell) { return {cellCentre(cell), 0}; }

std::vector<FieldAsteroid*> asteroidsIn(AsteroidField& field, const Sphere& sphere) {
  std::vector<FieldAsteroid*> found;
  AsteroidField::SphereQuery query;
  field.beginSphereQuery(query, sphere);
  while (FieldAsteroid* asteroid = field.nextInSphere(query)) found.push_back(asteroid);
  return found;
}

// Position and spin of every asteroid near the sphere, in a fixed order.
std::vector<std::tuple<float, float, float, float>> fingerprint(AsteroidField& field, const Sphere& sphere) {
  std::vector<std::tuple<float, float, float, float>> prints;
  for (const FieldAsteroid* a : asteroidsIn(field, sphere))
    prints.emplace_back(a->position().x, a->position().y, a->position().z, a->spin().x);
  std::sort(prints.begin(), prints.end());
  return prints;
}

bool overlapping(const FieldAsteroid& asteroid, const Sphere& sphere) {
  const float reach = asteroid.radius() + sphere.radius;
  return lengthSquared(asteroid.position() - sphere.centre) <= reach * reach;
}

class AsteroidFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resourceLocator.clear();
    resourceLocator.addSearchRoot("/mem");
    clearAsteroidTypes();
    test::loadBoxAsteroidTypes({{0.5f, 3}, {2, 2}, {6, 1}});
  }
  void TearDown() override {
    clearAsteroidTypes();
    resourceLocator.clear();
  }

  World flight;
  AsteroidField field{flight};
};

TEST_F(AsteroidFieldTest, AFieldFarFromEveryRegionHoldsNothing) {
  field.setCentre({5000, 0, 0});
  field.activateRegion({{0, 0, 0}, 400});
  EXPECT_EQ(field.asteroidCount(), 0);
  EXPECT_FALSE(field.isActive({0, 0, 0}));
}

struct DensityCase {
  const char* name;
  Cell cell;
  int expected;
};

class FieldDensityTest : public AsteroidFieldTest, public ::testing::WithParamInterface<DensityCase> {};

// Radius 700 and 20 a cell: full up to 350 from the centre, then falling to none at 700 (measured at the
// middle of each cell's first fine cell).
TEST_P(FieldDensityTest, ACellGetsItsShareOfTheDensity) {
  clearAsteroidTypes();
  test::loadBoxAsteroidTypes({{0.25f}});
  field.setAsteroidsPerCell(20);
  field.activateRegion(cellRegion(GetParam().cell));
  EXPECT_EQ(field.asteroidCount(), GetParam().expected);
  EXPECT_TRUE(field.isActive(cellCentre(GetParam().cell)));
}

INSTANTIATE_TEST_SUITE_P(Table, FieldDensityTest,
                         ::testing::Values(DensityCase{"Centre", {0, 0, 0}, 20}, DensityCase{"Inner", {-1, 0, -1}, 20},
                                           DensityCase{"Ramp", {1, 1, 0}, 16}, DensityCase{"Edge", {2, 0, 0}, 8},
                                           DensityCase{"Beyond", {2, 2, 0}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AsteroidFieldTest, WithNoAsteroidTypesTheFieldStaysEmpty) {
  clearAsteroidTypes();
  field.activateRegion({{0, 0, 0}, 300});
  EXPECT_EQ(field.asteroidCount(), 0);
  EXPECT_TRUE(field.isActive({0, 0, 0}));
}

TEST_F(AsteroidFieldTest, OneSeedGivesOneFieldWhateverTheOrderOfFilling) {
  field.setSeed(9);
  AsteroidField other(flight);
  other.setSeed(9);
  const Sphere east{{300, 0, 0}, 100}, west{{-300, 100, 0}, 100}, all{{0, 0, 0}, 2000};
  field.activateRegion(east);
  field.activateRegion(west);
  other.activateRegion(west);
  other.activateRegion(east);
  ASSERT_GT(field.asteroidCount(), 1000);
  EXPECT_EQ(fingerprint(field, all), fingerprint(other, all));

  // Emptied and filled again, a cell gets the same asteroids; another seed gives another field.
  other.deactivateRegion(east);
  other.activateRegion(east);
  EXPECT_EQ(fingerprint(field, all), fingerprint(other, all));
  AsteroidField reseeded(flight);
  reseeded.setSeed(10);
  reseeded.activateRegion(east);
  reseeded.activateRegion(west);
  EXPECT_NE(fingerprint(field, all), fingerprint(reseeded, all));
}

TEST_F(AsteroidFieldTest, SharedCellsKeepTheirAsteroidsWhenOneRegionLeaves) {
  const Sphere first{{100, 100, 100}, 200}, second{{300, 100, 100}, 200}, shared{{256 + 128, 128, 128}, 100};
  field.activateRegion(first);
  field.activateRegion(second);
  const std::vector<FieldAsteroid*> before = asteroidsIn(field, shared);
  ASSERT_FALSE(before.empty());
  field.deactivateRegion(first);
  EXPECT_EQ(asteroidsIn(field, shared), before);
  field.moveRegion(second, {{310, 120, 90}, 200});
  EXPECT_EQ(asteroidsIn(field, shared), before) << "a move within the same cells changes nothing";
}

// A body that keeps a field region flies 2000 units through a large field: the cells ahead fill as it comes,
// those behind empty, and only the cells near it and near the camera hold asteroids.
TEST_F(AsteroidFieldTest, CellsFillAroundAMovingShipAndEmptyBehindIt) {
  flight.reset();
  flight.createAsteroidField(4, 30, {}, 3000);
  AsteroidField& flown = *flight.asteroidField;
  const TestSphereShape hull(2);
  auto* ship = new RigidBody(flight, {-1000, 1000, 0}, &hull, true);
  ship->setVelocity({600, 0, 0});
  EXPECT_TRUE(asteroidsIn(flown, {ship->position(), 2}).empty()) << "a new body clears its own space";
  const int atStart = flown.asteroidCount();
  EXPECT_TRUE(flown.isActive({-1000, 1000, 0}));
  EXPECT_FALSE(flown.isActive({-500, 1000, 0}));
  for (int i = 0; i < 100; ++i) {
    flight.step(0);
    const float x = ship->position().x;
    ASSERT_TRUE(flown.isActive({x, 1000, 0}));
    ASSERT_FALSE(flown.isActive({x - 600, 1000, 0})) << "the cells behind empty";
    ASSERT_LE(flown.asteroidCount(), 2 * atStart);
  }
  EXPECT_TRUE(flown.isActive({1000, 1000, 0}));
  EXPECT_FALSE(flown.isActive({-1000, 1000, 0}));
  EXPECT_TRUE(flown.isActive({0, 0, 0})) << "the camera's cells stay";
  flight.endFlight();
}

// Three regions wander through a large field, shifting and rebuilding the window; the counted cells always
// match a plain map of counts, and they hold what a fresh field filled with just those cells holds.
TEST_F(AsteroidFieldTest, CountsFollowRegionsThroughEveryMoveOfTheWindow) {
  field.setRadius(2000);
  field.setAsteroidsPerCell(4);
  const auto cellsOf = [](const Sphere& s) {
    std::vector<Cell> cells;
    const auto low = [](float v) { return static_cast<int>(std::floor(v / 256)); };
    for (int z = low(s.centre.z - s.radius - 64); z <= low(s.centre.z + s.radius + 64); ++z)
      for (int y = low(s.centre.y - s.radius - 64); y <= low(s.centre.y + s.radius + 64); ++y)
        for (int x = low(s.centre.x - s.radius - 64); x <= low(s.centre.x + s.radius + 64); ++x)
          if (std::min({x, y, z}) >= -8 && std::max({x, y, z}) <= 7) cells.push_back({x, y, z});
    return cells;
  };
  std::map<Cell, int> counts;
  Random random(5);
  const auto randomPoint = [&] {
    return Vector3(random.signedUnit(), random.signedUnit(), random.signedUnit()) * 2400;
  };
  std::array<Sphere, 3> regions;
  for (Sphere& region : regions) {
    region = {randomPoint(), 50 + 200 * random.unsignedUnit()};
    field.activateRegion(region);
    for (const Cell& c : cellsOf(region)) ++counts[c];
  }
  for (int move = 0; move < 120; ++move) {
    Sphere& region = regions[random.next() % 3];
    const Sphere moved{move % 10 == 0 ? randomPoint() : region.centre + randomPoint() / 8, region.radius};
    field.moveRegion(region, moved);
    for (const Cell& c : cellsOf(region)) --counts[c];
    for (const Cell& c : cellsOf(moved)) ++counts[c];
    region = moved;
    for (const auto& [cell, count] : counts) ASSERT_EQ(field.isActive(cellCentre(cell)), count > 0) << move;
  }
  AsteroidField fresh(flight);
  fresh.setRadius(2000);
  fresh.setAsteroidsPerCell(4);
  for (const auto& [cell, count] : counts) {
    if (count > 0) fresh.activateRegion(cellRegion(cell));
  }
  EXPECT_EQ(fingerprint(field, {{0, 0, 0}, 5000}), fingerprint(fresh, {{0, 0, 0}, 5000}));
  for (const Sphere& region : regions) field.deactivateRegion(region);
  EXPECT_EQ(field.asteroidCount(), 0);
}

// Every asteroid near the sphere as the queries meet it: position, size and spin, in list order.
std::vector<std::array<float, 5>> listing(AsteroidField& field, const Sphere& sphere) {
  std::vector<std::array<float, 5>> rows;
  for (const FieldAsteroid* a : asteroidsIn(field, sphere))
    rows.push_back({a->position().x, a->position().y, a->position().z, a->radius(), a->spin().x});
  return rows;
}

TEST_F(AsteroidFieldTest, KeptAndForgottenSeedPlansGiveTheSameField) {
  // A wide, sparse field, so a wander plans more cells than the field keeps.
  AsteroidField fresh(flight);
  for (AsteroidField* f : {&field, &fresh}) {
    f->setRadius(2400);
    f->setAsteroidsPerCell(12);
    f->setSeed(4);
  }
  const Sphere target{{40, -300, 120}, 400}, probe{{40, -300, 120}, 1000};
  fresh.activateRegion(target);
  ASSERT_GT(fresh.asteroidCount(), 100);

  // Fill the target's cells first from behind, then from the far side, emptied between, over many cells.
  Sphere wanderer{{-2200, -2200, -2200}, 300};
  field.activateRegion(wanderer);
  for (int step = 0; step < 60; ++step) {
    const Sphere next{wanderer.centre + Vector3(75, 75, 75), 300};
    field.moveRegion(wanderer, next);
    wanderer = next;
  }
  field.deactivateRegion(wanderer);
  field.activateRegion(target);
  EXPECT_EQ(listing(field, probe), listing(fresh, probe));
  field.deactivateRegion(target);
  for (int x = 3; x >= -3; --x) field.activateRegion({target.centre + Vector3(x * 60.0f, 0, 0), 100});
  field.activateRegion(target);
  fresh.deactivateRegion(target);
  fresh.activateRegion(target);
  // Same rocks; the lists differ only where cells filled in another order.
  EXPECT_EQ(fingerprint(field, probe), fingerprint(fresh, probe));

  // A new seed forgets the old plans.
  field.deactivateRegion(target);
  for (int x = 3; x >= -3; --x) field.deactivateRegion({target.centre + Vector3(x * 60.0f, 0, 0), 100});
  ASSERT_EQ(field.asteroidCount(), 0);
  field.setSeed(5);
  field.activateRegion(target);
  AsteroidField reseeded(flight);
  reseeded.setRadius(2400);
  reseeded.setAsteroidsPerCell(12);
  reseeded.setSeed(5);
  reseeded.activateRegion(target);
  EXPECT_EQ(listing(field, probe), listing(reseeded, probe));
}

class DenseFieldTest : public AsteroidFieldTest {
 protected:
  void SetUp() override {
    AsteroidFieldTest::SetUp();
    field.activateRegion(kRegion);
    all = asteroidsIn(field, {{0, 0, 0}, 2000});
    ASSERT_EQ(static_cast<int>(all.size()), field.asteroidCount());
  }

  Vector3 pointNear(Random& random) const {
    return Vector3(random.signedUnit(), random.signedUnit(), random.signedUnit()) * 250;
  }

  static constexpr Sphere kRegion{{0, 0, 0}, 250};
  std::vector<FieldAsteroid*> all;
};

TEST_F(DenseFieldTest, NoTwoAsteroidsOverlapNotEvenAcrossCellFaces) {
  ASSERT_GT(all.size(), 1000u);
  int pairs = 0;
  for (const FieldAsteroid* a : all) {
    for (const FieldAsteroid* b : asteroidsIn(field, {a->position(), a->radius()})) pairs += b != a;
  }
  EXPECT_EQ(pairs, 0);
}

TEST_F(DenseFieldTest, SphereQueriesFindEveryOverlapAndRemoveWhatTheyAreTold) {
  Random random(3);
  for (int i = 0; i < 40; ++i) {
    const Sphere sphere{pointNear(random), 60 * random.unsignedUnit()};
    const std::vector<FieldAsteroid*> found = asteroidsIn(field, sphere);
    const std::set<FieldAsteroid*> unique(found.begin(), found.end());
    int expected = 0;
    for (const FieldAsteroid* a : all) expected += overlapping(*a, sphere);
    EXPECT_EQ(unique.size(), found.size());
    EXPECT_EQ(static_cast<int>(found.size()), expected);
  }
  // Every other asteroid of a walk removed: the walk still meets each once, and the rest stay.
  const Sphere sphere{{20, -30, 10}, 90};
  const std::vector<FieldAsteroid*> before = asteroidsIn(field, sphere);
  ASSERT_GT(before.size(), 4u);
  AsteroidField::SphereQuery query;
  field.beginSphereQuery(query, sphere);
  size_t met = 0;
  while (field.nextInSphere(query)) {
    if (met++ % 2 == 0) field.removeCurrent(query);
  }
  EXPECT_EQ(met, before.size());
  EXPECT_EQ(asteroidsIn(field, sphere).size(), before.size() / 2);
  field.removeInSphere(sphere);
  EXPECT_TRUE(asteroidsIn(field, sphere).empty());
  EXPECT_EQ(field.asteroidCount(), static_cast<int>(all.size() - before.size()));
}

TEST_F(DenseFieldTest, SegmentWalksAgreeWithEveryAsteroidAskedInTurn) {
  Random random(4);
  int hits = 0;
  for (int i = 0; i < 60; ++i) {
    const Segment segment(pointNear(random), pointNear(random));
    const float time = random.unsignedUnit() * 20;
    bool expectedHit = false;
    float nearest = 1e30f;
    Vector3 nearestPoint;
    for (const FieldAsteroid* a : all) {
      Vector3 point;
      if (!a->segmentHit(segment, time, point)) continue;
      expectedHit = true;
      const float distanceSquared = lengthSquared(point - segment.start);
      if (distanceSquared < nearest) {
        nearest = distanceSquared;
        nearestPoint = point;
      }
    }
    hits += expectedHit;
    EXPECT_EQ(field.isSegmentClear(segment, time), !expectedHit) << i;
    Vector3 hitPoint;
    ASSERT_EQ(field.raycast(segment, time, hitPoint), expectedHit) << i;
    if (expectedHit) {
      EXPECT_LT(length(hitPoint - nearestPoint), 1e-3f) << i;
    }
  }
  EXPECT_GT(hits, 10);
}

TEST_F(DenseFieldTest, TheViewWalkMeetsEveryAsteroidInsideThePyramidOnce) {
  Random random(6);
  for (int i = 0; i < 12; ++i) {
    const Vector3 eye = pointNear(random) * 0.5f;
    const Matrix3 orientation = randomOrientation(random);
    const float distance = 200, halfWidth = 140, halfHeight = 105;
    std::map<FieldAsteroid*, int> met;
    field.forEachVisible(
        eye, orientation, halfWidth, halfHeight, distance,
        [](FieldAsteroid& asteroid, void* data) { ++(*static_cast<std::map<FieldAsteroid*, int>*>(data))[&asteroid]; },
        &met);
    int inside = 0;
    for (FieldAsteroid* a : all) {
      const Vector3 local = orientation.transformTransposed(a->position() - eye);
      const float depth = -local.z;
      if (depth <= 0 || depth >= distance || std::fabs(local.x) >= halfWidth * depth / distance ||
          std::fabs(local.y) >= halfHeight * depth / distance)
        continue;
      ++inside;
      EXPECT_EQ(met[a], 1) << i;
    }
    EXPECT_GT(inside, 0);
    for (const auto& [asteroid, times] : met) EXPECT_LE(times, 1);
  }
}

struct FadeCase {
  const char* name;
  float distance;
  int opaque, transparent;
  float alpha;
};

class FieldAsteroidFadeTest : public AsteroidFieldTest, public ::testing::WithParamInterface<FadeCase> {
 protected:
  void SetUp() override {
    AsteroidFieldTest::SetUp();
    saved_ = {viewRange, viewFadeStartSquared, viewRangeSquared, viewFadeBandSquared};
    viewRange = 300;
    viewFadeStartSquared = 250 * 250;
    viewRangeSquared = 300 * 300;
    viewFadeBandSquared = viewRangeSquared - viewFadeStartSquared;
  }
  void TearDown() override {
    std::tie(viewRange, viewFadeStartSquared, viewRangeSquared, viewFadeBandSquared) = saved_;
    AsteroidFieldTest::TearDown();
  }

  std::tuple<float, float, float, float> saved_;
};

// Solid inside the last 50 units of a view range of 300, fading linearly in squared distance over them, then
// not drawn.
TEST_P(FieldAsteroidFadeTest, ARockIsDrawnSolidFadingOrNotByItsDistance) {
  FieldAsteroid rock(*asteroidTypes.front(), {0, 0, -GetParam().distance}, Matrix3(), {});
  EffectList list;
  list.setView(View{}, 0.6f);
  rock.collect(0, list);
  EXPECT_EQ(static_cast<int>(list.opaque().size()), GetParam().opaque);
  EXPECT_EQ(static_cast<int>(list.transparent().size()), GetParam().transparent);
  EXPECT_NEAR(asteroidFade(GetParam().distance * GetParam().distance), GetParam().alpha, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Table, FieldAsteroidFadeTest,
                         ::testing::Values(FadeCase{"Near", 100, 1, 0, 1}, FadeCase{"FadeStart", 250, 0, 1, 1},
                                           FadeCase{"Fading", std::sqrt(250 * 250 + 0.5f * 27500), 0, 1, 0.5f},
                                           FadeCase{"Beyond", 300, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The smallest rock, a box of half size 0.5, turning a quarter of a right angle a second about z: a segment
// just off its face is crossed once a corner has come round, and no longer once a face is back.
TEST_F(AsteroidFieldTest, QueriesMeetTheRockAsItIsTurnedAtTheirTime) {
  const Vector3 centre(10, 20, 30);
  const FieldAsteroid rock(*asteroidTypes.front(), centre, Matrix3(), {0, 0, 3.14159265f / 4});
  const Segment past(centre + Vector3(0.6f, -1, 0), centre + Vector3(0.6f, 1, 0));
  EXPECT_FALSE(rock.segmentTest(past, 0));
  EXPECT_TRUE(rock.segmentTest(past, 1));
  EXPECT_FALSE(rock.segmentTest(past, 2));
  Vector3 hit;
  ASSERT_TRUE(rock.segmentHit(past, 1, hit));
  EXPECT_NEAR(hit.y, centre.y - (0.70711f - 0.6f), 1e-3f);
}

TEST_F(AsteroidFieldTest, ARejoiningAsteroidIsFiledOnlyInAnActiveCell) {
  field.activateRegion(cellRegion({0, 0, 0}));
  const int before = field.asteroidCount();
  const AsteroidType& type = *asteroidTypes.front();
  field.addAsteroid(type, cellCentre({1, 0, 0}), Matrix3(), {});
  EXPECT_EQ(field.asteroidCount(), before);
  const Vector3 inside = cellCentre({0, 0, 0}) + Vector3(0.25f, 0, 0);
  field.addAsteroid(type, inside, Matrix3(), {0, 0.2f, 0});
  ASSERT_EQ(field.asteroidCount(), before + 1);
  const std::vector<FieldAsteroid*> found = asteroidsIn(field, {inside, 0});
  EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const FieldAsteroid* a) { return a->position() == inside; }));
}

// A rock that came to rest at a free spot by a cell face rejoins the field there; the neighbouring cell filled
// after it keeps its own rocks clear of it, though no seed plan holds it.
TEST_F(AsteroidFieldTest, ACellFilledAfterARockRejoinedKeepsClearOfIt) {
  const AsteroidType& large = *asteroidTypes.back();
  const float r = large.shape->getRadius();
  Random random(7);
  int placed = 0, overlapping = 0;
  while (placed < 40) {
    field.activateRegion(cellRegion({0, 0, 0}));
    const Vector3 spot(256 - 0.3f * r, 256 * random.unsignedUnit(), 256 * random.unsignedUnit());
    if (asteroidsIn(field, {spot, r}).empty()) {
      ++placed;
      field.addAsteroid(large, spot, Matrix3(), {});
      field.activateRegion(cellRegion({1, 0, 0}));
      for (const FieldAsteroid* a : asteroidsIn(field, {spot, r})) overlapping += a->position() != spot;
      field.deactivateRegion(cellRegion({1, 0, 0}));
    }
    field.deactivateRegion(cellRegion({0, 0, 0}));
  }
  EXPECT_EQ(overlapping, 0);
}

// Rays from a ship in a field like the second battle's (radius 700, 100 rocks a cell, rocks up to most of a fine
// cell), of every length and heading, against every asteroid asked in turn: from inside, on cell faces, along
// them, from outside the window and across it. A ray whose span on some axis lies beyond the window meets no cell
// there.
struct RayCase {
  const char* name;
  Vector3 start;
  std::vector<float> lengths;
  bool meetsRocks;
};

class FieldRayTest : public AsteroidFieldTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(FieldRayTest, RaycastsFindTheNearestHitOfEveryAsteroid) {
  clearAsteroidTypes();
  test::loadBoxAsteroidTypes({{4, 5}, {12, 3}, {24, 1}, {34, 0.5f}});
  field.setSeed(0x2C5A17u);
  field.setAsteroidsPerCell(100);
  field.setCentre({-180, 95, 240});
  const Vector3 start = GetParam().start;
  // The camera keeps the whole field filled; the ship counts in the cells about it.
  field.activateRegion({field.centre(), field.radius()});
  field.activateRegion({start, 500});
  const std::vector<FieldAsteroid*> all = asteroidsIn(field, {field.centre(), 2 * field.radius()});
  ASSERT_GT(all.size(), 1000u);

  std::vector<Vector3> headings = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  Random random(11);
  while (headings.size() < 150) headings.push_back(randomPointInBall(random).normalized());
  int hits = 0;
  for (float distance : GetParam().lengths) {
    // The sphere walk from the same place clips its cells alike.
    const Sphere around{start, distance};
    EXPECT_EQ(asteroidsIn(field, around).size(),
              static_cast<size_t>(std::count_if(all.begin(), all.end(),
                                                [&](const FieldAsteroid* a) { return overlapping(*a, around); })));
    for (const Vector3& heading : headings) {
      const Segment segment(start, start + heading * distance);
      const Vector3 middle = start + heading * (distance / 2);
      bool expectedHit = false;
      float nearest = 1e30f;
      Vector3 nearestPoint;
      for (const FieldAsteroid* a : all) {
        Vector3 point;
        if (length(a->position() - middle) > distance / 2 + a->radius()) continue;
        if (!a->segmentHit(segment, 3, point)) continue;
        expectedHit = true;
        if (lengthSquared(point - start) < nearest) {
          nearest = lengthSquared(point - start);
          nearestPoint = point;
        }
      }
      hits += expectedHit;
      Vector3 hitPoint;
      ASSERT_EQ(field.raycast(segment, 3, hitPoint), expectedHit) << distance;
      if (expectedHit) {
        EXPECT_LT(length(hitPoint - nearestPoint), 1e-2f) << distance;
      }
      EXPECT_EQ(field.isSegmentClear(segment, 3), !expectedHit);
    }
  }
  EXPECT_EQ(hits > 0, GetParam().meetsRocks);
}

INSTANTIATE_TEST_SUITE_P(Table, FieldRayTest,
                         ::testing::Values(RayCase{"Inside", {-150, 60, 300}, {100, 150, 250, 400}, true},
                                           RayCase{"OnAFace", {-256, 128, 256}, {100, 400}, true},
                                           RayCase{"NearTheRim", {420, -300, 500}, {100, 250, 400}, true},
                                           RayCase{"JustOutside", {-1300, 95, 240}, {400, 1200, 3000}, true},
                                           RayCase{"BeyondTheWindow", {-180, 95, 2100}, {100, 250, 400}, false},
                                           RayCase{"BelowTheWindow", {-180, -2500, 240}, {100, 400}, false},
                                           RayCase{"IntoTheFieldFromAfar", {2600, 95, 240}, {3000, 5000}, true},
                                           RayCase{"ZeroLength", {-150, 60, 300}, {0}, false},
                                           RayCase{"VeryLong", {-150, 60, 300}, {1e5f, 1e7f}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace karvossa
