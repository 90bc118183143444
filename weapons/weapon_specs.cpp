/*
 * Reads the text of weapons.cfg into global records, guided by one table that pairs each section
 * name with a shape and a record. readWeaponSpecs looks up the name that starts a line,
 * readSection picks the concrete record type from the shape, and readBlock feeds the block line by
 * line to the readKey overload of that type. An overload for a derived type passes the line to its
 * base type's overload first, so inherited keys work too. Pulse beams and freeze mines get further
 * values once their block is done. Reading overlays what the records already hold;
 * resetWeaponSpecs brings the defaults back.
 */
#include "weapons/weapon_specs.h"

#include <algorithm>
#include <cmath>

#include "base/text_compare.h"
#include "core/config_range.h"
#include "core/config_tokenizer.h"
#include "core/resource_stream.h"

namespace karvossa {

namespace sections {
// The defaults are set by constant initialisation, before any start-up code runs, and a pointer to
// a record stays valid for the whole run.
GunSpec ProjectileLow, ProjectileMedium, ProjectileHigh, ProjectileVeryHigh;
HomingSpec HomingWeakLow, HomingWeakMedium, HomingWeakHigh, HomingWeakVeryHigh;
HomingSpec HomingStrongLow, HomingStrongMedium, HomingStrongHigh, HomingStrongVeryHigh;
ScatterSpec ScatterLow, ScatterMedium, ScatterHigh;
MineSpec MineExplosiveLow, MineExplosiveMedium, MineExplosiveHigh, MineExplosiveVeryHigh;
MineSpec MineTimedMedium, MineTimedHigh, MineTimedExtreme;
MineSpec MineClusterMedium, MineClusterHigh;
MineSpec MineFreezeShort, MineFreezeMedium, MineFreezeLong;
PulseBeamSpec BeamFastLow, BeamFastMedium, BeamFastHigh;
BeamSpec BeamMediumLow, BeamMediumMedium, BeamMediumHigh;
ElectricBeamSpec BeamSlowVeryHigh, BeamSlowExtreme, BeamSlowUltra;
GunSpec Fighter, FighterPersuader, FighterSawtooth, FighterAimed, FighterDisruptor;
BeamSpec FighterBeam;
MineSpec FighterMine;
HomingSpec FighterMissile;
GunSpec FighterOverheat, FighterAdvAlpha, FighterAdvBeta, FighterAdvGamma;
GunSpec FighterRizoRar, FighterDuzevadod, FighterZurozaver;
WeaponSpec AniwerGravity, ReymReflectorWall, ZurozaverWarpGate;
}  // namespace sections

namespace {

using enum WeaponShape;
namespace s = sections;

// A fast beam's pulses are laid out one by one every frame it is drawn.
constexpr int32_t kMostPulses = 100;

// The shape must name the record's real type: readSection, resetWeaponSpecs and bulletDuration
// cast the base down by it without a check, and a wrong pair could touch memory outside the
// record. A new record needs a line here, or it is neither found by name, read nor reset. Names
// must differ by more than letter case, since the lookup stops at the first match.
const std::vector<WeaponSection> kSections = {
    {"ProjectileLow", Gun, &s::ProjectileLow},
    {"ProjectileMedium", Gun, &s::ProjectileMedium},
    {"ProjectileHigh", Gun, &s::ProjectileHigh},
    {"ProjectileVeryHigh", Gun, &s::ProjectileVeryHigh},
    {"HomingWeakLow", Homing, &s::HomingWeakLow},
    {"HomingWeakMedium", Homing, &s::HomingWeakMedium},
    {"HomingWeakHigh", Homing, &s::HomingWeakHigh},
    {"HomingWeakVeryHigh", Homing, &s::HomingWeakVeryHigh},
    {"HomingStrongLow", Homing, &s::HomingStrongLow},
    {"HomingStrongMedium", Homing, &s::HomingStrongMedium},
    {"HomingStrongHigh", Homing, &s::HomingStrongHigh},
    {"HomingStrongVeryHigh", Homing, &s::HomingStrongVeryHigh},
    {"ScatterLow", Scatter, &s::ScatterLow},
    {"ScatterMedium", Scatter, &s::ScatterMedium},
    {"ScatterHigh", Scatter, &s::ScatterHigh},
    {"MineExplosiveLow", Mine, &s::MineExplosiveLow},
    {"MineExplosiveMedium", Mine, &s::MineExplosiveMedium},
    {"MineExplosiveHigh", Mine, &s::MineExplosiveHigh},
    {"MineExplosiveVeryHigh", Mine, &s::MineExplosiveVeryHigh},
    {"MineTimedMedium", Mine, &s::MineTimedMedium},
    {"MineTimedHigh", Mine, &s::MineTimedHigh},
    {"MineTimedExtreme", Mine, &s::MineTimedExtreme},
    {"MineClusterMedium", Mine, &s::MineClusterMedium},
    {"MineClusterHigh", Mine, &s::MineClusterHigh},
    {"MineFreezeShort", FreezeMine, &s::MineFreezeShort},
    {"MineFreezeMedium", FreezeMine, &s::MineFreezeMedium},
    {"MineFreezeLong", FreezeMine, &s::MineFreezeLong},
    {"BeamFastLow", PulseBeam, &s::BeamFastLow},
    {"BeamFastMedium", PulseBeam, &s::BeamFastMedium},
    {"BeamFastHigh", PulseBeam, &s::BeamFastHigh},
    {"BeamMediumLow", Beam, &s::BeamMediumLow},
    {"BeamMediumMedium", Beam, &s::BeamMediumMedium},
    {"BeamMediumHigh", Beam, &s::BeamMediumHigh},
    {"BeamSlowVeryHigh", ElectricBeam, &s::BeamSlowVeryHigh},
    {"BeamSlowExtreme", ElectricBeam, &s::BeamSlowExtreme},
    {"BeamSlowUltra", ElectricBeam, &s::BeamSlowUltra},
    {"Fighter", Gun, &s::Fighter},
    {"FighterPersuader", Gun, &s::FighterPersuader},
    {"FighterSawtooth", Gun, &s::FighterSawtooth},
    {"FighterAimed", Gun, &s::FighterAimed},
    {"FighterDisruptor", Gun, &s::FighterDisruptor},
    {"FighterBeam", Beam, &s::FighterBeam},
    {"FighterMine", Mine, &s::FighterMine},
    {"FighterMissile", Homing, &s::FighterMissile},
    {"FighterOverheat", Gun, &s::FighterOverheat},
    {"FighterAdvAlpha", Gun, &s::FighterAdvAlpha},
    {"FighterAdvBeta", Gun, &s::FighterAdvBeta},
    {"FighterAdvGamma", Gun, &s::FighterAdvGamma},
    {"FighterRizoRar", Gun, &s::FighterRizoRar},
    {"FighterDuzevadod", Gun, &s::FighterDuzevadod},
    {"FighterZurozaver", Gun, &s::FighterZurozaver},
    {"AniwerGravity", Base, &s::AniwerGravity},
    {"ReymReflectorWall", Base, &s::ReymReflectorWall},
    {"ZurozaverWarpGate", Base, &s::ZurozaverWarpGate},
};

// One key line of a block: the first matching name reads the value into its field.
class KeyLine {
 public:
  KeyLine(ConfigTokenizer& tokens, std::string_view key) : tokens_(tokens), key_(key) {}

