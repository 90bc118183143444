/*
 * Ties an object's lifetime to its World's registry and gives subclasses do-nothing hooks.
 */
#include "world/world_object.h"

#include "world/world.h"

namespace karvossa {
namespace {

uint64_t lastSerial = 0;

}  // namespace

// Registration receives `this` before any derived constructor has run.
WorldObject::WorldObject(World& world) : world_(&world), handle_(world.registerObject(this)), serial_(++lastSerial) {}

// Derived parts are already destroyed when this runs.
WorldObject::~WorldObject() { world_->unregisterObject(handle_); }

void WorldObject::think(float) {}

void WorldObject::preStep(float) {}

void WorldObject::stepAfterCollision(float) {}

void WorldObject::collect(float, EffectList&) {}

bool WorldObject::handleMessage(const Message&) { return false; }

TeamMember* WorldObject::teamMember() { return nullptr; }

}  // namespace karvossa
