// One number for the state of a flight: the bits of every registered body's position, velocity, spin,
// orientation and health in registry order, the body count and the simulation generator's state.
#pragma once

#include <cstdint>

namespace karvossa {

class World;

namespace test {

struct FlightHash {
  uint64_t value = 0;
  int bodies = 0;
};

FlightHash hashBodyStates(World& flight);

}  // namespace test
}  // namespace karvossa
