// The collision shapes of the generated ships, whose hulls are unions of overlapping closed parts (fuselage,
// wings, fins, pods): the space two parts share belongs to the ship once, for mass and for the inside test.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "core/resource_locator.h"
#include "render/model.h"
#include "world/mesh_shape.h"

namespace karvossa {
namespace {

// Where a ray along +z through (x, y) crosses the model's level 0, found by trying every triangle.
struct Crossing {
  float z;
  int step;  // +1 entering, -1 leaving
};

std::vector<Crossing> crossingsAlongZ(const ModelMesh& level, float x, float y) {
  std::vector<Crossing> crossings;
  for (uint32_t t = 0; t < level.triangleCount; ++t) {
    const Vector3* p = &level.positions[3 * t];
    const float d0 = (p[1].x - p[0].x) * (y - p[0].y) - (p[1].y - p[0].y) * (x - p[0].x);
    const float d1 = (p[2].x - p[1].x) * (y - p[1].y) - (p[2].y - p[1].y) * (x - p[1].x);
    const float d2 = (p[0].x - p[2].x) * (y - p[2].y) - (p[0].y - p[2].y) * (x - p[2].x);
    if (!((d0 > 0 && d1 > 0 && d2 > 0) || (d0 < 0 && d1 < 0 && d2 < 0))) continue;
    const Vector3 n = level.faceNormals[t];
    if (n.z == 0) continue;
    const float z = p[0].z - (n.x * (x - p[0].x) + n.y * (y - p[0].y)) / n.z;
    crossings.push_back({z, n.z < 0 ? 1 : -1});
  }
  std::sort(crossings.begin(), crossings.end(),
            [](const Crossing& a, const Crossing& b) { return a.z != b.z ? a.z < b.z : a.step > b.step; });
  return crossings;
}

struct Stretch {
  Vector3 middle;
  float length;
  int shells;
};

// The stretches between consecutive crossings of the z rays on a grid over the model's bounds in x and y,
// with the number of shells around each; rays whose crossings do not add up (through an edge) are left out.
std::vector<Stretch> stretchesOf(const ModelMesh& level, int raysAcross, float& cellArea) {
  Vector3 low = level.positions[0], high = low;
  for (const Vector3& p : level.positions) {
    low = Vector3(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
    high = Vector3(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
  }
  const float cell = std::max(high.x - low.x, high.y - low.y) / raysAcross;
  cellArea = cell * cell;
  std::vector<Stretch> stretches;
  for (float y = low.y + cell / 2; y < high.y; y += cell) {
    for (float x = low.x + cell / 2; x < high.x; x += cell) {
      const std::vector<Crossing> crossings = crossingsAlongZ(level, x, y);
      std::vector<Stretch> ray;
      int shells = 0;
      bool addsUp = true;
      for (size_t i = 0; i < crossings.size(); ++i) {
        shells += crossings[i].step;
        addsUp = addsUp && shells >= 0;
        if (i + 1 == crossings.size()) break;
        const float z0 = crossings[i].z, z1 = crossings[i + 1].z;
        ray.push_back({Vector3(x, y, (z0 + z1) / 2), z1 - z0, shells});
      }
      if (addsUp && shells == 0) stretches.insert(stretches.end(), ray.begin(), ray.end());
    }
  }
  return stretches;
}

class GeneratedShipShapeTest : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    resourceLocator.clear();
    addSearchRoot(KARVOSSA_GAME_DIR "/Data");
    ASSERT_TRUE(model_.load(GetParam()));
  }
  void TearDown() override { resourceLocator.clear(); }

  Model model_;
};

TEST_P(GeneratedShipShapeTest, PartsShareTheirSpaceForMassAndInsideTest) {
  const MeshShape shape(model_, 1, 1);
  float cellArea = 0;
  const std::vector<Stretch> stretches = stretchesOf(model_.levels.front(), 160, cellArea);

  double unionVolume = 0;
  int overlapping = 0, wrong = 0;
  for (const Stretch& stretch : stretches) {
    if (stretch.shells > 0) unionVolume += stretch.length * cellArea;
    if (stretch.shells > 1) ++overlapping;
    // Thin stretches lie too close to a face for a point test.
    if (stretch.length < 0.01f * model_.boundingRadius) continue;
    const bool inside = shape.sphereTest(Sphere{stretch.middle - shape.centreOfMass(), 1e-5f});
    if (inside != (stretch.shells > 0)) ++wrong;
  }
  ASSERT_GT(overlapping, 0) << "the ship's parts overlap somewhere";
  EXPECT_EQ(wrong, 0) << "points inside the ship found outside, or the reverse";
  EXPECT_NEAR(shape.volume(), unionVolume, 0.01 * unionVolume);
}

INSTANTIATE_TEST_SUITE_P(GeneratedShips, GeneratedShipShapeTest,
                         ::testing::Values("Models/Humans/Shark.model", "Models/Humans/Varorove.model",
                                           "Models/Humans/AdvDuzevadod.model", "Models/RizoRar/RizoRar2.model",
                                           "Models/Zurozaver/Zurozaver1.model", "Models/Duzevadod/Duzevadod1.model"),
                         [](const auto& info) {
                           std::string name = info.param;
                           name = name.substr(name.rfind('/') + 1);
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace karvossa
