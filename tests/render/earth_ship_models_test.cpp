/*
 * Loads ship, support and asteroid models from the game's data and checks that their mesh levels
 * are watertight, face outward and keep within size limits. Two geometric helpers carry most of
 * this: one pairs up triangle edges and sums a signed volume, the other casts a ray to tell solid
 * hull from free space. Both take the outward direction from the stored face normals. The fixture
 * adds the data folder as a search root before a test runs, and a test ends at the first model
 * that fails to load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <tuple>

#include "core/resource_file.h"
#include "core/resource_locator.h"
#include "render/model.h"
#include "tests/render/data_root_fixture.h"
#include "tools/datakit/content/asteroid_rocks.h"
#include "tools/datakit/content/earth_ships.h"
#include "tools/datakit/content/ship_type_models.h"

namespace karvossa {
namespace {

// Reads the data set that the build generated, as the game does.
class EarthShipModelsTest : public testing::DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    // The macro has to expand to a string literal, because it is joined to the folder name at
    // compile time.
    addSearchRoot(KARVOSSA_GAME_DIR "/Data");
  }
};

using Key = std::tuple<float, float, float>;
// Corners meet only where their coordinates compare exactly equal, so a gap of one rounding step
// counts as an open edge. Corners that differ only in normal or texture coordinates still meet.
Key key(Vector3 p) { return {p.x, p.y, p.z}; }

// The number of closed outward shells around the point: signed crossings of a ray towards +x (slightly
// tilted so that it misses edges), +1 leaving a shell, -1 entering one.
int shellsAround(const ModelMesh& level, Vector3 point) {
  const Vector3 direction = Vector3(1, 0.0123f, 0.0071f).normalized();
  int shells = 0;
  for (uint32_t t = 0; t < level.triangleCount; ++t) {
    const Vector3* p = &level.positions[3 * t];
    const Vector3 e1 = p[1] - p[0];
    const Vector3 e2 = p[2] - p[0];
    // Solves for the hit with determinants: u and v are the weights of p[1] and p[2], and distance
    // runs along the unit direction.
    const Vector3 h = cross(direction, e2);
    const float a = dot(e1, h);
    // Near zero the ray runs parallel to the triangle or the triangle has almost no area, and
    // dividing by it would give meaningless weights.
    if (std::fabs(a) < 1e-9f) continue;
    const Vector3 s = point - p[0];
    const float u = dot(s, h) / a;
    const Vector3 q = cross(s, e1);
    const float v = dot(direction, q) / a;
    const float distance = dot(e2, q) / a;
    // Hits outside the triangle or behind the point do not count, so this is a ray and not a full
    // line.
    if (u < 0 || v < 0 || u + v > 1 || distance <= 0) continue;
    // From outside a shell, entering and leaving cancel to 0; from inside it, one exit is left
    // over and gives 1. Inside two overlapping shells the sum is 2, which is why solid hull is
    // tested as "at least 1".
    shells += dot(direction, level.faceNormals[t]) > 0 ? 1 : -1;
  }
  return shells;
}

// Every edge is met as often in one direction as in the other (closed, consistently wound), and the
// face normals enclose a positive volume (clockwise seen from outside).
void expectClosedAndOutward(const ModelMesh& level, const std::string& what) {
  std::map<std::pair<Key, Key>, int> edges;
  double volume = 0;
  for (uint32_t t = 0; t < level.triangleCount; ++t) {
    const Vector3* p = &level.positions[3 * t];
    // Neighbours wound the same way run along their shared edge in opposite directions. Counting,
    // instead of marking, also covers edges where several bodies touch: two uses one way then need
    // two the other way.
    for (int k = 0; k < 3; ++k) ++edges[{key(p[k]), key(p[(k + 1) % 3])}];
    // Signed volume of the tetrahedron between the origin and the triangle. For a unit cube with a
    // corner at the origin, the three faces through that corner add 0 and the six triangles of the
    // other faces add 1/6 each, 1 in total. Inward normals turn the sum negative.
    volume += dot(p[0], level.faceNormals[t]) * length(cross(p[1] - p[0], p[2] - p[0])) / 6;
  }
  for (const auto& [edge, count] : edges) {
    const auto reverse = edges.find({edge.second, edge.first});
    // A fatal assertion leaves only this helper: the volume check is skipped, but the calling test
    // goes on with its next level.
    ASSERT_TRUE(reverse != edges.end() && reverse->second == count) << what;
  }
  EXPECT_GT(volume, 0) << what;
}

// The bounding radius each class of ship keeps: fighters fit the launch bays and the small-ship rules.
struct RadiusRange {
  float minimum, maximum;
};
RadiusRange radiusOfClass(int typeId) {
  switch (typeId) {
    case 0:
    case 8:
      return {30, 100};
    case 6:
    case 9:
    case 11:
      return {6, 14};
    case 7:
    case 10:
      return {12, 30};
    // A type without its own case is held to this range, so a new large ship fails until it is
    // listed above.
    default:
      return {1, 2};
  }
}

TEST_F(EarthShipModelsTest, EveryLevelIsClosedAndFacesOutward) {
  for (const ShipTypeModel& ship : shipTypeModels()) {
    Model model;
    ASSERT_TRUE(model.load(ship.modelFile)) << ship.modelFile << "\n" << logText();
    ASSERT_EQ(model.levels.size(), 3u) << ship.modelFile;
    for (size_t l = 0; l < model.levels.size(); ++l) {
      const ModelMesh& level = model.levels[l];
      expectClosedAndOutward(level, ship.modelFile + std::string(" level ") + std::to_string(l));
      // Both comparisons are strict, so two identical neighbouring levels fail. Squared distances
      // keep the order of the plain ones.
      if (l > 0) {
        EXPECT_LT(level.triangleCount, model.levels[l - 1].triangleCount) << ship.modelFile;
        EXPECT_GT(level.switchDistanceSquared, model.levels[l - 1].switchDistanceSquared) << ship.modelFile;
      }
    }
    const RadiusRange range = radiusOfClass(ship.typeId);
    EXPECT_GT(model.boundingRadius, range.minimum) << ship.modelFile;
    EXPECT_LT(model.boundingRadius, range.maximum) << ship.modelFile;
  }
}

TEST_F(EarthShipModelsTest, SupportModelsAreClosedAndSized) {
  // These bounds are inclusive, unlike those of the ship classes: a lock with a radius of exactly
  // 1 passes.
  const struct {
    const char* name;
    float minimumRadius;
    float maximumRadius;
  } models[] = {
      {"Models/Humans/Pod.model", 0.25f, 0.35f},    {"Models/Humans/LaunchBay.model", 3, 9},
      {"Models/Humans/lock.model", 0.5f, 1},        {"Models/Effects/Wave.model", 0.99f, 1.001f},
      {"Models/Effects/ram-shield.model", 2, 2.1f}, {"Models/Zurozaver/Mine.model", 0.6f, 1},
  };
  for (const auto& m : models) {
    Model model;
    ASSERT_TRUE(model.load(m.name)) << m.name << "\n" << logText();
    for (size_t l = 0; l < model.levels.size(); ++l) expectClosedAndOutward(model.levels[l], m.name);
    EXPECT_GE(model.boundingRadius, m.minimumRadius) << m.name;
    EXPECT_LE(model.boundingRadius, m.maximumRadius) << m.name;
  }
}

TEST_F(EarthShipModelsTest, AsteroidsAreClosedCoarseningRocks) {
  for (const AsteroidModel& asteroid : kAsteroidModels) {
    Model model;
    ASSERT_TRUE(model.load(asteroid.modelFile)) << asteroid.modelFile << "\n" << logText();
    ASSERT_EQ(model.levels.size(), 3u) << asteroid.modelFile;
    for (size_t l = 0; l < model.levels.size(); ++l) {
      expectClosedAndOutward(model.levels[l], asteroid.modelFile);
      if (l > 0) {
        EXPECT_LT(model.levels[l].triangleCount, model.levels[l - 1].triangleCount) << asteroid.modelFile;
      }
    }
    // Lumpy, not round: the surface ranges well in and out, and stays within the field's limit.
    float nearest = model.boundingRadius;
    // Distances are taken from the model's origin. If the closest vertex is 10 away, the farthest
    // reach has to exceed 13.
    for (uint32_t v = 0; v < model.vertexCount(); ++v) nearest = std::min(nearest, length(model.vertices()[v]));
    EXPECT_GT(model.boundingRadius, 1.3f * nearest) << asteroid.modelFile;
    // A nominal radius of 10 allows a bounding radius from 4 to 16.
    EXPECT_NEAR(model.boundingRadius, asteroid.radius, 0.6f * asteroid.radius) << asteroid.modelFile;
    EXPECT_LE(model.boundingRadius, 64) << asteroid.modelFile;
    EXPECT_TRUE(model.materials.front()->hasBumpMap()) << asteroid.modelFile;
  }
}

TEST_F(EarthShipModelsTest, HullMaterialsCarryTheirPictures) {
  for (const ShipTypeModel& ship : shipTypeModels()) {
    Model model;
    ASSERT_TRUE(model.load(ship.modelFile));
    // Has to stay a reference: the group search below recognises the hull material by its address.
    const Material& hull = *model.materials.front();
    EXPECT_TRUE(hull.layers[Material::kBase].texture) << ship.modelFile;
    EXPECT_TRUE(hull.layers[Material::kGlow].texture) << ship.modelFile;
    EXPECT_TRUE(hull.hasBumpMap()) << ship.modelFile;
    const auto& groups = model.levels[0].groups;
    const auto group =
        std::find_if(groups.begin(), groups.end(), [&](const ModelGroup& g) { return g.material == &hull; });
    ASSERT_NE(group, groups.end()) << ship.modelFile;
    EXPECT_EQ(group->tangentBasis.size(), group->vertexCount);
    // One pulsing glow on any material is enough; it need not be on the hull material.
    bool pulsing = false;
    for (const auto& material : model.materials) pulsing |= material->layers[Material::kGlow].type == LayerPulsing;
    EXPECT_TRUE(pulsing) << ship.modelFile;
  }
  // The hull pictures come out of the Images/Ships.box archive.
  EXPECT_FALSE(std::filesystem::exists(KARVOSSA_GAME_DIR "/Data/Images/Ships"));
  for (const char* picture : {"Shark.png", "Shark_height.png", "Shark_glow.png"}) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(readWholeFile(std::string("Images/Ships/") + picture, bytes)) << picture;
    EXPECT_GT(bytes.size(), 100u) << picture;
  }
}

TEST_F(EarthShipModelsTest, CarrierBaysAreOpenRecesses) {
  Model model;
  ASSERT_TRUE(model.load("Models/Humans/Varorove.model"));
  const ModelMesh& level = model.levels[0];
  for (const CarrierLaunchBay& bay : kCarrierLaunchBays) {
    // The squad's slots lie 2.8 and 5.6 units inside the mouth, in free space; the hull is beyond the floor.
    for (float depth : {0.5f, 2.8f, 5.6f}) {
      // The bay's direction points out of the hull, so subtracting it walks inward from the mouth.
      EXPECT_EQ(shellsAround(level, bay.position - bay.direction * depth), 0) << bay.position << " " << depth;
    }
    EXPECT_GE(shellsAround(level, bay.position - bay.direction * 8.5f), 1) << bay.position;
    // Two units above the bay's axis the point must already be in solid hull, which limits how
    // high the opening may be.
    EXPECT_GE(shellsAround(level, bay.position - bay.direction * 2 + Vector3(0, 2, 0)), 1) << bay.position;
  }
}

}  // namespace
}  // namespace karvossa
