/*
 * Fills a ship type in two stages, each guarded by its own flag so that it takes effect once.
 * loadShipData acquires the model and reads the loadout file's records in directory order into
 * lists sized beforehand from that directory. buildShipShape then makes the collision shape from
 * the model, derives the inverse mass and moves the record positions from model space to body
 * space. The order matters: without a loaded model the second stage does nothing, and it shifts
 * just the records present when it runs. Problems in the file are logged, and the records read
 * whole are kept.
 */
#include "world/ship_data_file.h"

#include <cmath>
#include <memory>
#include <string>

#include "core/log.h"
#include "render/chunk_file.h"
#include "render/model.h"
#include "render/resource_cache.h"
#include "world/ellipsoid_shape.h"
#include "world/ship_type.h"

namespace karvossa {

namespace {

// Half a degree in radians. The file gives the full cone angle in degrees, so a cone of 60 stores
// the cosine of 30 degrees, about 0.866.
constexpr float kHalfDegree = 0.008726646f;

Vector3 readVector3(BinaryReader& file) {
  const float x = file.readFloat();
  const float y = file.readFloat();
  return {x, y, file.readFloat()};
}

// Shorter axes (and rotations) are taken as none: their direction would not survive the division.
constexpr float kShortest = 1e-6f;

// NaN fails the comparison and infinity fails isfinite, so a damaged value is refused along with a
// short one.
bool hasLength(float length) { return length > kShortest && std::isfinite(length); }

WeaponMount readWeaponMount(BinaryReader& file) {
  WeaponMount mount;
  mount.position = readVector3(file);
  const Vector3 rotation = readVector3(file);
  const float cone = file.readFloat();
  mount.weaponType = file.readUint16();
  mount.level = file.readUint8();
  // Read and dropped, so that the next record starts at the right byte.
  file.readUint8();
  const float angle = length(rotation);
  // The vector's length is the angle and its direction the axis. Without a usable length the mount
  // keeps its default orientation.
  if (hasLength(angle)) mount.orientation = Matrix3::fromAxisAngle(angle, rotation / angle);
  mount.cosHalfCone = std::cos(cone * kHalfDegree);
  return mount;
}

// False for a burn with an axis of no length, which has no direction to flame in.
bool readEngineBurn(BinaryReader& file, EngineBurn& burn) {
  burn.position = readVector3(file);
  const Vector3 a = readVector3(file);
  const Vector3 b = readVector3(file);
  const Vector3 f = readVector3(file);
  const float lengthA = length(a), lengthB = length(b), lengthF = length(f);
  // Checked after all the axes are read, so the file already stands at the next record when a burn
  // is refused.
  if (!hasLength(lengthA) || !hasLength(lengthB) || !hasLength(lengthF)) return false;
  burn.flameAxis = f / lengthF;
  if (lengthA > lengthB) {
    burn.majorAxis = a / lengthA;
    burn.minorAxis = b / lengthB;
  } else {
    // Swapping the axes alone would flip the handedness. Negating b prevents that, since (-b) x a
    // equals a x b. Equal lengths also come here.
    burn.majorAxis = -b / lengthB;
    burn.minorAxis = a / lengthA;
  }
  burn.halfWidth = std::max(lengthA, lengthB);
  burn.flameRadius = std::min(lengthA, lengthB);
  burn.flameLength = lengthF;
  // Half the diagonal of the flame's box, so the length counts by half: 3 and 2 across with a
  // length of 12 give sqrt(9 + 4 + 36) = 7.
  burn.boundingRadius =
      std::sqrt(burn.halfWidth * burn.halfWidth + burn.flameRadius * burn.flameRadius + lengthF * lengthF / 4);
  return true;
}

void readSmokePoint(BinaryReader& file, SmokePoint& smoke) {
  smoke.offset = readVector3(file);
  for (float& value : smoke.trail) value = file.readFloat();
}

// The name's length is known only after the fixed part before it: false when the record does not fit.
bool readShipSound(BinaryReader& file, ShipSound& sound) {
  sound.offset = readVector3(file);
  sound.referenceDistance = file.readFloat();
  const uint32_t nameLength = file.readUint32();
  // The 4 bytes are the mode that follows the name. The length is widened before the addition, so
  // with a 64-bit size_t a huge value cannot wrap round and pass.
  if (file.bytesLeft() < static_cast<std::size_t>(nameLength) + 4) return false;
  const std::string name = file.readString(nameLength);
  sound.sound.reset(ResourceCache::acquireSound(name));
  sound.mode = static_cast<int32_t>(file.readUint32());
  return true;
}

std::size_t fixedRecordSize(uint32_t tag) {
  switch (tag) {
    case kWeaponMountTag:
      return kWeaponMountRecordSize;
    case kEngineBurnTag:
      return kEngineBurnRecordSize;
    case kSmokePointTag:
      return kSmokePointRecordSize;
    case kShipSoundTag:
      return kShipSoundFixedSize;
    default:
      // Zero marks a tag that is not read here; readRecords passes over such an entry without
      // moving in the file.
      return 0;
  }
}

void reportShipFile(const ShipType& type, const char* problem) {
  log.error() << "Loading ship \"" << type.params.LoadoutFile << "\"" << problem << std::endl;
}

// Reads the records after the directory into the lists already sized by it; each list ends up holding the
// records that were read whole.
void readRecords(ChunkFile& chunks, ShipType& type) {
  BinaryReader& file = chunks.file();
  std::size_t mounts = 0, burns = 0, smokes = 0, sounds = 0;
  bool complete = true;
  for (const ChunkEntry& entry : chunks.directory()) {
    const std::size_t size = fixedRecordSize(entry.tag);
    if (size == 0) continue;
    if (file.bytesLeft() < size) {
      // Reading stops at the first record that does not fit, because the start of the next one can
      // no longer be found.
      complete = false;
      break;
    }
    if (entry.tag == kWeaponMountTag) {
      type.weaponMounts[mounts++] = readWeaponMount(file);
    } else if (entry.tag == kEngineBurnTag) {
      // A refused burn does not advance the count, so the next one overwrites its slot: if the
      // second of three is refused, the third lands in slot 1 and the list is cut to two.
      if (readEngineBurn(file, type.engineBurns[burns])) ++burns;
    } else if (entry.tag == kSmokePointTag) {
      readSmokePoint(file, type.smokePoints[smokes++]);
    } else if (readShipSound(file, type.shipSounds[sounds])) {
      ++sounds;
    } else {
      complete = false;
      break;
    }
  }
  if (!complete) reportShipFile(type, ": the file ends inside a record");
  // Skipped for a file that ended early, where the missing burns may simply not have been reached.
  if (burns < type.engineBurns.size() && complete) reportShipFile(type, ": an engine burn has an axis of no length");
  type.weaponMounts.resize(mounts);
  type.engineBurns.resize(burns);
  type.smokePoints.resize(smokes);
  type.shipSounds.resize(sounds);
}

// The density divides the mass and both scale the inertia: a value not above 0, or so large that the mass or the
// inertia would overflow, reads as the default.
float massScale(const ShipType& type, const char* key, float value) {
  constexpr float kLargest = 1e6f;
  if (value > 0 && value <= kLargest) return value;
  log.warning() << "Ship type " << type.name << ": " << key << " must be above 0 and at most "
                << static_cast<int>(kLargest) << std::endl;
  return 1.0f;
}

}  // namespace

void loadShipData(ShipType& type) {
  if (type.dataLoaded) return;
  type.model.reset(ResourceCache::acquireModel(type.params.ModelFile));
  ChunkFile chunks;
  if (chunks.open(type.params.LoadoutFile)) {
    type.weaponMounts.resize(static_cast<std::size_t>(chunks.countChunks(kWeaponMountTag)));
    type.engineBurns.resize(static_cast<std::size_t>(chunks.countChunks(kEngineBurnTag)));
    type.smokePoints.resize(static_cast<std::size_t>(chunks.countChunks(kSmokePointTag)));
    type.shipSounds = std::vector<ShipSound>(static_cast<std::size_t>(chunks.countChunks(kShipSoundTag)));
    readRecords(chunks, type);
  } else {
    reportShipFile(type, "");
  }
  // Set even when the file could not be opened, so a failure is reported once and not tried again.
  type.dataLoaded = true;
}

void buildShipShape(ShipType& type) {
  // Returning for lack of a model leaves shapeBuilt false, so a later call can still build the
  // shape.
  if (type.shapeBuilt || !type.model || type.model->levels.empty()) return;
  const ShipParams& params = type.params;
  const float density = massScale(type, "Density", params.Density);
  const float inertiaBias = massScale(type, "InertiaTensorBias", params.InertiaTensorBias);
  if (params.Ellipsoid != Vector3()) {
    type.shape = std::make_unique<EllipsoidShape>(*type.model, density, inertiaBias, params.Ellipsoid);
  } else {
    type.shape = std::make_unique<MeshShape>(*type.model, density, inertiaBias);
  }
  // A volume of 50 at density 2 gives 0.01, from which the Ship constructor gets its mass of 100.
  type.inverseMass = 1 / (type.shape->volume() * density);
  const Vector3 centre = type.shape->centreOfMass();
  // Subtracting the centre twice would misplace everything, which shapeBuilt prevents. Directions
  // and lengths do not depend on the origin and stay as read.
  for (WeaponMount& mount : type.weaponMounts) mount.position = mount.position - centre;
  for (ShipSound& sound : type.shipSounds) sound.offset = sound.offset - centre;
  for (EngineBurn& burn : type.engineBurns) burn.position = burn.position - centre;
  for (SmokePoint& smoke : type.smokePoints) smoke.offset = smoke.offset - centre;
  type.shapeBuilt = true;
}

}  // namespace karvossa
