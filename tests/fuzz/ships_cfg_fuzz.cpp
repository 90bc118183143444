// ships.cfg text read into the fifteen types: the reading ends, the table's part of every type stays as the table
// gives it, and no type is added or lost.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "tests/fuzz/fuzz_check.h"
#include "world/ship_type.h"

using namespace karvossa;
using karvossa::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  loadShipTypes();
  std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
  readShipTypes(input);
  check(shipTypes.size() == shipTypeTable.size(), "the types are the table's");
  for (const ShipTypeRow& row : shipTypeTable) {
    const ShipType* type = shipType(row.id);
    check(type && std::strcmp(type->name, row.name) == 0 && type->race == row.race && type->flags == row.flags,
          "a type keeps its table row");
    check(type->displayName.size() <= size && type->params.ModelFile.size() <= size, "texts come from the input");
  }
  freeShipTypes();
  return 0;
}
