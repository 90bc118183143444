// One-pointer holders of cached resources. A handle holds one payload pointer obtained from the cache (or
// null) and gives its reference back on release() or destruction; it can be moved but not copied.
#pragma once

#include <utility>

#include "render/resource_cache.h"

namespace karvossa {

template <typename T, void (*Release)(T*)>
class ResourceHandle {
 public:
  ResourceHandle() = default;
  explicit ResourceHandle(T* held) : pointer(held) {}
  ~ResourceHandle() { release(); }
  ResourceHandle(ResourceHandle&& other) noexcept : pointer(std::exchange(other.pointer, nullptr)) {}
  ResourceHandle& operator=(ResourceHandle&& other) noexcept {
    if (this != &other) reset(std::exchange(other.pointer, nullptr));
    return *this;
  }
  ResourceHandle(const ResourceHandle&) = delete;
  ResourceHandle& operator=(const ResourceHandle&) = delete;

  // Gives the held reference back to the cache and holds nothing.
  void release() { Release(std::exchange(pointer, nullptr)); }
  // Releases what was held, then holds a reference already acquired from the cache.
  void reset(T* held) {
    release();
    pointer = held;
  }
  T* get() const { return pointer; }
  T* operator->() const { return pointer; }
  T& operator*() const { return *pointer; }
  explicit operator bool() const { return pointer != nullptr; }

 private:
  T* pointer = nullptr;
};

using TextureHandle = ResourceHandle<Texture, &ResourceCache::releaseTexture>;
using ModelHandle = ResourceHandle<Model, &ResourceCache::releaseModel>;
using SoundHandle = ResourceHandle<SoundBuffer, &ResourceCache::releaseSound>;

}  // namespace karvossa
