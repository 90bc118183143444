// asteroids.cfg and the choice of a type for a field: blocks opened by "Asteroid", reading that always ends, the
// shapes built at battle entry and the draw by bias among the types a density allows.
#include "world/asteroid_type.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>

#include "core/resource_locator.h"
#include "render/model.h"
#include "render/resource_cache.h"
#include "tests/support/file_fixtures.h"
#include "tests/world/test_asteroid_types.h"
#include "tests/world/test_models.h"
#include "tools/datakit/content/asteroid_rocks.h"
#include "world/ellipsoid_shape.h"

namespace karvossa {
namespace {

// The type list, its bias sum and the resource locator are globals, so they are emptied both
// before and after a test: no case sees what another left behind, whatever the order they run in.
class AsteroidTypeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resourceLocator.clear();
    // Relative model names such as Models/rock.model resolve below this root, where addMemoryFile
    // places the files.
    resourceLocator.addSearchRoot("/mem");
    clearAsteroidTypes();
  }
  void TearDown() override {
    clearAsteroidTypes();
    resourceLocator.clear();
  }

  // Parses alone: shapes, the bias sum and the sorting come later from prepareAsteroidTypes, once
  // the models are loaded.
  void read(const std::string& text) {
    std::istringstream input(text);
    readAsteroidTypes(input);
  }
  // Types of boxes of these half sizes (the box of half size h has the volume 8 h^3) and biases, loaded.
  void addBoxes(const std::vector<std::pair<float, float>>& halvesAndBiases) {
    // The rocks may be given in any order, but asteroidTypes is sorted by volume afterwards, so
    // indexes in the tests count from the smallest box and not from the first pair.
    std::vector<test::BoxRock> rocks;
    for (const auto& [half, bias] : halvesAndBiases) rocks.push_back({half, bias});
    test::loadBoxAsteroidTypes(rocks);
  }
};

// Block names are matched by case and keys are not: "asteroid" opens nothing and its Bias = 9 is
// lost, while "bias" sets 2.5. The unknown key Size is skipped. The empty third block still makes
// a type, which shows the defaults: no model, bias 1 and spin 0.3.
TEST_F(AsteroidTypeTest, ReadsBlocksOpenedByAsteroidAndEqualsAndBrace) {
  read(
      "# rocks\nAsteroid = {\nModelFile = \"Models/a.model\"\nEllipsoidBounds = { 1, 2, 3 }\nbias = 2.5\n"
      "MaxSpin = 0.7\nSize = 4\n}\nasteroid = {\nBias = 9\n}\nAsteroid = {\n}\n");
  ASSERT_EQ(asteroidTypes.size(), 2u);
  const AsteroidType& rock = *asteroidTypes[0];
  EXPECT_TRUE(rock.model);
  EXPECT_EQ(rock.ellipsoidBounds, Vector3(1, 2, 3));
  EXPECT_EQ(rock.bias, 2.5f);
  EXPECT_EQ(rock.maxSpin, 0.7f);
  EXPECT_FALSE(asteroidTypes[1]->model);
  EXPECT_EQ(asteroidTypes[1]->bias, 1);
  EXPECT_EQ(asteroidTypes[1]->maxSpin, 0.3f);
}

// The reader takes one token for the missing equals sign, so Bias = 2 is dropped and the default 1
// stays, while MaxSpin on the next line is read as usual.
TEST_F(AsteroidTypeTest, ABlockWithoutEqualsLosesItsFirstKey) {
  read("Asteroid {\nBias = 2\nMaxSpin = 0.5\n}\n");
  ASSERT_EQ(asteroidTypes.size(), 1u);
  EXPECT_EQ(asteroidTypes[0]->bias, 1);
  EXPECT_EQ(asteroidTypes[0]->maxSpin, 0.5f);
}

TEST_F(AsteroidTypeTest, StrayCharactersAndACutOffBlockEndTheReadingCleanly) {
  // The unclosed quote must not swallow the block after it. The last block lacks its brace, so it
  // is dropped and Bias = 4 never becomes a type.
  read("@ ; stray\n\"open\nAsteroid = {\nBias = 3\n}\nAsteroid = {\nBias = 4\n");
  ASSERT_EQ(asteroidTypes.size(), 1u);
  EXPECT_EQ(asteroidTypes[0]->bias, 3);
}

