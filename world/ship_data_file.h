// Ship data files: a chunk container (render/chunk_format.h) whose directory lists one record per entry, and
// whose records follow the directory back to back in directory order (the directory's offsets are not used).
// The records ('Wepn', 'Burn', 'Smok', 'ASnd', little-endian) are laid out in the constants below; an entry of
// any other tag is passed over without reading anything.
//
// To describe a ship's hardpoints, write in the ship's model coordinates (forward is -z, up +y):
//   Wepn  the muzzle position and a rotation vector (axis times angle in radians) that turns the mount frame so
//         that its -z points the way the weapon fires (zero for a forward gun), the full firing cone in degrees,
//         the weapon type and its level;
//   Burn  the nozzle's centre, two cross axes whose lengths are the flame's half width and radius, and the flame
//         axis, pointing backwards out of the nozzle, whose length is the flame's length;
//   Smok  a point on the hull and the five smoke trail parameters;
//   ASnd  where the sound sits, its reference distance, the sound file and its ShipSoundMode.
//
// Reading never fails the program: a file that does not open, or a record cut short, gives an error line and
// keeps the records read before it. Records whose rotation or axes have no length are read as an unrotated
// mount, and the burn is dropped.
#pragma once

#include <cstddef>
#include <cstdint>

#include "render/chunk_format.h"

namespace karvossa {

struct ShipType;

constexpr uint32_t kWeaponMountTag = makeChunkTag('W', 'e', 'p', 'n');
constexpr uint32_t kEngineBurnTag = makeChunkTag('B', 'u', 'r', 'n');
constexpr uint32_t kSmokePointTag = makeChunkTag('S', 'm', 'o', 'k');
constexpr uint32_t kShipSoundTag = makeChunkTag('A', 'S', 'n', 'd');

// Record sizes; an 'ASnd' record is 24 bytes plus its name's length.
constexpr std::size_t kWeaponMountRecordSize = 32;  // position, rotation vector, cone, u16 type, u8 level, u8 pad
constexpr std::size_t kEngineBurnRecordSize = 48;   // position, first and second cross axes, flame axis
constexpr std::size_t kSmokePointRecordSize = 32;   // offset, five trail parameters
constexpr std::size_t kShipSoundFixedSize = 24;     // offset, reference distance, u32 name length, u32 mode

// Acquires the type's model and reads its ship data file into its lists; nothing when already loaded. Sets
// dataLoaded even when the file fails, so the type is not tried again while it stays in use; the lists then keep
// what they held.
void loadShipData(ShipType& type);
// Builds the collision shape from the loaded model and moves the lists to body space; nothing when already built
// or when the model has no level yet.
void buildShipShape(ShipType& type);

}  // namespace karvossa
