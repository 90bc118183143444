/*
 * Counts the holders of each handle block and gives the block back to the pool when the last one
 * lets go.
 */
#include "world/object_handle.h"

#include <new>
#include <utility>

#include "base/block_pool.h"
#include "world/world_object.h"

namespace karvossa {

static_assert(sizeof(ObjectHandle) <= kHandleBlockSize);
static_assert(alignof(ObjectHandle) <= alignof(std::max_align_t));

ObjectHandle* ObjectHandle::create(WorldObject* object) {
  ObjectHandle* handle = new (handlePool().allocate()) ObjectHandle;
  handle->object = object;
  handle->refCount = 1;
  return handle;
}

void ObjectHandle::release() {
  if (--refCount == 0) {
    // The handle was built in place in a pool block, so its destructor is called by hand before
    // the block goes back.
    this->~ObjectHandle();
    handlePool().free(this);
  }
}

ObjectRef::ObjectRef(WorldObject* object) : handle_(object ? object->handle() : nullptr) {
  if (handle_) handle_->addReference();
}

ObjectRef::ObjectRef(const ObjectRef& other) : handle_(other.handle_) {
  if (handle_) handle_->addReference();
}

ObjectRef::ObjectRef(ObjectRef&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

ObjectRef& ObjectRef::operator=(const ObjectRef& other) {
  // Counting the new handle first makes self-assignment harmless: a count of 1 goes to 2 and back,
  // never to 0.
  if (other.handle_) other.handle_->addReference();
  if (handle_) handle_->release();
  handle_ = other.handle_;
  return *this;
}

ObjectRef& ObjectRef::operator=(ObjectRef&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_->release();
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

ObjectRef::~ObjectRef() {
  if (handle_) handle_->release();
}

void ObjectRef::reset(WorldObject* object) {
  ObjectHandle* old = handle_;
  handle_ = object ? object->handle() : nullptr;
  if (handle_) handle_->addReference();
  if (old) old->release();
}

void ObjectRef::destroyObject() {
  // The ref is emptied before the delete, while its count keeps the block alive until the object's
  // destructor has finished.
  ObjectHandle* held = std::exchange(handle_, nullptr);
  if (!held) return;
  delete held->object;  // null once the object has died
  held->release();
}

}  // namespace karvossa