  // Reads a value only after the name has matched, so a false return has taken nothing from the
  // tokenizer and the next name in an || chain can be tried.
  bool real(const char* name, float& field) {
    if (!matches(name)) return false;
    field = tokens_.readFloat();
    return true;
  }
  bool integer(const char* name, int32_t& field) {
    if (!matches(name)) return false;
    field = tokens_.readInt();
    return true;
  }
  // Once a name has matched, done_ makes all later tests fail. The readKey overloads rely on this:
  // they return nothing, so a derived overload goes on testing its own names after the base one
  // has used the line, and must not read a second value from it.
  bool matches(const char* name) {
    if (done_ || !equalsNoCase(key_, name)) return false;
    done_ = true;
    return true;
  }
  float readFloat() { return tokens_.readFloat(); }
  bool done() const { return done_; }

 private:
  ConfigTokenizer& tokens_;
  // A view of the caller's token text, so a KeyLine must not be used once that token is read anew.
  std::string_view key_;
  bool done_ = false;
};

// The || chain stops at the first name that matches. An unknown key sets no field and is no error.
void readKey(KeyLine& line, WeaponSpec& spec) {
  line.real("FireInterval", spec.FireInterval) || line.real("BulletSpeed", spec.BulletSpeed) ||
      line.real("StartDuration", spec.StartDuration) || line.real("StartPowerupRadius", spec.StartPowerupRadius);
}

void readKey(KeyLine& line, GunSpec& spec) {
  readKey(line, static_cast<WeaponSpec&>(spec));
  line.real("FireAccuracy", spec.FireAccuracy) || line.integer("FireBurstCount", spec.FireBurstCount) ||
      line.real("FireBurstPause", spec.FireBurstPause) || line.real("BulletDuration", spec.BulletDuration) ||
      line.real("BulletDamage", spec.BulletDamage);
}

void readKey(KeyLine& line, HomingSpec& spec) {
  readKey(line, static_cast<GunSpec&>(spec));
  line.real("BulletTurn", spec.BulletTurn);
}

void readKey(KeyLine& line, ScatterSpec& spec) {
  readKey(line, static_cast<GunSpec&>(spec));
  line.integer("ScatterCount", spec.ScatterCount) || line.real("ScatterInterval", spec.ScatterInterval);
}

void readKey(KeyLine& line, BeamSpec& spec) {
  readKey(line, static_cast<WeaponSpec&>(spec));
  if (line.matches("BeamLength")) {
    spec.BeamLength = line.readFloat();
    // Half the length is used only while the target length is still 0. BeamLength 400 alone gives
    // 200; a nonzero BeamMaxTargetLength read earlier is kept, and one read later replaces the
    // 200.
    if (spec.BeamMaxTargetLength == 0) spec.BeamMaxTargetLength = spec.BeamLength * 0.5f;
  } else if (line.matches("BeamTurn")) {
    // The sine from the unrounded cosine: near 1 the float one would lose most of the sine's digits.
    const double cosine = std::cos(static_cast<double>(line.readFloat() * 0.033333335f));
    // The factor above turns radians per second into radians per step of a thirtieth of a second:
    // BeamTurn 3 gives 0.1, so a cosine of about 0.995 and a sine of about 0.0998. The sine comes
    // from a square root, so the sign of BeamTurn is lost.
    spec.beamTurnCos = static_cast<float>(cosine);
    spec.beamTurnSin = static_cast<float>(std::sqrt(std::max(0.0, 1 - cosine * cosine)));
  }
  line.real("StartTracerWidth", spec.StartTracerWidth) || line.real("BeamDuration", spec.BeamDuration) ||
      line.real("BeamMaxTargetLength", spec.BeamMaxTargetLength) || line.real("BeamWidth", spec.BeamWidth) ||
      line.real("BeamDamage", spec.BeamDamage) || line.real("EndDuration", spec.EndDuration);
}

void readKey(KeyLine& line, PulseBeamSpec& spec) {
  readKey(line, static_cast<BeamSpec&>(spec));
  line.real("PulseDuration", spec.PulseDuration) || line.integer("PulseCount", spec.PulseCount) ||
      line.real("PulseLength", spec.PulseLength);
}

void readKey(KeyLine& line, ElectricBeamSpec& spec) {
  readKey(line, static_cast<BeamSpec&>(spec));
  line.integer("ElectricCount", spec.ElectricCount) || line.integer("ElectricSegments", spec.ElectricSegments) ||
      line.real("ElectricSmooth", spec.ElectricSmooth) || line.real("ElectricRadius", spec.ElectricRadius) ||
      line.real("ElectricWidth", spec.ElectricWidth);
}

void readKey(KeyLine& line, MineSpec& spec) {
  readKey(line, static_cast<WeaponSpec&>(spec));
  line.real("FireAccuracy", spec.FireAccuracy) || line.real("FireMaxDistance", spec.FireMaxDistance) ||
      line.real("MineTimeout", spec.MineTimeout) || line.real("MineSlowdown", spec.MineSlowdown) ||
      line.real("MineTriggerRadius", spec.MineTriggerRadius) || line.real("ExplosionRadius", spec.ExplosionRadius) ||
      line.real("ExplosionDamage", spec.ExplosionDamage);
}

// The block's key lines, up to the first line that does not begin with an identifier.
template <class Spec, class ExtraKey>
void readBlock(ConfigTokenizer& tokens, Spec& spec, ExtraKey extraKey) {
  ConfigToken token;
  // The token that ends the loop, normally the closing brace, is already taken; readWeaponSpecs
  // then drops the rest of its line.
  while (tokens.next(token) == TokenType::Identifier) {
    KeyLine line(tokens, token.text);
    readKey(line, spec);
    // Runs after the record's own keys and can claim only a line they left.
    extraKey(line);
    tokens.readLine();
  }
}

template <class Spec>
void readBlock(ConfigTokenizer& tokens, Spec& spec) {
  readBlock(tokens, spec, [](KeyLine&) {});
}

// "=" on the name's line and "{" on the next; false leaves the section unread.
bool readOpener(ConfigTokenizer& tokens) {
  ConfigToken token;
  // Tokens read before a failure are not put back. readWeaponSpecs goes on from there, and the
  // block's key lines pass by because no section bears such a name.
  if (tokens.next(token) != TokenType::Equals) return false;
  tokens.readLine();
  if (tokens.next(token) != TokenType::OpenBrace) return false;
  tokens.readLine();
  return true;
}

void readSection(ConfigTokenizer& tokens, const WeaponSection& section) {
  // A section that does not open still goes through the switch, because the PulseBeam and
  // FreezeMine cases set values whether or not a block was read.
  const bool opened = readOpener(tokens);
  WeaponSpec* record = section.record;
  switch (section.shape) {
    case Base:
      if (opened) readBlock(tokens, *record);
      break;
    case Gun:
      if (opened) readBlock(tokens, static_cast<GunSpec&>(*record));
      break;
    case Homing:
      if (opened) readBlock(tokens, static_cast<HomingSpec&>(*record));
      break;
    case Scatter:
      if (opened) readBlock(tokens, static_cast<ScatterSpec&>(*record));
      break;
    case Beam:
      if (opened) readBlock(tokens, static_cast<BeamSpec&>(*record));
      break;
    case PulseBeam: {
      auto& spec = static_cast<PulseBeamSpec&>(*record);
      if (opened) readBlock(tokens, spec);
      spec.PulseCount = clampConfigValue({"weapons.cfg", section.name, "PulseCount"}, spec.PulseCount, 0, kMostPulses);
      // Spaces the pulses so that the last one ends with the beam: BeamDuration 1.0, PulseDuration
      // 0.2 and 5 pulses give 0.8 / 4 = 0.2, with the last start at 0.8. With 1 pulse the division
      // would be by zero, so 0 or 1 takes a spacing just over one pulse. This has to wait for the
      // whole block, as its keys may come in any order, and for the clamp.
      spec.pulseSpacing = spec.PulseCount > 1
                              ? (spec.BeamDuration - spec.PulseDuration) / static_cast<float>(spec.PulseCount - 1)
                              : spec.PulseDuration + 0.000001f;
      break;
    }
    case ElectricBeam:
      if (opened) readBlock(tokens, static_cast<ElectricBeamSpec&>(*record));
      break;
    case Mine:
      if (opened) readBlock(tokens, static_cast<MineSpec&>(*record));
      break;
    case FreezeMine: {
      auto& spec = static_cast<MineSpec&>(*record);
      float freezeSeconds = 0;
      if (opened) readBlock(tokens, spec, [&](KeyLine& line) { line.real("FreezeDuration", freezeSeconds); });
      // Assigned in every case, so an ExplosionDamage key in a freeze block has no effect, and a
      // block without FreezeDuration leaves 0.
      spec.ExplosionDamage = freezeSeconds;
      break;
    }
  }
}

const WeaponSection* sectionNamed(std::string_view name) {
  for (const WeaponSection& section : kSections) {
    if (equalsNoCase(name, section.name)) return &section;
  }
  return nullptr;
}

}  // namespace

// The table is filled by dynamic initialisation, so this and the functions that use it must not be
// called from another source file's static initialisers.
const std::vector<WeaponSection>& weaponSections() { return kSections; }

// Assigns through the concrete type so that the added fields are reset too; assigning a plain
// WeaponSpec would restore only the four common ones. Derived values go as well: pulseSpacing
// returns to 1.0. Without a call to this before a second reading, keys absent from the new text
// keep their earlier values.
void resetWeaponSpecs() {
  for (const WeaponSection& section : kSections) {
    WeaponSpec* record = section.record;
    switch (section.shape) {
      case Base:
        *record = WeaponSpec();
        break;
      case Gun:
        static_cast<GunSpec&>(*record) = GunSpec();
        break;
      case Homing:
        static_cast<HomingSpec&>(*record) = HomingSpec();
        break;
      case Scatter:
        static_cast<ScatterSpec&>(*record) = ScatterSpec();
        break;
      case Beam:
        static_cast<BeamSpec&>(*record) = BeamSpec();
        break;
      case PulseBeam:
        static_cast<PulseBeamSpec&>(*record) = PulseBeamSpec();
        break;
      case ElectricBeam:
        static_cast<ElectricBeamSpec&>(*record) = ElectricBeamSpec();
        break;
      case Mine:
      case FreezeMine:
        static_cast<MineSpec&>(*record) = MineSpec();
        break;
    }
  }
}

void loadWeaponSpecs() {
  ResourceStream input("weapons.cfg");
  readWeaponSpecs(input);
}

void readWeaponSpecs(std::istream& input) {
  ConfigTokenizer tokens(input);
  ConfigToken token;
  while (tokens.next(token) != TokenType::End) {
    if (token.type == TokenType::Identifier) {
      if (const WeaponSection* section = sectionNamed(token.text)) readSection(tokens, *section);
    }
    // Needed on both paths: after a section it clears the rest of the line where the block ended,
    // and otherwise it skips a line that names no section.
    tokens.readLine();
  }
}

// Points at the global record itself, not a copy. The caller sees only the base type and must know
// the section's shape before casting it down.
const WeaponSpec* findWeaponSpec(std::string_view name) {
  const WeaponSection* section = sectionNamed(name);
  return section ? section->record : nullptr;
}

// Finds the shape by the record's address, not its contents, so a copy of a gun record gives 0.
// The shape must be known before the cast, because a WeaponSpec carries no type information.
float bulletDuration(const WeaponSpec& spec) {
  for (const WeaponSection& section : weaponSections()) {
    if (section.record != &spec) continue;
    const bool gun = section.shape == WeaponShape::Gun || section.shape == WeaponShape::Homing ||
                     section.shape == WeaponShape::Scatter;
    return gun ? static_cast<const GunSpec&>(spec).BulletDuration : 0;
  }
  return 0;
}

}  // namespace karvossa
