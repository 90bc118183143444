/*
 * Turns a ship's hardpoint records into the bytes of a chunk file, and builds the vectors that
 * describe nozzles and mounts. Each record fills a ByteWriter of its own, which becomes one tagged
 * chunk. The order of the writes is the record's layout, so it cannot change without the reader.
 */
#include "tools/datakit/formats/ship_data_writer.h"

#include <algorithm>
#include <cmath>

#include "tools/datakit/formats/byte_writer.h"
#include "tools/datakit/formats/chunk_writer.h"
#include "world/ship_data_file.h"

namespace karvossa {

namespace {

void vector3(ByteWriter& out, Vector3 v) {
  out.f32(v.x);
  out.f32(v.y);
  out.f32(v.z);
}

}  // namespace

ShipDataBurn roundNozzle(Vector3 exit, float radius, float flameLength) {
  return {exit, {radius, 0, 0}, {0, radius, 0}, {0, 0, flameLength}};
}

Vector3 mountRotation(Vector3 direction) {
  const Vector3 forward(0, 0, -1);
  // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN.
  const float angle = std::acos(std::clamp(dot(forward, direction), -1.0f, 1.0f));
  const Vector3 axis = cross(forward, direction);
  const float axisLength = length(axis);
  // Straight back: any axis across the forward one turns it round.
  if (axisLength < 1e-6f) return angle > 1 ? Vector3(0, angle, 0) : Vector3();
  // The cross product's length is the sine of the angle, so it is divided out. For (1, 0, 0) the
  // axis is (0, -1, 0) and the result about (0, -1.571, 0).
  return axis * (angle / axisLength);
}

std::vector<uint8_t> writeShipDataFile(const ShipDataFile& file) {
  ChunkWriter chunks;
  for (const ShipDataMount& mount : file.mounts) {
    ByteWriter out;
    vector3(out, mount.position);
    vector3(out, mount.rotation);
    out.f32(mount.coneDegrees);
    out.u16(mount.weaponType);
    out.u8(mount.level);
    // Pads the record to 32 bytes.
    out.u8(0);
    chunks.addChunk(kWeaponMountTag, out.take());
  }
  for (const ShipDataBurn& burn : file.burns) {
    ByteWriter out;
    vector3(out, burn.position);
    vector3(out, burn.across);
    vector3(out, burn.up);
    vector3(out, burn.flame);
    chunks.addChunk(kEngineBurnTag, out.take());
  }
  for (const ShipDataSmoke& smoke : file.smokes) {
    ByteWriter out;
    vector3(out, smoke.offset);
    for (float value : smoke.trail) out.f32(value);
    chunks.addChunk(kSmokePointTag, out.take());
  }
  for (const ShipDataSound& sound : file.sounds) {
    ByteWriter out;
    vector3(out, sound.offset);
    out.f32(sound.referenceDistance);
    out.string32(sound.file);
    out.u32(sound.mode);
    chunks.addChunk(kShipSoundTag, out.take());
  }
  return chunks.bytes();
}

}  // namespace karvossa
