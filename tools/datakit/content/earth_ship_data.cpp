/*
 * Builds the gun mounts, engine burns, smoke points and sounds of the Earth ships and stores each
 * set in the data set as a .ship file. One function per ship fills a ShipDataFile from literal
 * positions through the small helpers, earthShipData pairs it with a type number and a path, and
 * addEarthShipData writes the list out. The positions are in the space of the shapes in
 * earth_ships.cpp, nose towards negative z, so a barrel or nozzle moved there must be moved here
 * too.
 */
#include "tools/datakit/content/earth_ship_data.h"

#include "tools/datakit/content/data_set.h"
#include "world/weapon_catalog.h"

namespace karvossa {

namespace {

using enum WeaponType;
using enum FighterWeapon;
using enum WeaponLevel;

const Vector3 kForward{0, 0, -1};
const Vector3 kBack{0, 0, 1};

// Fighter guns share one weapon number, that of Fighter, and differ only in the level field, which
// holds the FighterWeapon. Turrets instead take their number from the weapon type.
ShipDataMount gun(Vector3 position, FighterWeapon weapon, float cone = 8, Vector3 direction = kForward) {
  return {position, mountRotation(direction), cone, static_cast<uint16_t>(weaponNumber(Fighter)),
          static_cast<uint8_t>(weaponLevel(weapon))};
}

// A wing gun harmonised as fighters' guns are: its stream crosses the nose line at the range pilots fire from,
// so guns set wide apart hit a fighter ahead as often as guns set close together.
constexpr float kGunConvergence = 80;

// Aims at the point 80 ahead on the nose line, so a mirrored pair crosses there. The Shark's gun
// at x 0.42 points along (-0.42, 0.07, -79.42) before normalising, a turn of about 0.3 degrees
// inwards.
ShipDataMount wingGun(Vector3 position, FighterWeapon weapon) {
  return gun(position, weapon, 8, (Vector3(0, 0, -kGunConvergence) - position).normalized());
}

ShipDataMount turret(Vector3 position, Vector3 direction, WeaponType type, WeaponLevel level) {
  return {position, mountRotation(direction), 150, static_cast<uint16_t>(weaponNumber(type)),
          static_cast<uint8_t>(weaponLevel(level))};
}

ShipDataSmoke fighterSmoke(Vector3 offset) { return {offset, {0.25f, 1.6f, 0.3f, 0.35f, 2.5f}}; }
ShipDataSmoke carrierSmoke(Vector3 offset) { return {offset, {3, 16, 1.5f, 3, 7}}; }

// The throttle-driven engine, the roar at a boost's start and the loop while it lasts.
std::vector<ShipDataSound> fighterSounds(Vector3 engine) {
  // All three sounds sit at one point; the last number tells their roles apart, and the carrier's
  // single engine sound uses 0.
  return {{engine, 6, "Sounds/Ships/Earth_engine.wav", 1},
          {engine, 8, "Sounds/Ships/Earth_boost.wav", 2},
          {engine, 6, "Sounds/Ships/Earth_boost_loop.wav", 3}};
}

ShipDataFile varorove() {
  ShipDataFile f;
  const Vector3 up{0, 1, 0}, down{0, -1, 0}, left{-1, 0, 0}, right{1, 0, 0};
  // The carrier is built around x = 20, not 0, so paired mounts lie equally far from 20: the flank
  // turrets at -11.4 and 51.4 are both 31.4 away.
  f.mounts = {turret({20, 7.5f, -40}, up, Projectile, Medium),    turret({20, 7.5f, -20}, up, Projectile, Low),
              turret({20, -6, -35}, down, Projectile, Medium),    turret({6, 1, -25}, left, HomingWeak, Low),
              turret({34, 1, -25}, right, HomingWeak, VeryHigh),  turret({20, 15.6f, 6}, up, Projectile, VeryHigh),
              turret({-11.4f, -3, 30}, left, Projectile, Medium), turret({51.4f, -3, 30}, right, Projectile, Medium)};
  // Each burn starts where its engine shape ends: the model's engines begin at z 23.5 and are 3.5
  // long, which gives 27.
  for (float x : {9.0f, 16.3f, 23.7f, 31.0f}) f.burns.push_back(roundNozzle({x, 10.2f, 27}, 1.5f, 9));
  for (float x : {-6.3f, 46.3f}) f.burns.push_back(roundNozzle({x, -6, 36.7f}, 1.9f, 10));
  f.smokes = {carrierSmoke({20, 6, -50}),    carrierSmoke({20, 13, 7}), carrierSmoke({-6, -2.5f, 20}),
              carrierSmoke({46, -2.5f, 20}), carrierSmoke({12, 8, 18}), carrierSmoke({28, 8, 18})};
  f.sounds = {{{20, 10, 27}, 40, "Sounds/Ships/Earth_engine.wav", 0}};
  return f;
}

ShipDataFile shark() {
  ShipDataFile f;
  f.mounts = {wingGun({0.42f, -0.07f, -0.58f}, Gun), wingGun({-0.42f, -0.07f, -0.58f}, Gun),
              gun({0, -0.22f, -0.3f}, Missile, 20)};
  f.burns = {roundNozzle({0.17f, 0, 1.72f}, 0.1f, 0.6f), roundNozzle({-0.17f, 0, 1.72f}, 0.1f, 0.6f)};
  f.smokes = {fighterSmoke({0, 0.24f, 0.2f}), fighterSmoke({0.8f, -0.04f, 0.9f})};
  f.sounds = fighterSounds({0, 0, 1.6f});
  return f;
}

ShipDataFile sawtooth() {
  ShipDataFile f;
  // One barrel at each saw tooth of both wings, and nothing else: the guns are all it has.
  for (float side : {1.0f, -1.0f}) {
    // These literals follow the teeth computed by sawtoothWing for three teeth. The outer tooth is
    // at x 1.02, z -0.033 and its barrel reaches 0.3 further forward, to -0.333; the inner one
    // ends at -0.067. A change to the wing needs new numbers here.
    f.mounts.push_back(wingGun({1.02f * side, -0.02f, -0.33f}, Sawtooth));
    f.mounts.push_back(wingGun({0.62f * side, -0.02f, -0.07f}, Sawtooth));
  }
  f.burns = {roundNozzle({0, 0, 1.75f}, 0.15f, 0.8f)};
  f.smokes = {fighterSmoke({0, 0.2f, -0.2f}), fighterSmoke({-0.9f, -0.02f, 0.4f})};
  f.sounds = fighterSounds({0, 0, 1.6f});
  return f;
}

ShipDataFile lurker() {
  ShipDataFile f;
  f.mounts = {wingGun({0.3f, -0.02f, -0.75f}, AdvAlpha), wingGun({-0.3f, -0.02f, -0.75f}, AdvAlpha),
              gun({0, -0.12f, 1.0f}, Mine, 60, kBack)};
  // The flat slot exhausts of a ship meant to be hard to see: wide, thin and short.
  for (float x : {0.26f, -0.26f}) f.burns.push_back({{x, 0, 1.06f}, {0.16f, 0, 0}, {0, 0.035f, 0}, {0, 0, 0.45f}});
  f.smokes = {fighterSmoke({0, 0.18f, 0.2f}), fighterSmoke({-1.0f, 0.02f, 0.8f})};
  f.sounds = fighterSounds({0, 0, 1.0f});
  return f;
}

ShipDataFile barracuda() {
  ShipDataFile f;
  // The paired guns sit at the fronts of the repair drone pods.
  f.mounts = {wingGun({0.66f, -0.02f, -0.36f}, Gun), wingGun({-0.66f, -0.02f, -0.36f}, Gun),
              gun({0, -0.18f, -0.9f}, Missile, 20)};
  f.burns = {roundNozzle({0, 0, 1.8f}, 0.12f, 0.7f)};
  f.smokes = {fighterSmoke({0, 0.18f, 0.1f}), fighterSmoke({0.45f, 0, 1.1f})};
  f.sounds = fighterSounds({0, 0, 1.7f});
  return f;
}

ShipDataFile persuader() {
  ShipDataFile f;
  // The main gun already lies on the centre line, so it uses gun and fires straight ahead; only
  // the side guns need converging.
  f.mounts = {gun({0, -0.36f, -1.72f}, Persuader, 6), wingGun({0.9f, -0.05f, -0.12f}, Overheat),
              wingGun({-0.9f, -0.05f, -0.12f}, Overheat)};
  f.burns = {roundNozzle({0.3f, 0, 1.6f}, 0.15f, 0.8f), roundNozzle({-0.3f, 0, 1.6f}, 0.15f, 0.8f)};
  f.smokes = {fighterSmoke({0, 0.34f, 0.1f}), fighterSmoke({1.0f, 0, 0.35f}), fighterSmoke({-0.3f, 0.2f, 1.2f})};
  f.sounds = fighterSounds({0, 0, 1.5f});
  return f;
}

ShipDataFile advDuzevadod() {
  ShipDataFile f;
  f.mounts = {wingGun({0.68f, 0, -1.5f}, AdvBeta), wingGun({-0.68f, 0, -1.5f}, AdvBeta),
              gun({0, -0.28f, -0.5f}, Missile, 20)};
  f.burns = {roundNozzle({0.68f, 0, 1.75f}, 0.13f, 0.7f), roundNozzle({-0.68f, 0, 1.75f}, 0.13f, 0.7f),
             roundNozzle({0, 0.06f, 1.5f}, 0.11f, 0.5f)};
  f.smokes = {fighterSmoke({0, 0.4f, 0}), fighterSmoke({0.68f, 0.22f, 0.6f}), fighterSmoke({-0.68f, 0.22f, -0.6f})};
  f.sounds = fighterSounds({0, 0, 1.6f});
  return f;
}

}  // namespace

// The first number is the ship type, not a position in the list: the seventh entry is type 15.
// Types and file names match kEarthShipModels.
std::vector<TypeShipData> earthShipData() {
  return {{0, "Models/Humans/Varorove.ship", varorove()},         {1, "Models/Humans/Shark.ship", shark()},
          {2, "Models/Humans/Sawtooth.ship", sawtooth()},         {3, "Models/Humans/Lurker.ship", lurker()},
          {4, "Models/Humans/Barracuda.ship", barracuda()},       {5, "Models/Humans/Persuader.ship", persuader()},
          {15, "Models/Humans/AdvDuzevadod.ship", advDuzevadod()}};
}

void addEarthShipData(DataSet& dataSet) {
  for (const TypeShipData& ship : earthShipData()) dataSet.add(ship.loadoutFile, writeShipDataFile(ship.data));
}

}  // namespace karvossa
