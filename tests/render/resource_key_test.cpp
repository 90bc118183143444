#include "render/resource_key.h"

#include <gtest/gtest.h>

namespace karvossa {
namespace {

bool before(const ResourceKey& a, const ResourceKey& b) { return ResourceKeyOrder()(&a, &b); }

TEST(ResourceKeyTest, KindsOrderFirstThenEachKeysOwnFields) {
  const NamedResourceKey image(ResourceKind::Image, "z.png");
  const TextureKey texture("a.png", 0, 0);
  const NamedResourceKey model(ResourceKind::Model, "a.model");
  EXPECT_TRUE(before(image, texture));
  EXPECT_TRUE(before(texture, model));
  EXPECT_FALSE(before(model, image));

  // Names byte by byte, a proper prefix first.
  EXPECT_TRUE(before(NamedResourceKey(ResourceKind::Sound, "ab"), NamedResourceKey(ResourceKind::Sound, "abc")));
  EXPECT_TRUE(before(NamedResourceKey(ResourceKind::Sound, "B"), NamedResourceKey(ResourceKind::Sound, "a")));

  // Textures: name, then flags, then format.
  EXPECT_TRUE(before(TextureKey("a", 9, 1), TextureKey("a", 0, 2)));
  EXPECT_TRUE(before(TextureKey("a", 1, 2), TextureKey("a", 2, 2)));
  EXPECT_FALSE(before(TextureKey("a", 1, 2), TextureKey("a", 1, 2)));
  // Alpha textures: colour name, alpha name, flags, format.
  EXPECT_TRUE(before(AlphaTextureKey("c", "b", 9, 9), AlphaTextureKey("c", "c", 0, 0)));
  EXPECT_TRUE(before(AlphaTextureKey("c", "c", 9, 1), AlphaTextureKey("c", "c", 0, 2)));
  // Normal maps: name, then scale.
  EXPECT_TRUE(before(NormalMapKey("h", 1), NormalMapKey("h", 2)));
  EXPECT_FALSE(before(NormalMapKey("h", 2), NormalMapKey("h", 2)));
}

}  // namespace
}  // namespace karvossa
