/*
 * Keeps the registry of ship types: fixed rows give identity, race and flags, ships.cfg gives the
 * flight numbers, and use counts decide which types hold models, sounds and shapes. Acquiring or
 * releasing a type only changes counts; loadShipMediaInUse later loads or unloads to match them.
 * The order is loadShipTypes, acquire and release, loadShipMediaInUse, then buildShipShapesInUse
 * once the models are loaded. The types live in a map, so pointers to them hold until
 * loadShipTypes or freeShipTypes clears it.
 */
#include "world/ship_type.h"

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

#include "base/text_compare.h"
#include "core/config_tokenizer.h"
#include "core/data_file_fault.h"
#include "core/exception.h"
#include "core/log.h"
#include "core/resource_file.h"
#include "core/resource_stream.h"
#include "world/race.h"
#include "world/ship_data_file.h"

namespace karvossa {

// The ids need not be in order, since the rows go into a map. The name ties a row to its block in
// ships.cfg: if only one of the two is renamed, the type gets no values from the file.
const std::array<ShipTypeRow, 15> shipTypeTable = {{
    {0, "Earth.Varorove", 1, 0x0},
    {1, "Earth.Shark", 1, 0x183},
    {2, "Earth.Sawtooth", 1, 0x103},
    {3, "Earth.Lurker", 1, 0x123},
    {4, "Earth.Barracuda", 1, 0x143},
    {5, "Earth.Persuader", 1, 0x103},
    {15, "Earth.AdvDuzevadod", 1, 0x503},
    {6, "RizoRar.1", 2, 0x102},
    {7, "RizoRar.2", 2, 0x104},
    {8, "RizoRar.3", 2, 0x8},
    {12, "RizoRar.Fighter", 2, 0x101},
    {13, "Zurozaver.Fighter", 4, 0x101},
    {9, "Zurozaver.1", 4, 0x2},
    {10, "Zurozaver.2", 4, 0x4},
    {11, "Duzevadod.1", 3, 0x102},
}};

std::map<int32_t, ShipTypeUse> shipTypes;
SharedShipMedia sharedShipMedia;

namespace {

constexpr char kShipsConfig[] = "ships.cfg";

struct TextKey {
  const char* name;
  std::string ShipParams::*field;
};
struct RealKey {
  const char* name;
  float ShipParams::*field;
};
struct IntKey {
  const char* name;
  int32_t ShipParams::*field;
};

// Each row joins a key to the member it fills, so a new plain parameter needs just a row in the
// table of its kind. Ellipsoid, Name and Weapons have their own branches.
const TextKey kTextKeys[] = {{"ModelFile", &ShipParams::ModelFile}, {"LoadoutFile", &ShipParams::LoadoutFile}};
const RealKey kRealKeys[] = {{"Density", &ShipParams::Density},
                             {"SpeedAcc", &ShipParams::SpeedAcc},
                             {"SpeedDec", &ShipParams::SpeedDec},
                             {"SpeedMax", &ShipParams::SpeedMax},
                             {"Reverse", &ShipParams::Reverse},
                             {"TurnAcc", &ShipParams::TurnAcc},
                             {"TurnMax", &ShipParams::TurnMax},
                             {"TurnRetain", &ShipParams::TurnRetain},
                             {"RollAcc", &ShipParams::RollAcc},
                             {"RollMax", &ShipParams::RollMax},
                             {"BoostSpeedAcc", &ShipParams::BoostSpeedAcc},
                             {"BoostSpeedMax", &ShipParams::BoostSpeedMax},
                             {"BoostSpeedDuration", &ShipParams::BoostSpeedDuration},
                             {"BoostSpeedInterval", &ShipParams::BoostSpeedInterval},
                             {"BoostTurnAcc", &ShipParams::BoostTurnAcc},
                             {"BoostTurnMax", &ShipParams::BoostTurnMax},
                             {"BoostTurnDuration", &ShipParams::BoostTurnDuration},
                             {"BoostTurnInterval", &ShipParams::BoostTurnInterval},
                             {"BoostRollAcc", &ShipParams::BoostRollAcc},
                             {"BoostRollMax", &ShipParams::BoostRollMax},
                             {"BoostRollDuration", &ShipParams::BoostRollDuration},
                             {"BoostRollInterval", &ShipParams::BoostRollInterval},
                             {"InertiaTensorBias", &ShipParams::InertiaTensorBias},
                             {"Health", &ShipParams::Health}};
const IntKey kIntKeys[] = {{"FighterRating", &ShipParams::FighterRating}, {"GroupSize", &ShipParams::GroupSize}};

template <typename Key, std::size_t N>
const Key* findKey(const Key (&keys)[N], std::string_view name) {
  // Case is ignored and the first match wins; a name not in the table gives null, which lets
  // readKey try the next table.
  const auto found =
      std::find_if(std::begin(keys), std::end(keys), [&](const Key& k) { return equalsNoCase(k.name, name); });
  return found == std::end(keys) ? nullptr : found;
}

// Reads the value of a block key into the block; an unknown key reads nothing.
void readKey(ConfigTokenizer& tokens, std::string_view key, ShipParams& params, std::string& displayName) {
  if (const TextKey* text = findKey(kTextKeys, key)) {
    params.*text->field = tokens.readString();
  } else if (const RealKey* real = findKey(kRealKeys, key)) {
    params.*real->field = tokens.readFloat();
  } else if (const IntKey* integer = findKey(kIntKeys, key)) {
    params.*integer->field = tokens.readInt();
  } else if (equalsNoCase(key, "Ellipsoid")) {
    params.Ellipsoid = tokens.readVector();
  } else if (equalsNoCase(key, "Name")) {
    displayName = tokens.readString();
  }
}

// The Weapons sub-block: one bias per line until a line that does not start with an identifier.
void readWeaponBiases(ConfigTokenizer& tokens, ConfigToken& token, ShipParams& params) {
  tokens.readLine();
  while (true) {
    tokens.readLine();
    // The token that ends the list is used up here. The sub-block's closing brace therefore never
    // reaches readBlock, which would take it for the end of the whole ship.
    if (tokens.next(token) != TokenType::Identifier) return;
    for (int i = 0; i < kWeaponBiasCount; ++i) {
      if (equalsNoCase(token.text, kWeaponFamilies[static_cast<size_t>(i)].biasKey))
        params.weaponBiases[static_cast<size_t>(i)] = tokens.readFloat();
    }
  }
}

ShipType* typeNamed(std::string_view name) {
  for (auto& [id, use] : shipTypes) {
    if (equalsNoCase(use.type.name, name)) return &use.type;
  }
  return nullptr;
}

void reportReading(std::string_view what) { log.error() << "Reading ships.cfg: " << what << std::endl; }

// The flight pushes a ship toward its wished speed and spin by at most these accelerations, scales a turn by
// TurnMax over the ship's spin and lets the throttle run from -Reverse to 1. Below 0, an acceleration pushes away
// from the wish without bound, TurnMax gives a ship at rest an infinite scale and Reverse crosses the throttle's
// bounds: such a value reads as 0.
const char* const kNonNegativeKeys[] = {"SpeedAcc", "SpeedDec",      "Reverse",      "TurnAcc",     "TurnMax",
                                        "RollAcc",  "BoostSpeedAcc", "BoostTurnAcc", "BoostRollAcc"};

void refuseNegatives(const ShipType& type, ShipParams& params) {
  for (const char* name : kNonNegativeKeys) {
    // The result of findKey is used without a null test, so each name in kNonNegativeKeys must
    // also stand in kRealKeys.
    float& value = params.*findKey(kRealKeys, name)->field;
    // Written as a test for good values so that NaN, which fails each comparison, is also replaced
    // by 0.
    if (value >= 0) continue;
    log.warning() << "Ship type " << type.name << ": " << name << " must not be below 0" << std::endl;
    value = 0;
  }
}

// One block after its name; false when the reading must stop.
bool readBlock(ConfigTokenizer& tokens, ConfigToken& token, ShipType* type) {
  // Values gather in locals and reach the type only after the closing brace, so a broken block
  // leaves the type as it was. Keys the block omits get the ShipParams defaults: a second block
  // for the same ship replaces the first instead of adding to it.
  ShipParams params;
  std::string displayName;
  tokens.readLine();
  if (tokens.next(token) != TokenType::OpenBrace) {
    reportReading("Expected {");
    return false;
  }
  while (true) {
    tokens.readLine();
    const TokenType kind = tokens.next(token);
    if (kind == TokenType::Hash) continue;
    // The end of the file or a bad token also leaves the loop; the test below then reports the
    // missing brace.
    if (kind != TokenType::Identifier) break;
    if (equalsNoCase(token.text, "Weapons")) {
      readWeaponBiases(tokens, token, params);
    } else {
      readKey(tokens, token.text, params, displayName);
    }
  }
  if (token.type != TokenType::CloseBrace) {
    reportReading("Expected }");
    return false;
  }
  tokens.readLine();
  // A block for an unknown ship is still read to its end, so that the next one starts in the right
  // place; its values are dropped.
  if (type) {
    refuseNegatives(*type, params);
    type->params = std::move(params);
    type->displayName = std::move(displayName);
  }
  return true;
}

ShipTypeUse* useOf(int id) {
  const auto found = shipTypes.find(id);
  if (found != shipTypes.end()) return &found->second;
  log.warning() << "No ship type " << id << std::endl;
  return nullptr;
}

// What the types in use need of the shared media.
struct MediaNeeds {
  uint32_t flags = 0;
  bool sawtooth = false;
  bool persuader = false;
  std::set<int32_t> fighterLevels;

