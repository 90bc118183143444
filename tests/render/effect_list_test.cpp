/*
 * Checks the float radix sort and the bookkeeping of EffectList without a window. Sort results are
 * compared with a reference order built by std::sort, including the exact order of equal keys. The
 * EffectList tests cover the view cone, depth along the view direction and the linked batch lists,
 * all of which start afresh with each new view.
 */
#include "render/effect_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numeric>
#include <vector>

#include "base/random.h"
#include "render/float_radix_sort.h"

namespace karvossa {
namespace {

// The order the sort promises: ascending float order, negative keys (with -0) before non-negative ones, equal
// non-negative keys in input order, equal negative keys reversed.
std::vector<uint32_t> promisedOrder(const std::vector<float>& keys) {
  std::vector<uint32_t> order(keys.size());
  std::iota(order.begin(), order.end(), 0u);
  const auto sortable = [&keys](uint32_t i) {
    const uint32_t bits = std::bit_cast<uint32_t>(keys[i]);
    // Maps float bits to integers that sort the same way. Negative floats grow in magnitude with
    // their bits, so inverting them reverses their order: -2 becomes 0x3FFFFFFF and -1 becomes
    // 0x407FFFFF. Setting the top bit puts 1 at 0xBF800000, above them. -0 and +0 land side by
    // side at 0x7FFFFFFF and 0x80000000.
    return (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
  };
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    if (sortable(a) != sortable(b)) return sortable(a) < sortable(b);
    // Equal mapped values mean identical bits, so the sign of one key speaks for both. Breaking
    // ties by index leaves no equal elements, so std::sort, which is not stable, still has only
    // one possible result.
    const bool negative = std::signbit(keys[a]);
    return negative ? a > b : a < b;
  });
  return order;
}

struct Keyed {
  float key;
  // Makes the stride 8 bytes instead of 4, so a sorter that ignored the stride would read this
  // value as a key.
  uint32_t payload;
};

std::vector<uint32_t> radixOrder(FloatRadixSort& sorter, const std::vector<float>& keys) {
  std::vector<Keyed> entries;
  for (float key : keys) entries.push_back({key, 0xDEADBEEFu});
  // The count has to be set before sorting, since the sort call receives only the data and the
  // stride.
  sorter.resize(static_cast<uint32_t>(entries.size()));
  sorter.sort(reinterpret_cast<const std::byte*>(entries.data()), sizeof(Keyed));
  // Copies the ranks out, because the next use of the same sorter may overwrite them. Each rank is
  // the input index of the key at that place.
  return {sorter.ranks(), sorter.ranks() + sorter.count()};
}

TEST(FloatRadixSortTest, OrdersMixedKeysAsPromised) {
  Random random(7);
  const auto fewValues = [&random] {
    const float values[] = {-3.5f, -0.0f, 0.0f, 1.0f, 1.0e-30f, -1.0e-30f, 250.0f, -250.0f};
    return values[random.next() % 8];
  };
  const auto anyValue = [&random] { return random.signedUnit() * 1000.0f; };
  const auto negativeOnly = [&random] { return -std::fabs(random.signedUnit()) * 7.0f - 1.0f; };
  // Steps of 2^-23 are the spacing of floats from 1 to 2, so the bits run from 0x3F800000 to
  // 0x3F8000FF and only the lowest byte tells the keys apart.
  const auto sameHighBytes = [&random] { return 1.0f + static_cast<float>(random.next() % 256) / 8388608.0f; };
  struct Case {
    const char* name;
    std::function<float()> draw;
  };
  const Case cases[] = {{"few values", fewValues},
                        {"any value", anyValue},
                        {"negative only", negativeOnly},
                        {"same high bytes", sameHighBytes}};
  // Shared by all cases, so that small and empty inputs also run on a sorter that has just handled
  // 1000 keys.
  FloatRadixSort sorter;
  for (const Case& c : cases) {
    for (int count : {0, 1, 2, 3, 17, 1000}) {
      std::vector<float> keys(count);
      for (float& key : keys) key = c.draw();
      EXPECT_EQ(radixOrder(sorter, keys), promisedOrder(keys)) << c.name << " " << count;
    }
  }
}

TEST(FloatRadixSortTest, EqualKeysKeepOrderWhenNonNegativeAndReverseWhenNegative) {
  FloatRadixSort sorter;
  EXPECT_EQ(radixOrder(sorter, {2, 2, 2}), (std::vector<uint32_t>{0, 1, 2}));
  EXPECT_EQ(radixOrder(sorter, {-2, -2, -2}), (std::vector<uint32_t>{2, 1, 0}));
  // -7 comes first, then the two -1 keys with the later index 4 before 1, then 0.5 and 5.
  EXPECT_EQ(radixOrder(sorter, {5, -1, -7, 0.5f, -1}), (std::vector<uint32_t>{2, 4, 1, 3, 0}));
}

TEST(FloatRadixSortTest, TheRankBufferGrowsToTwiceTheLargestCountAndNeverShrinks) {
  FloatRadixSort sorter;
  radixOrder(sorter, std::vector<float>(10, 1));
  EXPECT_EQ(sorter.capacity(), 20u);
  EXPECT_EQ(radixOrder(sorter, {3, 1, 2}), (std::vector<uint32_t>{1, 2, 0}));
  EXPECT_EQ(sorter.capacity(), 20u);
  std::vector<float> descending(11);
  std::iota(descending.rbegin(), descending.rend(), 0.0f);
  std::vector<uint32_t> expected(11);
  std::iota(expected.rbegin(), expected.rend(), 0u);
  EXPECT_EQ(radixOrder(sorter, descending), expected);
  // Eleven keys would fit into 20 entries, but the capacity follows twice the largest count and so
  // grows to 22.
  EXPECT_EQ(sorter.capacity(), 22u);
}

TEST(EffectListTest, SpheresAreVisibleWhereTheyTouchTheViewCone) {
  EffectList list;
  // Looking down -z from the origin with a cone of 30 degrees on each side.
  list.setView({Vector3(), Matrix3()}, 0.5235988f);
  struct Case {
    Vector3 centre;
    float radius;
    bool visible;
  };
  // At radius 0 the centre itself has to be inside the cone. The point (20, 0, -30) lies 20 * cos
  // 30 - 30 * sin 30 = 2.32 outside the cone's side, so a radius of 3 reaches in.
  const Case cases[] = {
      {{0, 0, -50}, 0, true},        // on the axis
      {{0, 0, 50}, 0, false},        // straight behind
      {{0, 5, 3}, 6, true},          // contains the eye
      {{0, 1, 0.2f}, 1, true},       // behind the eye plane, touching the cone near its apex
      {{0, 0, 3}, 1, false},         // entirely behind the moved-back apex
      {{20, 0, -30}, 0, false},      // 33.7 degrees off the axis
      {{20, 0, -30}, 3, true},       // reaches into the cone
      {{0, 17, -30}, 0, true},       // 29.5 degrees
      {{0, 18, -30}, 0, false},      // 31 degrees
      {{0, 30, 0.5f}, 0.4f, false},  // beside the eye
  };
  for (const Case& c : cases) EXPECT_EQ(list.isSphereVisible(c.centre, c.radius), c.visible) << c.centre;
}

TEST(EffectListTest, ANewViewForgetsTheFrameAndMeasuresDepthAlongTheViewDirection) {
  EffectList list;
  list.setView({Vector3(10, 0, 0), Matrix3::fromEuler({1.5707964f, 0, 0})}, 0.5f);
  // Looking down -x from (10, 0, 0).
  list.addTransparent(nullptr, {10, 0, 7});
  list.addTransparent(nullptr, {3, 0, 0});
  list.addTransparent(nullptr, {15, 4, 0});
  ASSERT_EQ(list.transparent().size(), 3u);
  EXPECT_NEAR(list.transparent()[0].depth, 0, 1e-5f);
  EXPECT_NEAR(list.transparent()[1].depth, 7, 1e-5f);
  EXPECT_NEAR(list.transparent()[2].depth, -5, 1e-5f);
  list.addOpaque(nullptr);
  list.setView({Vector3(), Matrix3()}, 0.5f);
  EXPECT_TRUE(list.opaque().empty());
  EXPECT_TRUE(list.transparent().empty());
}

TEST(EffectListTest, BatchListsAreNewestFirstAndEmptiedByTheNextView) {
  EffectList list;
  list.setView({Vector3(), Matrix3()}, 0.5f);
  BatchedProjectile first, second;
  list.addShell(3, &first);
  list.addShell(3, &second);
  EXPECT_EQ(second.nextInBatch, &first);
  EXPECT_EQ(first.nextInBatch, nullptr);
  list.setView({Vector3(), Matrix3()}, 0.5f);
  BatchedProjectile third;
  // A stale link from an earlier frame: adding has to overwrite it, or the new batch would drag
  // the old projectile along.
  third.nextInBatch = &first;
  list.addShell(3, &third);
  EXPECT_EQ(third.nextInBatch, nullptr);
}

}  // namespace
}  // namespace karvossa