TEST_F(AsteroidTypeTest, EveryCutOfAFileReadsToItsEnd) {
  const std::string text =
      "Asteroid = {\nModelFile = \"Models/a.model\"\nEllipsoidBounds = C { 1, 2, 3 }\n}\n"
      "Asteroid = {\nBias = 2\n}\n";
  // The bound is inclusive: the last pass reads the whole text, and the two checks after the loop
  // rely on that.
  for (size_t cut = 0; cut <= text.size(); ++cut) {
    clearAsteroidTypes();
    read(text.substr(0, cut));
    EXPECT_LE(asteroidTypes.size(), 2u);
  }
  EXPECT_EQ(asteroidTypes.size(), 2u);
  // Names cut short in earlier passes must not stay in the cache; what remains is the one model
  // the whole text names.
  EXPECT_EQ(ResourceCache::resourceCount(), 1u);
}

// One non-zero bound is enough to make an ellipsoid; all zeros leave the plain mesh. The first
// block names no bias and counts 1, so the sum is 1 + 2 = 3. Both rocks have the same volume and
// are expected to keep their order through the sort.
TEST_F(AsteroidTypeTest, PreparingBuildsShapesSumsBiasesAndSortsByVolume) {
  resourceLocator.addMemoryFile("/mem/Models/rock.model", test::boxModelFile({2, 2, 2}, {}));
  read(
      "Asteroid = {\nModelFile = \"Models/rock.model\"\nEllipsoidBounds = { 10, 0, 0 }\n}\n"
      "Asteroid = {\nModelFile = \"Models/rock.model\"\nEllipsoidBounds = { 0, 0, 0 }\nBias = 2\n}\n");
  // Shapes are built from the model's triangles, so loading must come before preparing. Loading
  // through the first type serves the second too, since both name the same cached model.
  ASSERT_TRUE(asteroidTypes[0]->model->load("Models/rock.model"));
  prepareAsteroidTypes();
  EXPECT_FLOAT_EQ(biasSum, 3);
  EXPECT_EQ(asteroidTypes[0]->shape->kind(), ShapeKind::Ellipsoid);
  EXPECT_NE(dynamic_cast<EllipsoidShape*>(asteroidTypes[0]->shape.get()), nullptr);
  EXPECT_EQ(dynamic_cast<EllipsoidShape*>(asteroidTypes[1]->shape.get()), nullptr);
  // Half size 2 gives the volume 8 * 2^3 = 64, and with no density in the block the mass equals
  // the volume.
  EXPECT_NEAR(asteroidTypes[1]->inverseMass, 1 / 64.0f, 1e-6f);
}

TEST_F(AsteroidTypeTest, TypesAreSortedSmallestFirst) {
  // Each bias equals the half size here, so it tells which box ended up at which index.
  addBoxes({{3, 3}, {1, 1}, {2, 2}});
  ASSERT_EQ(asteroidTypes.size(), 3u);
  EXPECT_EQ(asteroidTypes[0]->bias, 1);
  EXPECT_EQ(asteroidTypes[2]->bias, 3);
}

struct PickCase {
  const char* name;
  int32_t density;
  std::array<int, 3> expectedShare;  // per mille of the draws, smallest type first
};

class PickAsteroidTypeTest : public AsteroidTypeTest, public ::testing::WithParamInterface<PickCase> {};

// Biases 1, 1 and 2 by volume: a dense field draws all three by bias, sparser ones leave out the largest.
TEST_P(PickAsteroidTypeTest, DrawsByBiasAmongTheAllowedTypes) {
  addBoxes({{1, 1}, {2, 1}, {3, 2}});
  Random random(11);
  std::array<int, 3> counts{};
  constexpr int kDraws = 4000;
  for (int i = 0; i < kDraws; ++i) {
    // A copy stepped once stands where the generator should be after the pick. Comparing the next
    // number of both shows that exactly one was drawn; a different count would shift the random
    // sequence for whatever draws afterwards. The comparison itself uses up one more number per
    // round.
    Random expectedNext = random;
    expectedNext.next();
    const AsteroidType* type = pickAsteroidType(random, GetParam().density);
    ASSERT_EQ(random.next(), expectedNext.next()) << "one draw per pick";
    for (size_t t = 0; t < 3; ++t) counts[t] += asteroidTypes[t].get() == type;
  }
  // The tolerance is 30 per mille. With 4000 draws a share of one half strays by about 8 per
  // mille, and the fixed seed makes the outcome repeatable.
  for (size_t t = 0; t < 3; ++t) EXPECT_NEAR(counts[t] * 1000 / kDraws, GetParam().expectedShare[t], 30) << t;
}