  bool has(FighterWeapon weapon) const { return fighterLevels.count(weaponLevel(weapon)) != 0; }
};

void holdSound(SoundHandle& holder, bool needed, const char* name) {
  // The argument is worked out before reset runs, so a sound that stays needed is acquired again
  // before the old hold is given up. A null lets go of a sound the last battle needed.
  holder.reset(needed ? ResourceCache::acquireSound(name) : nullptr);
}

void setSharedMedia(const MediaNeeds& needs) {
  SharedShipMedia& m = sharedShipMedia;
  // Disruptor and Missile share the launch, travel and explosion sounds, so either one keeps them
  // loaded.
  const bool missiles = needs.has(FighterWeapon::Disruptor) || needs.has(FighterWeapon::Missile);
  holdSound(m.teleportSound, needs.flags & ShipTeleport, "Sounds/Teleport.wav");
  holdSound(m.shieldSound, needs.flags & ShipEnergyShield, "Sounds/Shield.wav");
  holdSound(m.enginePowerdownSound, needs.flags & ShipRepair, "Sounds/EnginePowerdown.wav");
  holdSound(m.photonSound, needs.persuader, "Sounds/Weapons/Photon.wav");
  holdSound(m.sawtoothGunsSound, needs.sawtooth, "Sounds/Weapons/SawtoothGuns.wav");
  holdSound(m.plutexShotSound, needs.has(FighterWeapon::AdvAlpha), "Sounds/Weapons/Plutex_shot.wav");
  holdSound(m.spearheadShotSound, needs.has(FighterWeapon::AdvBeta), "Sounds/Weapons/Spearhead_shot.wav");
  holdSound(m.rizorarShotSound, needs.has(FighterWeapon::AdvGamma), "Sounds/Weapons/Rizorar_shot.wav");
  holdSound(m.machineGunSound, needs.has(FighterWeapon::Overheat), "Sounds/Weapons/Machingun.wav");
  holdSound(m.overheatSound, needs.has(FighterWeapon::Overheat), "Sounds/Overheat.wav");
  holdSound(m.missileLaunchSound, missiles, "Sounds/Weapons/Missile_launch.wav");
  holdSound(m.missileTravelSound, missiles, "Sounds/Weapons/Missile_travel.wav");
  holdSound(m.missileExplosionSound, missiles, "Sounds/ExplosionMissile.wav");
  holdSound(m.mineLaunchSound, needs.has(FighterWeapon::Mine), "Sounds/Weapons/Mine_launch.wav");
  const bool ramShield = needs.flags & ShipRamShield;
  m.ramShieldModel.reset(ramShield ? ResourceCache::acquireModel("Models/Effects/ram-shield.model") : nullptr);
  holdSound(m.ramShieldSound, ramShield, "Sounds/Duzevadod_shield.wav");
}

// A type in use flies in the next battle: without a model it has no hull to fly, as the resource cache would find.
// A ship file that cannot be read is logged by loadShipData, and the ship flies without mounts.
void requireShipData(ShipType& type) {
  if (type.params.ModelFile.empty()) {
    ResourceFile config;
    // The config is opened again only to choose the message: if it opens, the missing model name
    // is to blame, otherwise the file itself.
    const std::string fault = config.open(kShipsConfig) ? "names no model for it" : dataFileFault(kShipsConfig);
    throw Exception("Failed to load ship type " + std::string(type.name) + ": " + kShipsConfig + " " + fault);
  }
  loadShipData(type);
}

void unloadShipData(ShipType& type) {
  type.shape.reset();
  type.weaponMounts.clear();
  type.shapeBuilt = false;
  // The model and sounds are held only while dataLoaded is set, so this keeps a type that stays
  // unused from releasing them again at each call.
  if (!type.dataLoaded) return;
  type.model.release();
  for (ShipSound& sound : type.shipSounds) sound.sound.release();
  type.dataLoaded = false;
}

}  // namespace

void loadShipTypes() {
  // Clearing also drops the use counts and any pointer shipType gave out, so types must be
  // acquired after this. The rows go in before the config is read, because typeNamed finds only
  // types already in the map.
  shipTypes.clear();
  for (const ShipTypeRow& row : shipTypeTable) {
    ShipType& type = shipTypes[row.id].type;
    type.id = row.id;
    type.name = row.name;
    type.race = row.race;
    type.flags = row.flags;
  }
  ResourceStream input(kShipsConfig);
  readShipTypes(input);
}

void readShipTypes(std::istream& input) {
  ConfigTokenizer tokens(input);
  ConfigToken token;
  while (true) {
    const TokenType kind = tokens.next(token);
    if (kind == TokenType::End) return;
    if (kind == TokenType::Error) {
      reportReading(token.text);
      return;
    }
    // A line that does not start with a name, such as a comment, is skipped whole.
    if (kind != TokenType::Identifier) {
      tokens.readLine();
      continue;
    }
    // A malformed block ends the reading, since the place of the next one is unknown; types read
    // before it keep their values.
    if (!readBlock(tokens, token, typeNamed(token.text))) return;
  }
}

void acquireShipType(int id) {
  if (ShipTypeUse* use = useOf(id)) {
    ++use->useCount;
    acquireRace(use->type.race);
  }
}

void releaseShipType(int id) {
  if (ShipTypeUse* use = useOf(id)) {
    // Needs a matching acquire: one release too many leaves -1, and the next acquire only brings
    // the count to 0, which still counts as unused.
    --use->useCount;
    releaseRace(use->type.race);
  }
}

// Unlike acquiring or releasing, asking for an unknown id gives null without a warning.
ShipType* shipType(int id) {
  const auto found = shipTypes.find(id);
  return found == shipTypes.end() ? nullptr : &found->second.type;
}

void loadShipMediaInUse() {
  MediaNeeds needs;
  for (auto& [id, use] : shipTypes) {
    ShipType& type = use.type;
    // Brings the type in line with its count: an unused one gives up its data, a used one is
    // loaded if it is not yet.
    if (use.useCount < 1) {
      unloadShipData(type);
      continue;
    }
    requireShipData(type);
    needs.flags |= type.flags;
    // Ids 2 and 5 are the Sawtooth and Persuader rows of shipTypeTable; if those ids change, these
    // tests must follow.
    needs.sawtooth = needs.sawtooth || id == 2;
    needs.persuader = needs.persuader || id == 5;
    // Runs after requireShipData because the mounts come from the ship file. For fighter weapons
    // the level says which weapon it is, and so which sounds are needed.
    for (const WeaponMount& mount : type.weaponMounts) {
      if (mount.weaponType == weaponNumber(WeaponType::Fighter)) needs.fighterLevels.insert(mount.level);
    }
  }
  // Set once for all types together, so a sound stays as long as any used type needs it.
  setSharedMedia(needs);
}

void buildShipShapesInUse() {
  for (auto& [id, use] : shipTypes) {
    if (use.useCount < 1) continue;
    // Does nothing for a shape already built, so this can run before each battle.
    buildShipShape(use.type);
    // A model that loaded with no level gives no hull: nothing would hit the ship, and its death, a warp-in
    // and the carrier's return all need its shape.
    if (!use.type.shapeBuilt) {
      const std::string& name = use.type.params.ModelFile;
      throw Exception("Failed to load model " + name + ": the file " + dataFileFault(name));
    }
  }
}

void freeShipTypes() {
  sharedShipMedia = SharedShipMedia();
  // Use counts are not consulted, so no ship may still point to its type here.
  shipTypes.clear();
}

}  // namespace karvossa
