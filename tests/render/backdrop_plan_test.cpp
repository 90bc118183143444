/*
 * Checks planBackdrop as a plain calculation, without drawing: which sky a recipe and a seed give,
 * which values it may hold, and what empty, unknown or inverted input does. Most tests sweep many
 * seeds and check bounds on each plan, while one compares two seeds with fixed figures so that a
 * change in the order of random draws shows up. When the recipe names known nebulas, they take
 * items 0 and 1, the main planet item 2, and smaller planets follow. The last two tests call
 * pickPlanet directly with their own Random and a size limit.
 */
#include "render/backdrop_plan.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace karvossa {
namespace {

// As the size limit of pickPlanet this shuts out no row of the table.
constexpr float kAnySize = std::numeric_limits<float>::max();

// Floats are compared exactly, since equal input must repeat the same arithmetic. The size
// assertion leaves only this helper when it fails, which keeps the loop from indexing past the
// shorter list; the calling test goes on.
void expectSamePlan(const BackdropPlan& a, const BackdropPlan& b) {
  EXPECT_EQ(a.tint, b.tint);
  EXPECT_EQ(a.lightColor, b.lightColor);
  EXPECT_EQ(a.ambientColor, b.ambientColor);
  EXPECT_EQ(a.starCount, b.starCount);
  ASSERT_EQ(a.items.size(), b.items.size());
  for (size_t i = 0; i < a.items.size(); ++i) {
    EXPECT_EQ(a.items[i].file, b.items[i].file);
    EXPECT_EQ(a.items[i].direction, b.items[i].direction);
    EXPECT_EQ(a.items[i].roll, b.items[i].roll);
    EXPECT_EQ(a.items[i].size, b.items[i].size);
    EXPECT_EQ(a.items[i].tint, b.items[i].tint);
  }
}

BackdropRecipe duskRecipe() {
  BackdropRecipe recipe;
  recipe.nebulas = {2, 5};
  recipe.planets = {4, 11, 17};
  recipe.colors = {{1, 0.5f, 0.3f}, {0.8f, 0.6f, 0.4f}};
  recipe.starsMin = 3000;
  recipe.starsMax = 5000;
  return recipe;
}

TEST(BackdropPlan, TheSameRecipeAndSeedGiveTheSameSkyAndOtherSeedsOtherSkies) {
  const BackdropRecipe recipe = duskRecipe();
  expectSamePlan(planBackdrop(recipe, 77), planBackdrop(recipe, 77));
  // Two different seeds may still hit the same count by chance, about once in 2000 for this range,
  // so two matches among the twenty neighbouring pairs are tolerated.
  int differentStarCounts = 0;
  for (uint32_t seed = 1; seed <= 20; ++seed)
    differentStarCounts += planBackdrop(recipe, seed).starCount != planBackdrop(recipe, seed + 1).starCount;
  EXPECT_GE(differentStarCounts, 18);
}

// An offer keeps its seed, so the sky a seed gives is part of the save. Worked by hand from the generator and the
// order of draws: main planet, tint, star count, the nebula direction (three draws a try), the two nebulas (row,
// roll, size), then the main planet's one-in-three decision and its direction, roll and size.
TEST(BackdropPlan, ASeedGivesTheSkyTheOrderOfDrawsMakes) {
  struct Case {
    uint32_t seed;
    Vector3 tint;
    int32_t starCount;
    Vector3 nebulaDirection;
    const char* firstNebula;
    float firstNebulaRoll, firstNebulaSize;
    const char* secondNebula;
    const char* mainPlanet;  // null: the decision fell on a multiple of 3
    Vector3 planetDirection;
    float planetRoll, planetSize;
  };
  // Seed 77 runs through the main planet; seed 3 stops after the nebulas and shows that both may
  // come from the same row.
  const Case cases[] = {
      {77,
       {1, 0.5f, 0.3f},
       3433,
       {-0.52274f, -0.16606f, -0.83616f},
       "Nebula5.jpg",
       5.72766f,
       2.39198f,
       "Nebula2.jpg",
       "Planet11.jpg",
       {0.75717f, 0.02471f, 0.65275f},
       6.07981f,
       0.21757f},
      {3,
       {0.8f, 0.6f, 0.4f},
       3906,
       {-0.68785f, -0.16438f, -0.70700f},
       "Nebula5.jpg",
       1.80675f,
       2.28384f,
       "Nebula5.jpg",
       nullptr,
       {},
       0,
       0},
  };
  for (const Case& c : cases) {
    const BackdropPlan plan = planBackdrop(duskRecipe(), c.seed);
    EXPECT_EQ(plan.tint, c.tint) << c.seed;
    EXPECT_EQ(plan.starCount, c.starCount) << c.seed;
    ASSERT_GE(plan.items.size(), 2u) << c.seed;
    const PlannedBackdropItem& nebula = plan.items[0];
    EXPECT_EQ(nebula.file, c.firstNebula) << c.seed;
    // The expected figures carry five decimals, so each can be off by 0.000005 from rounding
    // alone; the tolerances sit above that.
    EXPECT_NEAR(length(nebula.direction - c.nebulaDirection), 0, 1e-4f) << c.seed;
    EXPECT_NEAR(nebula.roll, c.firstNebulaRoll, 1e-4f) << c.seed;
    EXPECT_NEAR(nebula.size, c.firstNebulaSize, 1e-5f) << c.seed;
    EXPECT_EQ(plan.items[1].file, c.secondNebula) << c.seed;
    // The second nebula takes the negated direction of the first and makes no direction draws of
    // its own, so exact equality holds.
    EXPECT_EQ(plan.items[1].direction, -nebula.direction) << c.seed;
    if (c.mainPlanet == nullptr) {
      // Without a main planet there are no smaller ones either: the plan ends at the nebulas.
      EXPECT_EQ(plan.items.size(), 2u) << c.seed;
      continue;
    }
    ASSERT_GE(plan.items.size(), 3u) << c.seed;
    const PlannedBackdropItem& planet = plan.items[2];
    EXPECT_EQ(planet.file, c.mainPlanet) << c.seed;
    EXPECT_NEAR(length(planet.direction - c.planetDirection), 0, 1e-4f) << c.seed;
    EXPECT_NEAR(planet.roll, c.planetRoll, 1e-4f) << c.seed;
    EXPECT_NEAR(planet.size, c.planetSize, 1e-5f) << c.seed;
  }
}

TEST(BackdropPlan, ARecipeDecidesTintNebulasPlanetsAndStarRange) {
  const BackdropRecipe recipe = duskRecipe();
  for (uint32_t seed = 0; seed < 200; ++seed) {
    const BackdropPlan plan = planBackdrop(recipe, seed);
    EXPECT_TRUE(plan.tint == recipe.colors[0] || plan.tint == recipe.colors[1]);
    // Only a trace of the tint reaches the light. For a green of 0.5 the light gets 0.035 + 0.93 =
    // 0.965 and the ambient colour 0.02 + 0.08 = 0.1. The comparison is exact, so a rearranged
    // formula that rounds differently fails here.
    EXPECT_EQ(plan.lightColor, plan.tint * 0.07f + Vector3(0.93f));
    EXPECT_EQ(plan.ambientColor, plan.tint * 0.04f + Vector3(0.08f));
    EXPECT_GE(plan.starCount, 3000);
    EXPECT_LT(plan.starCount, 5000);
    ASSERT_GE(plan.items.size(), 2u);
    // Two nebulas, one main planet and at most two smaller ones.
    ASSERT_LE(plan.items.size(), 5u);
    EXPECT_TRUE(plan.items[0].file == "Nebula2.jpg" || plan.items[0].file == "Nebula5.jpg");
    EXPECT_EQ(plan.items[0].direction, -plan.items[1].direction);
    EXPECT_NEAR(length(plan.items[0].direction), 1, 1e-5f);
    for (size_t i = 2; i < plan.items.size(); ++i) {
      const PlannedBackdropItem& planet = plan.items[i];
      ASSERT_NE(planet.planet, nullptr);
      EXPECT_TRUE(planet.planet->number == 4 || planet.planet->number == 11 || planet.planet->number == 17);
      // Planets stay within 60 degrees of the horizontal plane, which bounds the height of a unit
      // direction by sin 60, about 0.866.
      EXPECT_LE(std::fabs(planet.direction.y), std::sin(3.14159265f / 3) + 1e-5f);
      EXPECT_EQ(planet.tint, plan.tint * 0.1f + Vector3(0.9f));
      if (i > 2) {
        EXPECT_LT(planet.size, plan.items[2].size);
      }
    }
  }
}

TEST(BackdropPlan, AnEmptyRecipeUsesWhiteTheBuiltInTablesAndItsStarRange) {
  const BackdropRecipe recipe;
  int withMainPlanet = 0;
  for (uint32_t seed = 0; seed < 300; ++seed) {
    const BackdropPlan plan = planBackdrop(recipe, seed);
    EXPECT_EQ(plan.tint, Vector3(1, 1, 1));
    EXPECT_EQ(plan.lightColor, Vector3(1, 1, 1));
    EXPECT_GE(plan.starCount, 6000);
    EXPECT_LT(plan.starCount, 11000);
    EXPECT_EQ(plan.items[0].file.substr(0, 6), "Nebula");
    // Both nebulas are present with the built-in table, so a third item means a main planet. Two
    // thirds of 300 seeds make the 200 expected below.
    withMainPlanet += plan.items.size() > 2;
  }
  // A main planet in two skies of three.
  EXPECT_NEAR(withMainPlanet, 200, 30);
}

TEST(BackdropPlan, NumbersOutsideTheTablesArePassedOver) {
  BackdropRecipe unknown;
  unknown.nebulas = {0, 6};
  unknown.planets = {-1, 20};
  for (uint32_t seed = 0; seed < 50; ++seed) {
    const BackdropPlan plan = planBackdrop(unknown, seed);
    // The nebulas make their draws but show nothing; the planets come from the built-in table.
    for (const PlannedBackdropItem& item : plan.items) {
      // Nebula items carry no planet row, so a null here would mean that an unknown nebula was
      // shown. A plan may also be empty, and then there is nothing to check.
      ASSERT_NE(item.planet, nullptr);
      EXPECT_EQ(item.planet, findPlanet(item.planet->number));
    }
  }
}

TEST(BackdropPlan, AnEmptyOrInvertedStarRangeGivesItsMinimumAndKeepsTheDrawOrder) {
  BackdropRecipe reference = duskRecipe();
  // The upper end is exclusive, so 5000 to 5001 can only give 5000, yet it still uses up a draw.
  // An empty or inverted range has to use up that draw too, or every direction, roll and size
  // after it would shift and the plans would differ.
  reference.starsMin = 5000;
  reference.starsMax = 5001;
  for (const std::array<int32_t, 2> range : {std::array<int32_t, 2>{5000, 5000}, {5000, 4000}}) {
    BackdropRecipe recipe = reference;
    recipe.starsMin = range[0];
    recipe.starsMax = range[1];
    expectSamePlan(planBackdrop(recipe, 9), planBackdrop(reference, 9));
  }
}

TEST(BackdropPlan, SmallerPlanetsStayBelowTheCapAndRunDownwardBelowTheirMinimum) {
  BackdropRecipe moons;
  // With a single row in the recipe, the main planet and the smaller ones all come from row 2.
  moons.planets = {2};
  bool sawDownward = false;
  for (uint32_t seed = 0; seed < 4000; ++seed) {
    const BackdropPlan plan = planBackdrop(moons, seed);
    if (plan.items.size() < 4) continue;
    const float mainSize = plan.items[2].size;
    for (size_t i = 3; i < plan.items.size(); ++i) {
      // A main planet of 0.15 gives a cap of 0.09 and sizes from 0.05 to 0.09. One of 0.07 gives a
      // cap of 0.042, below the row's minimum, and the sizes then run from 0.042 to 0.05. The min
      // and max below accept both orders.
      const float cap = std::min(0.1f, 0.6f * mainSize);
      // From the row's minimum 0.05 toward the cap, which lies below it for every main planet under 1/12.
      EXPECT_GE(plan.items[i].size, std::min(0.05f, cap) - 1e-6f);
      EXPECT_LE(plan.items[i].size, std::max(0.05f, cap) + 1e-6f);
      sawDownward |= plan.items[i].size < 0.05f;
    }
  }
  // Proves that the sweep met the inverted case, which the bounds alone would not reveal.
  EXPECT_TRUE(sawDownward);
}

TEST(PickPlanet, AMainPlanetOfSize008LeavesOnlyTheThreeMoonRowsEachEquallyOften) {
  Random random(5);
  // Indexed directly by row number, 1 to 19; slot 0 stays unused.
  std::array<int, 20> picks{};
  constexpr int kPicks = 3000;
  for (int i = 0; i < kPicks; ++i) {
    // The limit is the main planet's own size, not the 0.6 share that caps the final size: 0.6 *
    // 0.08 = 0.048 would already shut out row 2, whose minimum is 0.05.
    const PlanetInfo* row = pickPlanet(BackdropRecipe(), random, 0.08f);
    ASSERT_NE(row, nullptr);
    ++picks[row->number];
  }
  for (int number = 1; number <= 19; ++number) {
    if (number == 2 || number == 10 || number == 17) {
      EXPECT_NEAR(picks[number], kPicks / 3, 150) << number;
    } else {
      EXPECT_EQ(picks[number], 0) << number;
    }
  }
}

TEST(PickPlanet, TheBuiltInTableGivesEveryRowAlikeAndNothingBelowTheSmallestMinimum) {
  Random random(11);
  std::array<int, 20> picks{};
  // 9500 picks over 19 rows make 500 a row. The result is used without a null check because every
  // row qualifies under this limit.
  for (int i = 0; i < 19 * 500; ++i) ++picks[pickPlanet(BackdropRecipe(), random, kAnySize)->number];
  for (int number = 1; number <= 19; ++number) EXPECT_NEAR(picks[number], 500, 110) << number;
  const uint32_t before = random.state();
  EXPECT_EQ(pickPlanet(BackdropRecipe(), random, 0.04f), nullptr);
  EXPECT_EQ(random.state(), before) << "no qualifying row makes no draw";
}

}  // namespace
}  // namespace karvossa
