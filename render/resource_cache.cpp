/*
 * Keeps shared resources as reference-counted nodes, one map per family, and loads them from a
 * doubly linked pending list. Acquiring finds or creates a node and queues it behind what it is
 * built from; loadPending then drains the list from the head, and release removes a node from
 * every structure when its last reference goes. Textures hold references to their source images
 * only while waiting to be built, so decoded pictures are freed once no waiting texture needs
 * them. Callers see only payload addresses, which byPayload maps back to nodes.
 */
#include "render/resource_cache.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "audio/sound_buffer.h"
#include "core/data_file_fault.h"
#include "core/exception.h"
#include "core/log.h"
#include "core/resource_file.h"
#include "render/model.h"
#include "render/picture_file.h"
#include "render/resource_key.h"
#include "render/texture.h"

namespace karvossa {

namespace {

// Declared ahead because a map owns its nodes while a node points back at its map. The map key is
// the address of the node's own key object, so both live and die together.
class Resource;
using ResourceMap = std::map<const ResourceKey*, std::unique_ptr<Resource>, ResourceKeyOrder>;

// A cache node: the payload, the key it is found by, and its place in the map
// and the pending list.
class Resource {
 public:
  explicit Resource(std::unique_ptr<ResourceKey> key_) : key(std::move(key_)) {}
  virtual ~Resource() = default;
  // Acquires what this node is built from; returns the node it must follow in
  // the pending list, or null.
  virtual Resource* acquireDependencies() { return nullptr; }
  // Gives back what acquireDependencies took; a second call does nothing.
  virtual void releaseDependencies() {}
  // On false the node keeps its dependencies and stays pending; on true loadPending releases them.
  virtual bool load() = 0;
  virtual void unload() = 0;
  virtual void describe(std::ostream& out) const = 0;
  // The address handed to callers. It must be valid before loading and stay the same for the life
  // of the node, since byPayload is indexed by it.
  virtual const void* payload() const = 0;

