// Ship data files from memory, read into a type: no list holds more records than the file has bytes for, every
// engine burn has unit axes, and destroying the type gives back every sound it acquired.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/resource_locator.h"
#include "render/resource_cache.h"
#include "tests/fuzz/fuzz_check.h"
#include "world/ship_data_file.h"
#include "world/ship_type.h"

using namespace karvossa;
using karvossa::fuzz::check;

namespace {

constexpr const char* kRoot = "/fuzz-ship/";
constexpr const char* kName = "Ships/fuzz.ship";

bool isUnit(Vector3 v) { return std::fabs(length(v) - 1) < 1e-3f; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  resourceLocator.addMemoryFile(std::string(kRoot) + kName, {data, data + size});
  resourceLocator.addSearchRoot(kRoot);
  {
    ShipType type;
    type.name = "Fuzz";
    type.params.LoadoutFile = kName;
    loadShipData(type);
    check(type.dataLoaded, "a type is loaded once tried");
    check(type.weaponMounts.size() * kWeaponMountRecordSize <= size, "mounts come from the file's bytes");
    check(type.engineBurns.size() * kEngineBurnRecordSize <= size, "burns come from the file's bytes");
    check(type.smokePoints.size() * kSmokePointRecordSize <= size, "smoke points come from the file's bytes");
    check(type.shipSounds.size() * kShipSoundFixedSize <= size, "sounds come from the file's bytes");
    for (const EngineBurn& burn : type.engineBurns) {
      check(isUnit(burn.majorAxis) && isUnit(burn.minorAxis) && isUnit(burn.flameAxis), "burn axes are unit");
      check(burn.halfWidth >= burn.flameRadius && burn.flameRadius > 0, "the half width is the longer axis");
    }
    for (const WeaponMount& mount : type.weaponMounts) {
      check(mount.weaponType >= 0 && mount.weaponType <= 0xFFFF && mount.level >= 0 && mount.level <= 0xFF,
            "mount numbers are the file's");
    }
  }
  check(ResourceCache::resourceCount() == 0, "a destroyed type holds no cache nodes");
  resourceLocator.clear();
  return 0;
}
