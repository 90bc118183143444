/*
 * Defines the order within one kind that the cache uses to detect equal requests. The casts rely
 * on ResourceKeyOrder having matched the kinds already.
 */
#include "render/resource_key.h"

#include <tuple>

namespace karvossa {

// std::string compares byte by byte with a proper prefix first, as the keys need.

bool NamedResourceKey::less(const ResourceKey& other) const {
  return name < static_cast<const NamedResourceKey&>(other).name;
}

bool TextureKey::less(const ResourceKey& other) const {
  const auto& o = static_cast<const TextureKey&>(other);
  // Flags decide before format: for one name, flags 0 with format 5 precedes flags 1 with format
  // 2.
  return std::tie(name, flags, format) < std::tie(o.name, o.flags, o.format);
}

bool AlphaTextureKey::less(const ResourceKey& other) const {
  const auto& o = static_cast<const AlphaTextureKey&>(other);
  return std::tie(colourName, alphaName, flags, format) < std::tie(o.colourName, o.alphaName, o.flags, o.format);
}

bool NormalMapKey::less(const ResourceKey& other) const {
  const auto& o = static_cast<const NormalMapKey&>(other);
  // Scales compare exactly, so 1.0 and 1.001 give separate textures.
  return std::tie(name, scale) < std::tie(o.name, o.scale);
}

}  // namespace karvossa
