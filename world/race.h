// The five races (0 Experimental, 1 Earth, 2 RizoRar, 3 Duzevadod, 4 Zurozaver), read from races.cfg at
// start-up: the look and sound of their weapons, their mines, the colour of their ships' smoke and the
// ingredients of their battles' backdrop. Each field keeps the name of the key that sets it.
//
// `races` lives for the whole run. A race whose use count is above 0 loads its media at battle entry, the others
// free theirs then. Reading races.cfg is silent: a missing file, unknown keys and names leave the defaults, and a
// block ends at "}", at the first line that starts with neither an identifier nor "#", or at the end of input.
// Only a star count outside 0 to 100,000 is reported: it is clamped, with a warning naming race and key.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <span>
#include <string>
#include <vector>

#include "base/vector.h"
#include "render/backdrop_plan.h"
#include "render/resource_handle.h"
#include "world/sphere_shape.h"

namespace karvossa {

constexpr int kRaceCount = 5;
constexpr int kRaceSoundCount = 18;

// The sound slots in races.cfg order (the keys are listed in race.cpp).
enum RaceSound : int {
  ProjectileFireSound,
  ProjectileBulletSound,
  ProjectileImpactSound,
  ScatterFireSound,
  ScatterBulletSound,
  ScatterImpactSound,
  HomingWeakFireSound,
  HomingWeakBulletSound,
  HomingWeakImpactSound,
  HomingStrongFireSound,
  HomingStrongBulletSound,
  HomingStrongImpactSound,
  BeamFastFireSound,
  BeamFastSound,
  BeamMediumFireSound,
  BeamMediumSound,
  BeamSlowFireSound,
  BeamSlowSound,
};

class Race {
 public:
  Race() = default;
  Race(const Race&) = delete;
  Race& operator=(const Race&) = delete;

  // Acquires the mine model (race 4 only), the particle textures and the sounds; nothing when loaded.
  void loadMedia();
  // Releases them and forgets the mine radius.
  void unloadMedia();

  std::string mineModelFile;
  std::string projectileParticle;
  std::string scatterParticle;
  std::string homingWeakParticle;
  std::string homingStrongParticle;
  std::string beamFastParticle;
  std::string beamMediumParticle;
  std::string beamSlowParticle;
  std::array<std::string, kRaceSoundCount> soundFiles;
  SphereShape mineShape{0.2f};
  ModelHandle mineModel;
  TextureHandle projectileTexture;
  TextureHandle scatterTexture;
  TextureHandle homingWeakTexture;
  TextureHandle homingStrongTexture;
  TextureHandle beamFastTexture;
  Vector3 beamFastColor;
  TextureHandle beamMediumTexture;
  Vector3 beamMediumColor;
  TextureHandle beamSlowTexture;
  Vector3 beamSlowColor;
  std::array<SoundHandle, kRaceSoundCount> sounds;
  bool mediaLoaded = false;
  bool mineRadiusSet = false;
  // The sky of the race's battles: its nebulas, planets, tints and star count.
  BackdropRecipe environment;
  std::string name;
  Vector4 smokeColor{0.1f, 0.1f, 0.1f, 0.3f};
};

extern std::array<Race, kRaceCount> races;
extern std::array<int32_t, kRaceCount> raceUseCounts;

// A weapon family's particle in a race: the file races.cfg names and the texture loaded from it.
struct RaceParticle {
  std::string Race::*file;
  TextureHandle Race::*texture;
};
// The particles of the families that have one, which every race loads.
std::span<const RaceParticle> raceParticles();

// The names that open each race's block, by race number.
extern const std::array<const char*, kRaceCount> kRaceNames;

// Resets the use counts and reads races.cfg through the search roots into the records.
void loadRaces();
// Reads races.cfg text into records indexed by race number.
void readRaces(std::istream& input, std::array<Race, kRaceCount>& records);
int raceIndex(const Race& race);
// A race number outside 0 to 4 is ignored.
void acquireRace(int race);
void releaseRace(int race);
// Battle entry, before the batch load: the races in use load their media, the others free theirs.
void loadRaceMediaInUse();
// After the batch load: the mine shapes of the races in use take their mine model's bounding radius.
void setMineRadii();
// Shutdown: every race frees its media.
void unloadRaceMedia();

}  // namespace karvossa
