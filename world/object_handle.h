// Handles and counted references to flight objects.
//
// Every live WorldObject has one ObjectHandle, its node in the World's registry. The handle outlives the object:
// when the object dies its `object` becomes null, and the block returns to handlePool() only when the last holder
// (the registry, every ObjectRef) has released it. Holders ask the handle for the object before each use.
#pragma once

#include <cstdint>

namespace karvossa {

class WorldObject;

struct ObjectHandle {
  WorldObject* object = nullptr;  // null once the object has been destroyed
  ObjectHandle* next = nullptr;   // registry neighbours; both null once unlinked
  ObjectHandle* prev = nullptr;
  int32_t refCount = 0;  // 1 for the registry while the object lives, plus one per holder

  // Takes a block from handlePool() for `object` with a count of 1 (the registry's).
  static ObjectHandle* create(WorldObject* object);
  // Null when the place holds no handle or the handle's object is gone.
  static WorldObject* get(const ObjectHandle* handle) { return handle ? handle->object : nullptr; }

  void addReference() { ++refCount; }
  // One holder lets go; the last one returns the block to handlePool().
  void release();
};

// A counted weak reference: it keeps the handle alive, never the object. Copies count themselves in.
class ObjectRef {
 public:
  ObjectRef() = default;
  // Refers to `object`'s handle; a null object gives an empty ref.
  explicit ObjectRef(WorldObject* object);
  ObjectRef(const ObjectRef& other);
  ObjectRef(ObjectRef&& other) noexcept;
  ObjectRef& operator=(const ObjectRef& other);
  ObjectRef& operator=(ObjectRef&& other) noexcept;
  ~ObjectRef();

  // The object, or null when the ref is empty or the object has died.
  WorldObject* object() const { return ObjectHandle::get(handle_); }
  // The object as T, or null when it is gone or of another type.
  template <class T>
  T* objectAs() const {
    return dynamic_cast<T*>(object());
  }
  ObjectHandle* handle() const { return handle_; }
  bool empty() const { return handle_ == nullptr; }

  // Re-points the ref: takes the new object's handle first, then releases the old one.
  void reset(WorldObject* object = nullptr);
  // When the object still lives, destroys it; then releases the handle. The ref is empty afterwards.
  void destroyObject();

 private:
  ObjectHandle* handle_ = nullptr;
};

}  // namespace karvossa
