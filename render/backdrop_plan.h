// What a battle's sky is made of, decided from the race's backdrop choices and the battle seed before any
// picture is read: tint, light colours, star count and the nebula and planet items. Every value comes from
// one generator in a fixed order of draws, so the same recipe and seed always give the same sky.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/random.h"
#include "base/vector.h"

namespace karvossa {

// A race's backdrop choices (the environment keys of races.cfg). Numbers name rows of the built-in nebula
// (1 to 5) and planet (1 to 19) tables; numbers outside them are passed over. Empty lists use the tables.
struct BackdropRecipe {
  std::vector<int32_t> nebulas;
  std::vector<int32_t> planets;
  std::vector<Vector3> colors;
  int32_t starsMin = 6000;
  int32_t starsMax = 11000;
};

struct NebulaInfo {
  int32_t number;
  const char* file;
};

struct PlanetInfo {
  int32_t number;
  const char* file;
  float tintWeight;
  float lightWrap;
  float minSize;
  float maxSize;
};

inline constexpr NebulaInfo nebulaTable[] = {
    {1, "Nebula1.jpg"}, {2, "Nebula2.jpg"}, {3, "Nebula3.jpg"}, {4, "Nebula4.jpg"}, {5, "Nebula5.jpg"}};

inline constexpr PlanetInfo planetTable[] = {
    {1, "Planet1.jpg", 0.1f, 0.4f, 0.3f, 0.4f},    {2, "Planet2.jpg", 0.1f, 0.4f, 0.05f, 0.1f},
    {3, "Planet3.jpg", 0.1f, 0.4f, 0.15f, 0.4f},   {4, "Planet4.jpg", 0.1f, 0.4f, 0.15f, 0.4f},
    {5, "Planet5.jpg", 0.1f, 0.4f, 0.15f, 0.4f},   {6, "Planet6.jpg", 0.1f, 0.4f, 0.15f, 0.4f},
    {7, "Planet7.jpg", 0.1f, 0.4f, 0.15f, 0.4f},   {8, "Planet8.jpg", 0.1f, 0.4f, 0.3f, 0.4f},
    {9, "Planet9.jpg", 0.1f, 0.4f, 0.3f, 0.4f},    {10, "Planet10.jpg", 0.1f, 0.4f, 0.05f, 0.1f},
    {11, "Planet11.jpg", 0.1f, 0.4f, 0.15f, 0.4f}, {12, "Planet12.jpg", 0.1f, 0.4f, 0.15f, 0.4f},
    {13, "Planet13.jpg", 0.1f, 0.4f, 0.15f, 0.4f}, {14, "Planet14.jpg", 0.1f, 0.4f, 0.15f, 0.4f},
    {15, "Planet15.jpg", 0.1f, 0.4f, 0.15f, 0.4f}, {16, "Planet16.jpg", 0.1f, 0.4f, 0.15f, 0.4f},
    {17, "Planet17.jpg", 0.1f, 0.4f, 0.05f, 0.1f}, {18, "Planet18.jpg", 0.1f, 0.4f, 0.15f, 0.4f},
    {19, "Planet19.jpg", 0.1f, 0.4f, 0.15f, 0.4f}};

inline constexpr const char* kEnvironmentFolder = "Images/Environment/";

// Null for a number that names no row.
const NebulaInfo* findNebula(int32_t number);
const PlanetInfo* findPlanet(int32_t number);

// One nebula dome or planet quad, before its picture is read. `planet` is null for a nebula.
struct PlannedBackdropItem {
  std::string file;  // under kEnvironmentFolder
  const PlanetInfo* planet = nullptr;
  Vector3 direction;  // unit, from the viewer
  float roll = 0;
  float size = 0;
  Vector3 tint;
};

struct BackdropPlan {
  Vector3 tint{1, 1, 1};
  Vector3 lightColor{1, 1, 1};
  Vector3 ambientColor{1, 1, 1};
  int32_t starCount = 0;
  // The two nebulas, then up to three planets, largest first.
  std::vector<PlannedBackdropItem> items;
};

// The generator every backdrop draw comes from: the seed scrambled, not advanced.
inline Random backdropRandom(uint32_t seed) { return Random(seed ^ kRandomSeedConstant); }

BackdropPlan planBackdrop(const BackdropRecipe& recipe, uint32_t seed);

// The recipe's qualifying planet (minSize at most `limit`), or the built-in table's when none of its entries
// qualifies; null when nothing qualifies (then no draw is made).
const PlanetInfo* pickPlanet(const BackdropRecipe& recipe, Random& random, float limit);

}  // namespace karvossa