// Shares follow from bias over the sum of the allowed biases. Dense: 1/4, 1/4 and 2/4. Medium
// drops the largest: 1/2 and 1/2. Sparse leaves the smallest alone.
INSTANTIATE_TEST_SUITE_P(Table, PickAsteroidTypeTest,
                         ::testing::Values(PickCase{"Dense", 200, {250, 250, 500}},
                                           PickCase{"Medium", 120, {500, 500, 0}},
                                           PickCase{"Sparse", 80, {1000, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AsteroidTypeTest, TheThresholdsOfTheBiasesPickTheirTypes) {
  addBoxes({{1, 1}, {2, 1}, {3, 2}});
  // The threshold is u * 4 / 2^32: (0, 1] the first type, (1, 2] the second, (2, 4] the third.
  for (uint32_t state = 0; state < 200; ++state) {
    // Two generators of the same seed: one gives the number to compute the threshold from, the
    // other hands the same number to the pick.
    Random probe(state);
    const float threshold = static_cast<float>(Random(state).next()) * 4 / 4294967296.0f;
    // The upper ends are inclusive: a draw of 2^30 gives a threshold of exactly 1 and still picks
    // the first type.
    const size_t expected = threshold <= 1 ? 0 : (threshold <= 2 ? 1 : 2);
    EXPECT_EQ(pickAsteroidType(probe, 200), asteroidTypes[expected].get()) << threshold;
  }
}

// An empty list gives null, which callers have to expect. With two types and a density of 50 the
// pick is the box of half size 1, volume 8, although it was added second.
TEST_F(AsteroidTypeTest, WithTooFewTypesTheSmallestAndWithNoneNothing) {
  Random random(3);
  EXPECT_EQ(pickAsteroidType(random, 200), nullptr);
  addBoxes({{2, 1}, {1, 1}});
  EXPECT_EQ(pickAsteroidType(random, 50), asteroidTypes[0].get());
  EXPECT_EQ(asteroidTypes[0]->shape->volume(), 8);
}

// The data set's asteroids.cfg: one type per rock model, read without a word, the larger rocks rarer and
// slower to tumble, and none too large for the field's queries to find.
TEST_F(AsteroidTypeTest, TheShippedFileGivesEveryRockModelATypeThatPlaysWell) {
  addSearchRoot(KARVOSSA_GAME_DIR "/Data");
  // Has to exist before the file is read, so that complaints from reading, loading and preparing
  // are all caught by the check for an empty log.
  const testing::LogCapture log;
  loadAsteroidTypes();
  ASSERT_EQ(asteroidTypes.size(), kAsteroidModels.size());
  // Until prepareAsteroidTypes sorts them, the types stand in file order, which must match
  // kAsteroidModels for this pairing by index.
  for (size_t i = 0; i < kAsteroidModels.size(); ++i)
    ASSERT_TRUE(asteroidTypes[i]->model->load(kAsteroidModels[i].modelFile)) << i;
  prepareAsteroidTypes();
  EXPECT_EQ(log.text(), "");
  // Strict steps between neighbours are enough to order the whole list, and two rocks of equal
  // volume, bias or spin would fail.
  for (size_t i = 1; i < asteroidTypes.size(); ++i) {
    const AsteroidType& smaller = *asteroidTypes[i - 1];
    const AsteroidType& larger = *asteroidTypes[i];
    EXPECT_LT(smaller.shape->volume(), larger.shape->volume()) << i;
    EXPECT_GT(smaller.bias, larger.bias) << i;
    EXPECT_GT(smaller.maxSpin, larger.maxSpin) << i;
  }
  EXPECT_LE(asteroidTypes.back()->shape->getRadius(), 64);
  EXPECT_EQ(asteroidTypes.back()->shape->kind(), ShapeKind::Mesh);
}

}  // namespace
}  // namespace karvossa
