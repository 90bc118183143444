/*
 * Keeps the table of races, fills it from races.cfg and holds media for the races in use. Loading
 * the table zeroes the use counts, so races are acquired after it. Acquiring and releasing only
 * change the counts; loadRaceMediaInUse then loads or unloads to match them. The mine radii come
 * last, because they are taken from the loaded models.
 */
#include "world/race.h"

#include <algorithm>
#include <string_view>

#include "base/text_compare.h"
#include "core/config_range.h"
#include "core/config_tokenizer.h"
#include "core/resource_stream.h"
#include "render/model.h"
#include "render/resource_cache.h"

namespace karvossa {

std::array<Race, kRaceCount> races;
std::array<int32_t, kRaceCount> raceUseCounts{};

// A name's position is the race's index in races and raceUseCounts, and kMineModelRace depends on
// it as well, so the order must not change alone.
const std::array<const char*, kRaceCount> kRaceNames = {"Experimental", "Earth", "RizoRar", "Duzevadod", "Zurozaver"};

namespace {

// Zurozaver: the one race whose mines have a model.
constexpr int kMineModelRace = 4;
// Every star is stored and drawn each frame; far more than the shipped skies hold would only take memory.
constexpr int32_t kMostStars = 100000;

// In RaceSound order; the twelfth key keeps the spelling the files have always used.
const char* const kSoundKeys[kRaceSoundCount] = {
    "ProjectileFireSound",   "ProjectileBulletSound", "ProjectileImpactSound",   "ScatterFireSound",
    "ScatterBulletSound",    "ScatterImpactSound",    "HomingWeakFireSound",     "HomingWeakBulletSound",
    "HomingWeakImpactSound", "HomingStrongFireSound", "HomingStrongBulletSound", "HomingStrongImpaceSound",
    "BeamFastFireSound",     "BeamFastSound",         "BeamMediumFireSound",     "BeamMediumSound",
    "BeamSlowFireSound",     "BeamSlowSound"};

// Pairs a key in the file with the field it fills, so another plain string key needs only a row in
// the table.
struct TextKey {
  const char* name;
  std::string Race::*field;
};
const TextKey kTextKeys[] = {{"Name", &Race::name},
                             {"MineModelFile", &Race::mineModelFile},
                             {"ProjectileParticle", &Race::projectileParticle},
                             {"ScatterParticle", &Race::scatterParticle},
                             {"HomingWeakParticle", &Race::homingWeakParticle},
                             {"HomingStrongParticle", &Race::homingStrongParticle},
                             {"BeamFastParticle", &Race::beamFastParticle},
                             {"BeamMediumParticle", &Race::beamMediumParticle},
                             {"BeamSlowParticle", &Race::beamSlowParticle}};

struct ColourKey {
  const char* name;
  Vector3 Race::*field;
};
const ColourKey kColourKeys[] = {{"BeamFastColor", &Race::beamFastColor},
                                 {"BeamMediumColor", &Race::beamMediumColor},
                                 {"BeamSlowColor", &Race::beamSlowColor}};

const RaceParticle kParticleTextures[] = {
    {&Race::projectileParticle, &Race::projectileTexture}, {&Race::scatterParticle, &Race::scatterTexture},
    {&Race::homingWeakParticle, &Race::homingWeakTexture}, {&Race::homingStrongParticle, &Race::homingStrongTexture},
    {&Race::beamFastParticle, &Race::beamFastTexture},     {&Race::beamMediumParticle, &Race::beamMediumTexture},
    {&Race::beamSlowParticle, &Race::beamSlowTexture}};

template <typename Key, std::size_t N>
const Key* findKey(const Key (&keys)[N], std::string_view name) {
  // The result points into the static table and is null when no row matches.
  const auto found =
      std::find_if(std::begin(keys), std::end(keys), [&](const Key& k) { return equalsNoCase(k.name, name); });
  return found == std::end(keys) ? nullptr : found;
}

void readKey(ConfigTokenizer& tokens, std::string_view key, std::string_view raceName, Race& race) {
  // A lambda, because reading consumes a token: it must happen only in the two branches that want
  // a star count. A value of 250000 is held to 100000.
  const auto starCount = [&] {
    return clampConfigValue({"races.cfg", raceName, key}, tokens.readInt(), 0, kMostStars);
  };
  if (const TextKey* text = findKey(kTextKeys, key)) {
    race.*text->field = tokens.readString();
  } else if (const ColourKey* colour = findKey(kColourKeys, key)) {
    race.*colour->field = tokens.readVector();
  } else if (equalsNoCase(key, "SmokeColor")) {
    const Vector3 rgb = tokens.readVector();
    // Colour and alpha have separate keys that may come in either order, so setting one keeps the
    // other.
    race.smokeColor = Vector4(rgb, race.smokeColor.w);
  } else if (equalsNoCase(key, "SmokeAlpha")) {
    race.smokeColor.w = tokens.readFloat();
  } else if (equalsNoCase(key, "EnvironmentNebulas")) {
    tokens.readIntList(race.environment.nebulas);
  } else if (equalsNoCase(key, "EnvironmentPlanets")) {
    tokens.readIntList(race.environment.planets);
  } else if (equalsNoCase(key, "EnvironmentColors")) {
    tokens.readVectorList(race.environment.colors);
  } else if (equalsNoCase(key, "EnvironmentStarsMin")) {
    race.environment.starsMin = starCount();
  } else if (equalsNoCase(key, "EnvironmentStarsMax")) {
    race.environment.starsMax = starCount();
  } else {
    // An unknown key ends up here, matches no slot and leaves its value unread; the caller then
    // drops the rest of the line.
    for (int slot = 0; slot < kRaceSoundCount; ++slot) {
      if (equalsNoCase(key, kSoundKeys[slot])) race.soundFiles[static_cast<size_t>(slot)] = tokens.readString();
    }
  }
}

// Called on the line after the race name's; the block's first line (its brace) is dropped unread.
void readRaceBlock(ConfigTokenizer& tokens, ConfigToken& token, std::string_view raceName, Race& race) {
  tokens.readLine();
  while (true) {
    const TokenType kind = tokens.next(token);
    if (kind == TokenType::Identifier) {
      readKey(tokens, token.text, raceName, race);
    } else if (kind != TokenType::Hash) {
      // Any token other than a key or a hash ends the block, so the end of the input stops the
      // loop as well as a closing brace.
      return;
    }
    tokens.readLine();
  }
}

// The race's index, or -1.
int raceNamed(std::string_view name) {
  for (size_t i = 0; i < kRaceNames.size(); ++i) {
    if (equalsNoCase(kRaceNames[i], name)) return static_cast<int>(i);
  }
  return -1;
}

bool isRace(int race) { return race >= 0 && race < kRaceCount; }

}  // namespace

void Race::loadMedia() {
  if (mediaLoaded) return;
  // The other races' mines are never drawn (the HUD marks them) and keep the small default sphere.
  if (raceIndex(*this) == kMineModelRace && !mineModelFile.empty()) {
    mineModel.reset(ResourceCache::acquireModel(mineModelFile));
  }
  for (const RaceParticle& particle : kParticleTextures) {
    (this->*particle.texture).reset(ResourceCache::acquireTexture(this->*particle.file, 0, 0));
  }
  for (size_t slot = 0; slot < sounds.size(); ++slot) sounds[slot].reset(ResourceCache::acquireSound(soundFiles[slot]));
  mediaLoaded = true;
}

void Race::unloadMedia() {
  // Cleared before the early return, so that a race without loaded media also has its radius
  // looked at again. The radius already in the shape stays.
  mineRadiusSet = false;
  if (!mediaLoaded) return;
  mineModel.release();
  for (const RaceParticle& particle : kParticleTextures) (this->*particle.texture).release();
  for (SoundHandle& sound : sounds) sound.release();
  mediaLoaded = false;
}

void loadRaces() {
  raceUseCounts.fill(0);
  ResourceStream input("races.cfg");
  readRaces(input, races);
}

// Fields that the input does not mention keep the values they had in the records.
void readRaces(std::istream& input, std::array<Race, kRaceCount>& records) {
  ConfigTokenizer tokens(input);
  ConfigToken token;
  while (true) {
    const TokenType kind = tokens.next(token);
    if (kind == TokenType::End) return;
    // An identifier that names no race is passed over alone, without its line, so a race name is
    // still found when another word stands before it.
    if (kind != TokenType::Identifier) {
      tokens.readLine();
    } else if (const int race = raceNamed(token.text); race >= 0) {
      tokens.readLine();
      const auto index = static_cast<size_t>(race);
      // The name comes from the table and not from the token, because the token is refilled while
      // the block is read.
      readRaceBlock(tokens, token, kRaceNames[index], records[index]);
      tokens.readLine();
    }
  }
}

std::span<const RaceParticle> raceParticles() { return kParticleTextures; }

// Pointer subtraction gives an index only for an element of races, not for a record in another
// array passed to readRaces.
int raceIndex(const Race& race) { return static_cast<int>(&race - races.data()); }

void acquireRace(int race) {
  // An index outside the table, such as the -1 of an unknown name, is ignored.
  if (isRace(race)) ++raceUseCounts[static_cast<size_t>(race)];
}

void releaseRace(int race) {
  if (isRace(race)) --raceUseCounts[static_cast<size_t>(race)];
}

// A race whose count went from 1 to 0 and back to 1 between two calls keeps its media, since only
// the count at the time of the call matters.
void loadRaceMediaInUse() {
  for (int i = 0; i < kRaceCount; ++i) {
    Race& race = races[static_cast<size_t>(i)];
    // A release has no floor, so a count below zero is treated as unused too.
    if (raceUseCounts[static_cast<size_t>(i)] <= 0) {
      race.unloadMedia();
    } else {
      race.loadMedia();
    }
  }
}

void setMineRadii() {
  for (int i = 0; i < kRaceCount; ++i) {
    Race& race = races[static_cast<size_t>(i)];
    if (raceUseCounts[static_cast<size_t>(i)] <= 0 || race.mineRadiusSet) continue;
    if (race.mineModel && !race.mineModel->levels.empty()) race.mineShape.setRadius(race.mineModel->boundingRadius);
    // Set even when there was no model to measure, so each race is handled once until its media
    // are unloaded. Run before the models are loaded, this would settle on the default radius.
    race.mineRadiusSet = true;
  }
}

void unloadRaceMedia() {
  // The use counts are left alone, so a later loadRaceMediaInUse brings back the media of every
  // race still counted.
  for (Race& race : races) race.unloadMedia();
}

}  // namespace karvossa
