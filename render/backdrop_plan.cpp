/*
 * Turns a recipe and a seed into a list of sky items without touching any picture. One Random is
 * passed by reference through all helpers, so adding, moving or skipping a draw changes everything
 * decided after it. The main planet is chosen first but placed only after the two nebulas, and its
 * drawn size then bounds the smaller planets.
 */
#include "render/backdrop_plan.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace karvossa {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kPi = 3.14159265359f;
// Scales a 32-bit draw to the range 0 to 1. The largest draws round up to 2^32 as floats, so
// exactly 1 can come out.
constexpr float kTwoToMinus32 = 1.0f / 4294967296.0f;

void addNebula(const BackdropRecipe& recipe, Random& random, Vector3 direction, Vector3 tint, BackdropPlan& plan) {
  const NebulaInfo* row = recipe.nebulas.empty() ? &nebulaTable[random.draw() % std::size(nebulaTable)]
                                                 : findNebula(recipe.nebulas[random.draw() % recipe.nebulas.size()]);
  PlannedBackdropItem item;
  item.direction = direction;
  item.roll = static_cast<float>(random.draw()) * kTwoPi * kTwoToMinus32;
  item.size = 2 + static_cast<float>(random.draw()) * kTwoToMinus32;
  item.tint = tint;
  // An unknown nebula number makes its draws but shows nothing.
  if (row == nullptr) return;
  item.file = row->file;
  plan.items.push_back(item);
}

// The size is drawn from minSize toward the cap; below minSize the formula runs downward.
PlannedBackdropItem planPlanet(const PlanetInfo& row, Random& random, float sizeCap, Vector3 tint) {
  PlannedBackdropItem item;
  item.file = row.file;
  item.planet = &row;
  const float azimuth = static_cast<float>(random.draw()) * kTwoPi * kTwoToMinus32;
  // Read as signed, the draw gives -60 to 60 degrees: 2^30 is half of 2^31 and gives 30. The
  // direction built from both angles has length 1.
  const float elevation = static_cast<float>(static_cast<int32_t>(random.draw())) * (kPi / 3) / 2147483648.0f;
  item.direction = {-std::sin(azimuth) * std::cos(elevation), std::sin(elevation),
                    std::cos(azimuth) * std::cos(elevation)};
  item.roll = static_cast<float>(random.draw()) * kTwoPi * kTwoToMinus32;
  item.size = row.minSize + static_cast<float>(random.draw()) * (sizeCap - row.minSize) * kTwoToMinus32;
  // Mixes the tint with white: at weight 0.1 a component of 0.5 becomes 0.95.
  item.tint = tint * row.tintWeight + Vector3(1 - row.tintWeight);
  return item;
}

}  // namespace

const NebulaInfo* findNebula(int32_t number) {
  for (const NebulaInfo& row : nebulaTable)
    if (row.number == number) return &row;
  return nullptr;
}

const PlanetInfo* findPlanet(int32_t number) {
  for (const PlanetInfo& row : planetTable)
    if (row.number == number) return &row;
  return nullptr;
}

// A number listed twice in the recipe stays twice in the list and is picked twice as often.
const PlanetInfo* pickPlanet(const BackdropRecipe& recipe, Random& random, float limit) {
  std::vector<const PlanetInfo*> qualifying;
  for (int32_t number : recipe.planets) {
    const PlanetInfo* row = findPlanet(number);
    if (row != nullptr && row->minSize <= limit) qualifying.push_back(row);
  }
  if (qualifying.empty()) {
    for (const PlanetInfo& row : planetTable)
      if (row.minSize <= limit) qualifying.push_back(&row);
  }
  if (qualifying.empty()) return nullptr;
  return qualifying[random.draw() % qualifying.size()];
}

BackdropPlan planBackdrop(const BackdropRecipe& recipe, uint32_t seed) {
  Random random = backdropRandom(seed);
  BackdropPlan plan;
  const PlanetInfo* main = pickPlanet(recipe, random, std::numeric_limits<float>::max());
  // Without colours no draw is made and the tint stays white.
  if (!recipe.colors.empty()) plan.tint = recipe.colors[random.draw() % recipe.colors.size()];
  const Vector3 tint = plan.tint;
  plan.lightColor = tint * 0.07f + Vector3(0.93f);
  plan.ambientColor = tint * 0.04f + Vector3(0.08f);
  // The count is drawn in any case; a range that is empty or inverted gives the minimum.
  const uint32_t starDraw = random.draw();
  // Taken in 64 bits so that extreme limits cannot overflow. The maximum itself is never reached:
  // 6000 and 11000 give a range of 5000, and a draw of 12345 gives 6000 + 2345 = 8345.
  const int64_t range = static_cast<int64_t>(recipe.starsMax) - recipe.starsMin;
  plan.starCount = recipe.starsMin + (range > 0 ? static_cast<int32_t>(starDraw % static_cast<uint64_t>(range)) : 0);
  if (plan.starCount < 0) plan.starCount = 0;

  const Vector3 nebulaDirection = randomPointInBall(random).normalized();
  addNebula(recipe, random, nebulaDirection, tint, plan);
  addNebula(recipe, random, -nebulaDirection, tint, plan);

  // A main planet in two skies of three, then up to two smaller ones.
  if (main == nullptr || random.draw() % 3 == 0) return plan;
  plan.items.push_back(planPlanet(*main, random, main->maxSize, tint));
  const float mainSize = plan.items.back().size;
  // Smaller planets qualify by mainSize but are capped by this. With a main size of 0.35 the limit
  // is 0.21, so a planet of minSize 0.3 is drawn between 0.21 and 0.3.
  const float limit = 0.6f * mainSize;
  if (random.draw() % 3 == 0) {
    if (const PlanetInfo* row = pickPlanet(recipe, random, mainSize))
      plan.items.push_back(planPlanet(*row, random, std::min(row->maxSize, limit), tint));
  }
  // Drawn whether or not the second planet appeared, so this one can also come alone.
  if (random.draw() % 3 != 0) return plan;
  if (const PlanetInfo* row = pickPlanet(recipe, random, mainSize))
    plan.items.push_back(planPlanet(*row, random, std::min(row->maxSize, limit), tint));
  return plan;
}

}  // namespace karvossa
