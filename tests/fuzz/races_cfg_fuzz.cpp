// races.cfg text read into five fresh records: the reading ends, every list grows by at most one entry per
// character of the input, and the star counts stay within what a sky can hold.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "tests/fuzz/fuzz_check.h"
#include "world/race.h"

using namespace karvossa;
using karvossa::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto records = std::make_unique<std::array<Race, kRaceCount>>();
  std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
  readRaces(input, *records);
  for (const Race& race : *records) {
    check(race.environment.nebulas.size() <= size && race.environment.planets.size() <= size &&
              race.environment.colors.size() <= size,
          "list entries come from the input");
    check(race.name.size() <= size, "texts come from the input");
    for (const int32_t stars : {race.environment.starsMin, race.environment.starsMax})
      check(stars >= 0 && stars <= 100000, "a star count is clamped to 0 to 100000");
    check(!race.mediaLoaded && !race.mineModel, "reading loads no media");
  }
  return 0;
}
