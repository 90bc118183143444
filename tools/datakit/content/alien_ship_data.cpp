#include "tools/datakit/content/alien_ship_data.h"

#include <string>

#include "tools/datakit/content/data_set.h"
#include "tools/datakit/content/ship_type_models.h"
#include "world/weapon_catalog.h"

namespace karvossa {

namespace {

using enum WeaponType;
using enum FighterWeapon;
using enum DeviceWeapon;
using enum WeaponLevel;

const Vector3 kForward{0, 0, -1};
const Vector3 kBack{0, 0, 1};
const Vector3 kUp{0, 1, 0};
const Vector3 kDown{0, -1, 0};

ShipDataMount mount(Vector3 position, Vector3 direction, float cone, WeaponType type, int32_t level) {
  return {position, mountRotation(direction), cone, static_cast<uint16_t>(weaponNumber(type)),
          static_cast<uint8_t>(level)};
}

ShipDataMount mount(Vector3 position, Vector3 direction, float cone, WeaponType type, WeaponLevel level) {
  return mount(position, direction, cone, type, weaponLevel(level));
}

ShipDataMount mount(Vector3 position, Vector3 direction, float cone, FighterWeapon weapon) {
  return mount(position, direction, cone, Fighter, weaponLevel(weapon));
}

ShipDataMount mount(Vector3 position, Vector3 direction, float cone, DeviceWeapon device) {
  return mount(position, direction, cone, Device, weaponLevel(device));
}

// Trails sized for the ship: start size, end size, drift, spacing and lifetime grow with it.
ShipDataSmoke smoke(Vector3 offset, float shipRadius) {
  const float scale = shipRadius / 2;
  return {offset, {0.25f * scale, 1.6f * scale, 0.3f * scale, 0.35f * scale, 2.5f + shipRadius / 8}};
}

std::vector<ShipDataSound> fighterSounds(const std::string& race, Vector3 engine) {
  const std::string stem = "Sounds/Ships/" + race;
  return {{engine, 6, stem + "_engine.wav", 1},
          {engine, 8, stem + "_boost.wav", 2},
          {engine, 6, stem + "_boost_loop.wav", 3}};
}

std::vector<ShipDataSound> cruiserSounds(const std::string& race, Vector3 engine, float referenceDistance) {
  return {{engine, referenceDistance, "Sounds/Ships/" + race + "_engine.wav", 1}};
}

ShipDataFile rizorarFighter() {
  ShipDataFile f;
  // A plasma gun in each mandible.
  f.mounts = {mount({0.22f, -0.06f, -1.36f}, kForward, 8, RizoRar),
              mount({-0.22f, -0.06f, -1.36f}, kForward, 8, RizoRar)};
  f.burns = {roundNozzle({0, -0.1f, 1.66f}, 0.09f, 0.6f)};
  f.smokes = {smoke({0, 0.25f, -0.3f}, 1.8f), smoke({0.5f, 0.2f, -0.1f}, 1.8f)};
  f.sounds = fighterSounds("RizoRar", {0, -0.1f, 1.5f});
  return f;
}

ShipDataFile rizorar1() {
  ShipDataFile f;
  // Spitting spines at the sides, fixed plasma mandibles at the prow, a seeker sac under the belly and eggs
  // dropped from the tail.
  f.mounts = {mount({0, -0.35f, -6.35f}, kForward, 90, Projectile, Medium),
              mount({0, 1.25f, 0}, kUp, 160, HomingWeak, Medium),
              mount({0.9f, -0.3f, -4.4f}, kForward, 60, Scatter, Low),
              mount({-0.9f, -0.3f, -4.4f}, kForward, 60, Scatter, Low),
              mount({0.45f, -0.5f, -6.2f}, kForward, 8, AdvGamma),
              mount({-0.45f, -0.5f, -6.2f}, kForward, 8, AdvGamma),
              mount({0, -1.0f, -1.5f}, kDown, 160, HomingStrong, Low),
              mount({0, -0.6f, 7.0f}, kBack, 90, MineExplosive, Low)};
  for (float x : {0.35f, -0.35f}) f.burns.push_back(roundNozzle({x, -0.6f, 7.4f}, 0.3f, 3));
  f.smokes = {smoke({0, 1.3f, -2}, 8), smoke({1.5f, 0.3f, 1}, 8), smoke({-1.2f, 0.8f, 4}, 8)};
  f.sounds = cruiserSounds("RizoRar", {0, -0.6f, 7}, 15);
  return f;
}

ShipDataFile rizorar2() {
  ShipDataFile f;
  // The brood on its back: seekers left and right, a strong one between them, and three kinds of eggs laid
  // from the tail.
  f.mounts = {mount({0, -1, -12}, kForward, 100, Scatter, Medium),
              mount({2.3f, 3.6f, 1}, kUp, 160, HomingWeak, High),
              mount({-2.3f, 3.6f, 1}, kUp, 160, HomingWeak, High),
              mount({0, 3.9f, 3}, kUp, 160, HomingStrong, VeryHigh),
              mount({0, -1.5f, 12.5f}, kBack, 90, MineExplosive, High),
              mount({0.8f, -1.8f, 12.3f}, kBack, 90, MineExplosive, VeryHigh),
              mount({-0.8f, -1.8f, 12.3f}, kBack, 90, MineTimed, Extreme)};
  for (float x : {1.1f, -1.1f}) f.burns.push_back(roundNozzle({x, -0.9f, 12.8f}, 0.6f, 5));
  f.smokes = {smoke({2.5f, 3.5f, -1}, 16), smoke({-2.5f, 3.5f, -1}, 16), smoke({0, 1.5f, -8}, 16)};
  f.sounds = cruiserSounds("RizoRar", {0, -0.9f, 12}, 25);
  return f;
}

ShipDataFile rizorar3() {
  ShipDataFile f;
  f.mounts = {mount({0, -2.2f, -30.6f}, kForward, 90, HomingStrong, High)};
  for (float z : {-18.0f, -9.6f, -1.2f}) f.mounts.push_back(mount({0, 4.6f, z}, kUp, 160, Projectile, High));
  for (float x : {5.3f, -5.3f})
    f.mounts.push_back(mount({x, -0.5f, -7.6f}, {x > 0 ? 1.0f : -1.0f, 0, 0}, 140, Scatter, High));
  // Its beat is sown behind it: cluster mines and timed ones.
  f.mounts.push_back(mount({0, -4.5f, 33}, kBack, 90, MineCluster, Medium));
  f.mounts.push_back(mount({1.6f, -4.5f, 32.5f}, kBack, 90, MineCluster, High));
  f.mounts.push_back(mount({-1.6f, -4.5f, 32.5f}, kBack, 90, MineTimed, High));
  for (float x : {2.2f, -2.2f}) f.burns.push_back(roundNozzle({x, -4.2f, 34.4f}, 1.1f, 8));
  f.burns.push_back(roundNozzle({0, -2, 35.6f}, 1.3f, 10));
  f.smokes = {smoke({0, 5, -14}, 40), smoke({5, 1, -4}, 40), smoke({-5, 1, 6}, 40), smoke({0, 3, 20}, 40)};
  f.sounds = cruiserSounds("RizoRar", {0, -2, 34}, 45);
  return f;
}

ShipDataFile zurozaverFighter() {
  ShipDataFile f;
  // A thin beam and a bolt gun from the same crystal tip. The beam takes the first mount: only a beam there
  // plays the loop sound.
  f.mounts = {mount({0, -0.05f, -1.8f}, kForward, 8, Beam), mount({0, 0, -1.82f}, kForward, 8, Zurozaver)};
  f.burns = {roundNozzle({0, 0, 1.3f}, 0.14f, 0.7f)};
  f.smokes = {smoke({0, 0.3f, -0.3f}, 1.8f), smoke({0.75f, 0.75f, 0.35f}, 1.8f)};
  f.sounds = fighterSounds("Zurozaver", {0, 0, 1.2f});
  return f;
}

ShipDataFile zurozaver1() {
  ShipDataFile f;
  // Pulse turrets in the prow, a ray on the back, freeze mines from the tail and the gravity well in the core.
  f.mounts = {mount({0, 0, -8.9f}, kForward, 60, BeamFast, Medium),
              mount({-1.155f, 2.0f, -9.25f}, kForward, 60, BeamFast, Low),
              mount({-1.155f, -2.0f, -9.25f}, kForward, 60, BeamFast, Low),
              mount({0, 2.0f, -3}, kUp, 150, BeamMedium, Low),
              mount({0, 0, 6.5f}, kBack, 90, MineFreeze, Short),
              mount({0, 0, 0}, kForward, 360, GravityWell)};
  f.burns = {roundNozzle({0, 0, 7.0f}, 0.7f, 4)};
  f.smokes = {smoke({0, 1.8f, 0}, 9), smoke({5.5f, 0, 1.5f}, 9), smoke({-3, 0, -2}, 9)};
  f.sounds = cruiserSounds("Zurozaver", {0, 0, 7}, 15);
  return f;
}

ShipDataFile zurozaver2() {
  ShipDataFile f;
  f.mounts = {mount({0, 0, -19.8f}, kForward, 40, BeamSlow, Ultra),
              mount({11, 0, 1.5f}, {1, 0, 0}, 150, BeamFast, High), mount({0, 11, 1.5f}, kUp, 150, BeamFast, High),
              mount({-11, 0, 1.5f}, {-1, 0, 0}, 150, BeamFast, High), mount({0, -11, 1.5f}, kDown, 150, BeamFast, High),
              mount({2.2f, 2.4f, -11}, kForward, 90, BeamMedium, Medium),
              mount({-2.2f, 2.4f, -11}, kForward, 90, BeamMedium, High),
              // A second lens looking aft from the tip of the drive, clear of the hull, the reflector wall in the
              // hub and freeze mines let go from the drive ring.
              mount({0, 0, 16.5f}, kBack, 40, BeamSlow, Extreme), mount({0, 0, 0}, kForward, 360, ReflectorWall),
              mount({2, 0, 14.2f}, kBack, 90, MineFreeze, Medium), mount({-2, 0, 14.2f}, kBack, 90, MineFreeze, Long)};
  f.burns = {roundNozzle({0, 0, 14.5f}, 1.4f, 7)};
  f.smokes = {smoke({0, 6, -3}, 20), smoke({7.8f, 7.8f, 1.5f}, 20), smoke({0, -2.5f, 8}, 20)};
  f.sounds = cruiserSounds("Zurozaver", {0, 0, 14}, 25);
  return f;
}

ShipDataFile duzevadod1() {
  ShipDataFile f;
  // The lowest levels of the turrets and of the strong seeker: the first battle's lone enemy bites a new pilot,
  // not kills.
  f.mounts = {mount({1.7f, 2.6f, -4.0f}, kForward, 120, Projectile, Low),
              mount({-1.7f, 2.6f, -4.0f}, kForward, 120, Projectile, Low),
              mount({0, -2.3f, -6.05f}, kForward, 90, BeamSlow, VeryHigh),
              mount({3.4f, 1.4f, 1.1f}, kForward, 160, Projectile, Low),
              mount({-3.4f, 1.4f, 1.1f}, kForward, 160, Projectile, Low),
              // Fixed guns in the prow and the disruptor between them, a missile rack on the back, the reflector
              // wall in the armour, and mines dropped from the stern.
              mount({0.9f, -1.6f, -6.3f}, kForward, 8, Duzevadod), mount({-0.9f, -1.6f, -6.3f}, kForward, 8, Duzevadod),
              mount({0, -1.2f, -6.3f}, kForward, 8, Disruptor), mount({0, 3.0f, 1.5f}, kUp, 160, HomingStrong, Low),
              mount({0, 0, 0}, kForward, 360, ReflectorWall),
              mount({1.0f, -1.0f, 8.7f}, kBack, 90, MineExplosive, Medium),
              mount({-1.0f, -1.0f, 8.7f}, kBack, 90, MineTimed, Medium)};
  // The square drive nozzles: as wide as high.
  for (float x : {-1.8f, 0.0f, 1.8f}) f.burns.push_back({{x, 0, 8.75f}, {0.55f, 0, 0}, {0, 0.6f, 0}, {0, 0, 4}});
  f.smokes = {smoke({0, 2.8f, 0}, 10), smoke({3.2f, 0.5f, -3}, 10), smoke({-3.2f, 0.5f, 4}, 10),
              smoke({0, -1.8f, 5}, 10)};
  f.sounds = cruiserSounds("Duzevadod", {0, 0, 8.5f}, 15);
  return f;
}

// The data file beside the model: the same name with ".ship" for ".model".
std::string loadoutFileOf(int typeId) {
  const std::string model = shipTypeModel(typeId).modelFile;
  return model.substr(0, model.rfind('.')) + ".ship";
}

}  // namespace

std::vector<TypeShipData> alienShipData() {
  const std::pair<int, ShipDataFile> files[] = {{6, rizorar1()},        {7, rizorar2()},         {8, rizorar3()},
                                                {9, zurozaver1()},      {10, zurozaver2()},      {11, duzevadod1()},
                                                {12, rizorarFighter()}, {13, zurozaverFighter()}};
  std::vector<TypeShipData> data;
  for (const auto& [typeId, file] : files) data.push_back({typeId, loadoutFileOf(typeId), file});
  return data;
}

void addAlienShipData(DataSet& dataSet) {
  for (const TypeShipData& ship : alienShipData()) dataSet.add(ship.loadoutFile, writeShipDataFile(ship.data));
}

}  // namespace karvossa
