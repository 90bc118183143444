// The root of every flight object (ships, weapons, bullets, effects, bodies).
//
// Construction registers the object with its World (appending its handle to the registry, so the registry is in
// creation order); destruction unregisters it. The World drives the object once per step through think, preStep
// and stepAfterCollision, and once per frame through collect. An object may delete itself only in
// stepAfterCollision; otherwise objects are deleted by World::endFlight or by their owner.
#pragma once

#include <cstdint>

#include "world/object_handle.h"

namespace karvossa {

class World;
class EffectList;
class TeamMember;
struct Message;

class WorldObject {
 public:
  explicit WorldObject(World& world);
  virtual ~WorldObject();
  WorldObject(const WorldObject&) = delete;
  WorldObject& operator=(const WorldObject&) = delete;

  // First pass of a step over all objects.
  virtual void think(float time);
  // Second pass, before collision detection.
  virtual void preStep(float time);
  // Third pass, after collision response; the object may delete itself here.
  virtual void stepAfterCollision(float time);
  // Visibility test at the render time and insertion of the object's drawables into the list.
  virtual void collect(float renderTime, EffectList& list);
  // True when the message was acted on.
  virtual bool handleMessage(const Message& message);
  // The object's team interface, or null.
  virtual TeamMember* teamMember();

  World& world() const { return *world_; }
  ObjectHandle* handle() const { return handle_; }
  // Rises with every object made in the process: orders objects by creation, never by address.
  uint64_t serial() const { return serial_; }

 private:
  World* world_;
  ObjectHandle* handle_;
  uint64_t serial_;
};

}  // namespace karvossa