  const std::unique_ptr<ResourceKey> key;
  ResourceMap* map = nullptr;
  // Starts at 1 for the caller that created the node; acquireNode increments it only for a node it
  // finds.
  int32_t references = 1;
  Resource* next = nullptr;
  Resource* previous = nullptr;
  // Needed besides the links, because the only node in the list has null for both of them.
  bool queued = false;
  bool loaded = false;
};

struct CacheState {
  ResourceMap images;
  ResourceMap models;
  ResourceMap sounds;
  ResourceMap textures;
  // Lets a release start from the bare payload pointer; entries exist exactly as long as their
  // nodes.
  std::unordered_map<const void*, Resource*> byPayload;
  Resource* head = nullptr;
  Resource* tail = nullptr;
  // Nodes that failed in the running batch, held apart from the pending list until it is empty.
  std::vector<Resource*> failed;
  // Loaded models whose display lists must be built at the end of the next batch.
  std::vector<Resource*> compileList;
};

// Never destroyed, so holders released during static destruction still find the
// cache.
CacheState& cache() {
  static CacheState* state = new CacheState;
  return *state;
}

// Does nothing for a node that is not queued, so release can call it in any state. A missing
// neighbour means that the head or tail is updated instead.
void unlink(Resource* node) {
  CacheState& c = cache();
  if (!node->queued) return;
  (node->previous ? node->previous->next : c.head) = node->next;
  (node->next ? node->next->previous : c.tail) = node->previous;
  node->next = node->previous = nullptr;
  node->queued = false;
}

// A null `after` inserts at the head. The node must not be queued already, or its old neighbours
// would still point at it.
void insertAfter(Resource* node, Resource* after) {
  CacheState& c = cache();
  node->previous = after;
  node->next = after ? after->next : c.head;
  (node->next ? node->next->previous : c.tail) = node;
  (after ? after->next : c.head) = node;
  node->queued = true;
}

// Dependencies are acquired first, so an image that is new enters the list before its texture. If
// textures A and then B use pending image I, the order becomes I, B, A. A dependency that is
// already loaded imposes no position, and the node goes to the tail.
void enqueue(Resource* node) {
  Resource* dependency = node->acquireDependencies();
  if (dependency != nullptr && dependency->queued) {
    insertAfter(node, dependency);
  } else if (node->key->kind == ResourceKind::Model) {
    insertAfter(node, nullptr);
  } else {
    insertAfter(node, cache().tail);
  }
}

// Drops one reference and destroys the node at zero. The lists and byPayload hold raw pointers, so
// the node must leave them before the map entry that owns it is erased.
void release(Resource* node) {
  if (--node->references > 0) return;
  CacheState& c = cache();
  unlink(node);
  std::erase(c.failed, node);
  std::erase(c.compileList, node);
  // A loaded node gave its dependencies back in loadPending; a waiting one still holds them. This
  // can recurse into release for an image and destroy that too.
  if (!node->loaded) node->releaseDependencies();
  c.byPayload.erase(node->payload());
  ResourceMap* map = node->map;
  map->erase(map->find(node->key.get()));
}

// Finds the node of a key or creates it pending; either way the caller holds
// one more reference.
template <typename Node, typename Key, typename... Args>
Node* acquireNode(ResourceMap& map, Key key, Args&&... args) {
  if (auto found = map.find(&key); found != map.end()) {
    ++found->second->references;
    // The textures map mixes three node classes, but keys compare by kind first, so a match has
    // the class asked for.
    return static_cast<Node*>(found->second.get());
  }
  auto owned = std::make_unique<Node>(std::make_unique<Key>(std::move(key)), std::forward<Args>(args)...);
  Node* node = owned.get();
  node->map = &map;
  map.emplace(node->key.get(), std::move(owned));
  cache().byPayload.emplace(node->payload(), node);
  // Last, when the node can be found in both maps; this may enter acquireNode again for an image.
  enqueue(node);
  return node;
}

// A null or unknown pointer is ignored.
void releasePayload(const void* payload) {
  if (payload == nullptr) return;
  CacheState& c = cache();
  if (auto found = c.byPayload.find(payload); found != c.byPayload.end()) release(found->second);
}

class ImageResource : public Resource {
 public:
  using Resource::Resource;
  ~ImageResource() override { unload(); }
  bool load() override {
    const std::string& name = static_cast<const NamedResourceKey&>(*key).name;
    SDL_RWops* stream = openResource(name);
    if (stream == nullptr) {
      log.error() << "Cannot open image \"" << name << "\"" << std::endl;
      return false;
    }
    // Frees the picture of an earlier load before the pointer is overwritten.
    unload();
    surface = decodeNamedPicture(stream, name);
    SDL_RWclose(stream);
    return surface != nullptr;
  }
  void unload() override {
    if (surface != nullptr) SDL_FreeSurface(surface);
    surface = nullptr;
  }
  void describe(std::ostream& out) const override {
    out << "image: \"" << static_cast<const NamedResourceKey&>(*key).name << "\"\n";
  }
  // The address of the field, not of the picture, so it is usable while `surface` is still null.
  const void* payload() const override { return &surface; }

  SDL_Surface* surface = nullptr;
};

ImageResource* acquireImageNode(const std::string& name) {
  if (name.empty()) return nullptr;
  return acquireNode<ImageResource>(cache().images, NamedResourceKey(ResourceKind::Image, name));
}

// Holds one image while the node waits for it.
class ImageDependency {
 public:
  // Holds at most one reference however often it is called; an empty name yields null and no
  // dependency.
  Resource* acquire(const std::string& name) {
    if (image == nullptr) image = acquireImageNode(name);
    return image;
  }
  void release() {
    // The member is cleared before the release, so a repeated call finds null and cannot give the
    // reference back twice.
    if (image != nullptr) karvossa::release(std::exchange(image, nullptr));
  }
  SDL_Surface* surface() const { return image ? image->surface : nullptr; }

 private:
  ImageResource* image = nullptr;
};

class TextureResourceBase : public Resource {
 public:
  using Resource::Resource;
  void unload() override { texture.release(); }
  const void* payload() const override { return &texture; }

  Texture texture;
};

// A texture built from one image, which it follows in the pending list.
class SingleImageTextureResource : public TextureResourceBase {
 public:
  using TextureResourceBase::TextureResourceBase;
  ~SingleImageTextureResource() override { releaseDependencies(); }
  Resource* acquireDependencies() override { return image.acquire(imageName()); }
  void releaseDependencies() override { image.release(); }
  bool load() override {
    // Covers an image that could not be read. The reference is kept, so image and texture are both
    // tried again in the next batch.
    if (image.surface() == nullptr) return false;
    build(image.surface());
    return texture.name != 0;
  }

