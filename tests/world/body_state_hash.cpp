/*
 * Folds a flight's state into one 64-bit number, so that two runs can be compared bit by bit. It
 * walks the linked registry and skips objects that are no rigid bodies. The order of feeding
 * matters: the same bodies registered differently give another number.
 */
#include "tests/world/body_state_hash.h"

#include <bit>

#include "world/object_handle.h"
#include "world/rigid_body.h"
#include "world/world.h"

namespace karvossa::test {
namespace {

// FNV-1a over the bytes of the words added.
class Hash {
 public:
  void add(uint32_t word) {
    // Shifting takes the low byte first on machines of either byte order.
    for (int i = 0; i < 4; ++i) {
      value_ ^= (word >> (8 * i)) & 0xFF;
      value_ *= 1099511628211ull;
    }
  }
  // Bits, not values: 0.0 and -0.0 differ here.
  void add(float f) { add(std::bit_cast<uint32_t>(f)); }
  void add(Vector3 v) {
    add(v.x);
    add(v.y);
    add(v.z);
  }
  uint64_t value() const { return value_; }

 private:
  uint64_t value_ = 1469598103934665603ull;
};

}  // namespace

FlightHash hashBodyStates(World& flight) {
  Hash hash;
  int bodies = 0;
  for (ObjectHandle* handle = flight.registryHead(); handle; handle = handle->next) {
    auto* body = dynamic_cast<RigidBody*>(handle->object);
    if (!body) continue;
    ++bodies;
    hash.add(body->position());
    hash.add(body->velocity());
    hash.add(body->angularVelocity());
    for (int c = 0; c < 3; ++c) hash.add(body->orientation().column(c));
    hash.add(body->health());
  }
  hash.add(static_cast<uint32_t>(bodies));
  hash.add(flight.random().state());
  return {hash.value(), bodies};
}

}  // namespace karvossa::test
