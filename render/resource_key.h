// Keys of the resource cache. Keys order by kind first; two keys of one kind are ordered by less(), which
// each concrete key defines over its own fields.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <string>

namespace karvossa {

enum class ResourceKind : int32_t { Image = 1, Texture = 2, AlphaTexture = 3, NormalMap = 4, Model = 8, Sound = 9 };

class ResourceKey {
 public:
  explicit ResourceKey(ResourceKind kind_) : kind(kind_) {}
  virtual ~ResourceKey() = default;
  // Orders this key before another key of the same kind.
  virtual bool less(const ResourceKey& other) const = 0;

  const ResourceKind kind;
};

// Strict weak order over keys of any kind, for the cache's maps.
struct ResourceKeyOrder {
  bool operator()(const ResourceKey* a, const ResourceKey* b) const {
    if (a->kind != b->kind) return a->kind < b->kind;
    return a->less(*b);
  }
};

// Images, models and sounds: the file name.
class NamedResourceKey : public ResourceKey {
 public:
  NamedResourceKey(ResourceKind kind_, std::string name_) : ResourceKey(kind_), name(std::move(name_)) {}
  bool less(const ResourceKey& other) const override;

  const std::string name;
};

class TextureKey : public ResourceKey {
 public:
  TextureKey(std::string name_, GLint format_, uint32_t flags_)
      : ResourceKey(ResourceKind::Texture), name(std::move(name_)), format(format_), flags(flags_) {}
  bool less(const ResourceKey& other) const override;

  const std::string name;
  const GLint format;
  const uint32_t flags;
};

class AlphaTextureKey : public ResourceKey {
 public:
  AlphaTextureKey(std::string colourName_, std::string alphaName_, GLint format_, uint32_t flags_)
      : ResourceKey(ResourceKind::AlphaTexture),
        colourName(std::move(colourName_)),
        alphaName(std::move(alphaName_)),
        format(format_),
        flags(flags_) {}
  bool less(const ResourceKey& other) const override;

  const std::string colourName;
  const std::string alphaName;
  const GLint format;
  const uint32_t flags;
};

class NormalMapKey : public ResourceKey {
 public:
  NormalMapKey(std::string name_, float scale_)
      : ResourceKey(ResourceKind::NormalMap), name(std::move(name_)), scale(scale_) {}
  bool less(const ResourceKey& other) const override;

  const std::string name;
  const float scale;
};

}  // namespace karvossa