 private:
  virtual const std::string& imageName() const = 0;
  virtual void build(SDL_Surface* surface) = 0;

  ImageDependency image;
};

class TextureResource : public SingleImageTextureResource {
 public:
  using SingleImageTextureResource::SingleImageTextureResource;
  const TextureKey& textureKey() const { return static_cast<const TextureKey&>(*key); }
  void describe(std::ostream& out) const override {
    out << "texture: \"" << textureKey().name << "\", format " << textureKey().format << "\n";
  }

 private:
  const std::string& imageName() const override { return textureKey().name; }
  void build(SDL_Surface* surface) override { texture.upload(surface, textureKey().format, textureKey().flags); }
};

class AlphaTextureResource : public TextureResourceBase {
 public:
  using TextureResourceBase::TextureResourceBase;
  ~AlphaTextureResource() override { releaseDependencies(); }
  const AlphaTextureKey& alphaKey() const { return static_cast<const AlphaTextureKey&>(*key); }
  Resource* acquireDependencies() override {
    colour.acquire(alphaKey().colourName);
    alpha.acquire(alphaKey().alphaName);
    // No single node to follow is needed: both images were queued, if new, before this node is
    // appended at the tail, so they load first.
    return nullptr;
  }
  void releaseDependencies() override {
    colour.release();
    alpha.release();
  }
  bool load() override {
    if (colour.surface() == nullptr || alpha.surface() == nullptr) return false;
    texture.uploadWithAlpha(colour.surface(), alpha.surface(), alphaKey().format, alphaKey().flags);
    return texture.name != 0;
  }
  void describe(std::ostream& out) const override {
    out << "texture: \"" << alphaKey().colourName << "\", alpha \"" << alphaKey().alphaName << "\", format "
        << alphaKey().format << "\n";
  }

  ImageDependency colour;
  ImageDependency alpha;
};

class NormalMapResource : public SingleImageTextureResource {
 public:
  using SingleImageTextureResource::SingleImageTextureResource;
  const NormalMapKey& normalKey() const { return static_cast<const NormalMapKey&>(*key); }
  void describe(std::ostream& out) const override {
    out << "normal map: \"" << normalKey().name << "\", scale " << normalKey().scale << "\n";
  }

 private:
  const std::string& imageName() const override { return normalKey().name; }
  void build(SDL_Surface* surface) override { texture.buildNormalMap(surface, normalKey().scale); }
};

class ModelResource : public Resource {
 public:
  using Resource::Resource;
  ~ModelResource() override { unload(); }
  const std::string& name() const { return static_cast<const NamedResourceKey&>(*key).name; }
  bool load() override {
    // Leaves loadPending by exception instead of joining the failed list, which ends the batch
    // there.
    if (!model.load(name())) throw Exception("Failed to load model " + name() + ": the file " + dataFileFault(name()));
    return true;
  }
  void unload() override { model.clear(); }
  void describe(std::ostream& out) const override { out << "model: \"" << name() << "\"\n"; }
  const void* payload() const override { return &model; }

  Model model;
};

class SoundResource : public Resource {
 public:
  using Resource::Resource;
  ~SoundResource() override { unload(); }
  const std::string& name() const { return static_cast<const NamedResourceKey&>(*key).name; }
  bool load() override { return sound.load(name(), false); }
  void unload() override { sound.release(); }
  void describe(std::ostream& out) const override { out << "sound: \"" << name() << "\"\n"; }
  const void* payload() const override { return &sound; }

  SoundBuffer sound;
};

}  // namespace

// The pointer leads into a node owned through unique_ptr, so it stays put as the map grows. Format
// and flags are part of the key: the same picture with other flags is another texture sharing one
// image.
Texture* ResourceCache::acquireTexture(const std::string& name, GLint format, uint32_t flags) {
  if (name.empty()) return nullptr;
  return &acquireNode<TextureResource>(cache().textures, TextureKey(name, format, flags))->texture;
}

Texture* ResourceCache::acquireAlphaTexture(const std::string& colourName, const std::string& alphaName, GLint format,
                                            uint32_t flags) {
  if (colourName.empty() || alphaName.empty()) return nullptr;
  return &acquireNode<AlphaTextureResource>(cache().textures, AlphaTextureKey(colourName, alphaName, format, flags))
              ->texture;
}

Texture* ResourceCache::acquireNormalMap(const std::string& heightName, float scale) {
  if (heightName.empty()) return nullptr;
  return &acquireNode<NormalMapResource>(cache().textures, NormalMapKey(heightName, scale))->texture;
}

Model* ResourceCache::acquireModel(const std::string& name) {
  if (name.empty()) return nullptr;
  return &acquireNode<ModelResource>(cache().models, NamedResourceKey(ResourceKind::Model, name))->model;
}

SoundBuffer* ResourceCache::acquireSound(const std::string& name) {
  if (name.empty()) return nullptr;
  return &acquireNode<SoundResource>(cache().sounds, NamedResourceKey(ResourceKind::Sound, name))->sound;
}

void ResourceCache::releaseTexture(Texture* texture) { releasePayload(texture); }
void ResourceCache::releaseModel(Model* model) { releasePayload(model); }
void ResourceCache::releaseSound(SoundBuffer* sound) { releasePayload(sound); }

void ResourceCache::loadPending() {
  CacheState& c = cache();
  log.status() << "Loading..." << std::endl;
  // Reads the head afresh each round, so nodes queued during a load are handled in the same batch.
  while (Resource* node = c.head) {
    unlink(node);
    if (node->load()) {
      // May destroy the image just used: with one texture waiting on it, its count falls from 1 to
      // 0 and the decoded picture is freed.
      node->releaseDependencies();
      if (node->key->kind == ResourceKind::Model) c.compileList.push_back(node);
      node->loaded = true;
    } else {
      // Requeueing here would make the loop meet the same node again and never end.
      c.failed.push_back(node);
    }
  }
  // The list is empty now, and appending one by one keeps the order, so a failed image still
  // precedes its textures.
  for (Resource* node : std::exchange(c.failed, {})) insertAfter(node, c.tail);
  // Waits until the whole batch has been processed. The list also contains models put there by
  // resetGraphics.
  for (Resource* node : std::exchange(c.compileList, {}))
    static_cast<ModelResource*>(node)->model.compileDisplayLists();
  log.status() << "Load complete" << std::endl;
}

void ResourceCache::resetGraphics() {
  CacheState& c = cache();
  for (auto& [key, node] : c.models) {
    // A model still pending joins the compile list when it loads.
    if (!node->loaded) continue;
    static_cast<ModelResource*>(node.get())->model.forgetDisplayLists();
    c.compileList.push_back(node.get());
  }
  for (auto& [key, node] : c.textures) {
    if (!node->loaded) continue;
    Texture& texture = static_cast<TextureResourceBase*>(node.get())->texture;
    // Cleared by hand, because a GL name from the replaced context means nothing in the new one.
    texture.name = 0;
    texture.width = 0;
    texture.height = 0;
    texture.target = 0;
    node->loaded = false;
    // Acquires the source images again, since they were given back after the first load; their
    // files are read again if nothing else holds them. The additions go to the image map, not the
    // one being walked.
    enqueue(node.get());
  }
}

// Nodes and payload addresses stay the same, so holders keep their pointers across the reload.
void ResourceCache::reloadSounds() {
  for (auto& [key, node] : cache().sounds) {
    if (!node->loaded) continue;
    static_cast<SoundResource*>(node.get())->sound.invalidate();
    node->loaded = false;
    enqueue(node.get());
  }
}

void ResourceCache::applyTextureSampling() {
  for (auto& [key, node] : cache().textures) {
    const Texture& texture = static_cast<TextureResourceBase*>(node.get())->texture;
    // A texture without a GL name has no sampling state to set.
    if (texture.name != 0) texture.applySampling();
  }
}

// Includes images, which callers never acquire directly, so one waiting texture can count as two
// or three.
size_t ResourceCache::resourceCount() {
  const CacheState& c = cache();
  return c.images.size() + c.models.size() + c.sounds.size() + c.textures.size();
}

// Walks the list; nodes that failed in a finished batch are counted, as they are queued again.
size_t ResourceCache::pendingCount() {
  size_t count = 0;
  for (const Resource* node = cache().head; node != nullptr; node = node->next) ++count;
  return count;
}

void ResourceCache::describe(std::ostream& out) {
  CacheState& c = cache();
  for (const ResourceMap* map : {&c.images, &c.textures, &c.models, &c.sounds}) {
    for (const auto& [key, node] : *map) node->describe(out);
  }
}

}  // namespace karvossa
