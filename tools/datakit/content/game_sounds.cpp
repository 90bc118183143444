/*
 * Builds the game's sound effects from oscillators, filtered noise and envelopes, and stores them
 * as mono sound files. Small builders return a Signal for a kind of sound, such as a decaying
 * tone, an explosion or a steady hum, and the race builders vary these by a race index from 0 to
 * 3. makeGameSounds layers them, finishes each as a one-shot or a loop at the level of its kind,
 * and collects the results, which addGameSounds writes out. Noise takes its seed from constants,
 * and layers are balanced against each other before the final level is set.
 */
#include "tools/datakit/content/game_sounds.h"

#include <cmath>

#include "core/file_paths.h"
#include "tools/datakit/content/data_set.h"
#include "tools/datakit/formats/sample_file_writer.h"
#include "tools/datakit/content/sound_synth.h"

namespace karvossa {

namespace {

// The mix: every sound's loudness (its loudest 50 ms as RMS, dBFS) by its kind. The interface and HUD cues
// sit under the weapons, the steady hums of engines, shields and projectiles in flight under the shots, and
// explosions and break-ups on top, larger ones louder.
constexpr float kInterfaceLevel = -23;
constexpr float kHudCueLevel = -20;
constexpr float kHumLevel = -22;  // engines, shields, projectiles in flight
constexpr float kBeamLevel = -18;
constexpr float kBoostLevel = -16;
constexpr float kEffectLevel = -15;  // warps, teleport, power-down, overheat
constexpr float kWeaponLevel = -13;  // shots, launches, hits
constexpr float kCollisionLevel = -12;
constexpr float kStoryLevel = -10;  // the cell door of the story
constexpr float kMissileExplosionLevel = -9.5f;
constexpr float kShockwaveLevel = -10;
constexpr float kSmallExplosionLevel = -8.5f;
constexpr float kMineExplosionLevel = -8;
constexpr float kLargeExplosionLevel = -5.5f;

// A decaying tone.
Signal ping(float seconds, float from, float to, float timeConstant) {
  Signal s = sine(seconds, from, to);
  decay(s, 0.001f, timeConstant);
  return s;
}

// Filtered noise that decays.
Signal burst(float seconds, uint32_t seed, float cutoff, float timeConstant) {
  Signal s = noise(seconds, seed);
  // Running the same filter twice cuts the highs more steeply than one pass would.
  lowpass(s, cutoff);
  lowpass(s, cutoff);
  decay(s, 0.002f, timeConstant);
  return s;
}

// Inharmonic partials ringing down: metal.
Signal metal(float seconds, float base, float timeConstant) {
  // The signal starts empty, so this relies on mix growing it to fit the first partial. Higher
  // partials are weaker and die sooner: the fourth, at 6.63 times the base, has a quarter of the
  // gain and a quarter of the time constant.
  Signal s;
  const float ratios[] = {1.0f, 2.29f, 4.06f, 6.63f};
  for (int i = 0; i < 4; ++i)
    mix(s, ping(seconds, base * ratios[i], base * ratios[i], timeConstant / (1 + i)), 1.0f / (1 + i));
  return s;
}

// Four layers: a noise body, an 80 ms high crack, a low rumble and a falling thump. The three
// noise layers use seed, seed + 1 and seed + 2 so that they differ. The tail sets the rumble's
// decay directly and scales the others: a tail of 1.1 gives the body 0.385 and the thump 0.33.
Signal explosion(float seconds, uint32_t seed, float cutoff, float rumbleHz, float tail) {
  Signal s = burst(seconds, seed, cutoff, tail * 0.35f);
  Signal crack = noise(0.08f, seed + 1);
  highpass(crack, 1500);
  decay(crack, 0.0005f, 0.02f);
  mix(s, crack, 0.6f);
  Signal rumble = noise(seconds, seed + 2);
  lowpass(rumble, rumbleHz * 2);
  lowpass(rumble, rumbleHz * 2);
  decay(rumble, 0.02f, tail);
  mix(s, rumble, 3.0f);
  Signal thump = sine(seconds, rumbleHz * 2, rumbleHz * 0.7f);
  decay(thump, 0.003f, tail * 0.3f);
  mix(s, thump, 0.8f);
  // Saturation comes last so that it acts on the sum and the layers distort together.
  saturate(s, 1.5f);
  return s;
}

// A steady loop: noise shaped by a filter plus a hum whose partials repeat exactly in the loop length.
Signal hum(float seconds, uint32_t seed, float hz, float noiseCutoff, float noiseGain, float pulseHz) {
  Signal s = noise(seconds, seed);
  lowpass(s, noiseCutoff);
  lowpass(s, noiseCutoff);
  for (float& v : s) v *= noiseGain;
  mix(s, sine(seconds, hz, hz), 0.5f);
  mix(s, sine(seconds, hz * 2, hz * 2), 0.25f);
  // The saw starts at the third harmonic, and the filter at twice that frequency softens its upper
  // partials.
  Signal buzz = saw(seconds, hz * 3, hz * 3);
  lowpass(buzz, hz * 6);
  mix(s, buzz, 0.2f);
  // The level swings between 0.5 and 1.0, pulseHz times a second. It is applied after all layers
  // are in, so noise and tones pulse together.
  shape(s, [pulseHz](float t) { return 0.75f + 0.25f * std::sin(6.2831853f * pulseHz * t); });
  return s;
}

// The position of an entry in the table of races is the race index the builders take. Seeds lie
// 100 apart, and the offsets added to them reach 32 at most, so no two races share one.
struct RaceVoice {
  const char* name;
  uint32_t seed;
  float pitch;
  bool boosts;  // the race flies fighters, whose data files ask for the boost sounds
};

// Per-race weapon timbres: Earth punchy and mechanical, RizoRar wet and pulsing, Duzevadod low and humming,
// Zurozaver glassy and ringing.
Signal raceShot(int race, float pitch, uint32_t seed, float length) {
  // Races 0 to 2 have their own case and index 3 takes the default. Pitch scales the tonal layers,
  // while the noise layers mostly keep fixed cutoffs.
  Signal s;
  switch (race) {
    case 0: {
      s = burst(length, seed, 3000, length * 0.25f);
      mix(s, ping(length, 180 * pitch, 60 * pitch, length * 0.3f), 1.2f);
      Signal snap = square(0.03f, 900 * pitch, 400 * pitch);
      decay(snap, 0.001f, 0.01f);
      mix(s, snap, 0.3f);
      saturate(s, 2.0f);
      break;
    }
    case 1: {
      s = fm(length, 300 * pitch, 0.5f, 4.0f);
      // A flutter of 22 swings a second between 0.2 and 1.0 of the level.
      shape(s, [](float t) { return 0.6f + 0.4f * std::sin(6.2831853f * 22 * t); });
      bandpass(s, 1800 * pitch, 300 * pitch, 3.0f);
      decay(s, 0.004f, length * 0.35f);
      Signal squelch = burst(length, seed, 700, length * 0.3f);
      bandpass(squelch, 900, 250, 5.0f);
      mix(s, squelch, 1.5f);
      break;
    }
    case 2: {
      s = saw(length, 90 * pitch, 45 * pitch);
      lowpass(s, 500);
      mix(s, sine(length, 45 * pitch, 30 * pitch), 0.8f);
      decay(s, 0.01f, length * 0.4f);
      Signal grit = burst(length, seed, 400, length * 0.2f);
      mix(s, grit, 0.8f);
      saturate(s, 2.5f);
      break;
    }
    default: {
      // The highest partial must stay below half the sample rate. The fast beam reaches a pitch of
      // 1.1 * 1.3 = 1.43, so the base is 2002 Hz and the fourth partial about 13.3 kHz, under the
      // 22.05 kHz limit.
      s = metal(length, 1400 * pitch, length * 0.5f);
      mix(s, ping(length, 3200 * pitch, 2600 * pitch, length * 0.2f), 0.5f);
      Signal glass = burst(0.05f, seed, 12000, 0.01f);
      highpass(glass, 4000);
      mix(s, glass, 0.4f);
      break;
    }
  }
  return s;
}

// A noise burst, duller for race 2, with the race's own shot at a lower pitch beneath it, so a hit
// resembles the weapon that fired. The shot gets another seed so its noise is not the burst's.
Signal raceImpact(int race, uint32_t seed) {
  Signal s = burst(0.35f, seed, race == 2 ? 900 : 3500, 0.08f);
  mix(s, raceShot(race, 0.7f, seed + 5, 0.3f), 0.6f);
  return s;
}

// A travelling projectile: a loop of filtered noise with the race's tone under it.
Signal raceFlight(int race, uint32_t seed, float pitch) {
  // The race index reads the tone table directly, so it must be 0 to 3; there is no default as in
  // raceShot.
  const float seconds = 1.0f;
  const float tones[] = {600, 220, 70, 1800};
  Signal s = hum(seconds, seed, tones[race] * pitch, race == 3 ? 9000 : 2500, 1.5f, race == 1 ? 8 : 4);
  if (race == 3) mix(s, sine(seconds, tones[race] * 1.5f, tones[race] * 1.5f), 0.3f);
  return s;
}

// A beam's steady sound: its hum, brighter for faster beams.
Signal raceBeam(int race, uint32_t seed, float brightness) {
  const float tones[] = {110, 82.5f, 55, 440};
  Signal s = hum(2.0f, seed, tones[race], 1200 * brightness, 0.8f, race == 1 ? 6 : 2);
  // The 10 s time constant is long against the 2 s signal, so the lowest partial rings almost
  // steadily instead of dying away.
  if (race == 3) mix(s, metal(2.0f, 1760, 10.0f), 0.15f);
  // Equal start and end frequencies hold the band still: at 1200 Hz for the fast beam, 900 for the
  // medium and 600 for the slow.
  if (race == 1) bandpass(s, 600 * brightness, 600 * brightness, 1.2f);
  return s;
}

Signal engine(int race, uint32_t seed, float brightness) {
  const float tones[] = {55, 65, 41.25f, 110};
  Signal s = hum(2.0f, seed, tones[race], 500 * brightness, 2.0f, 1);
  // The whine lies four octaves above the engine's tone, 55 * 16 = 880 Hz for race 0. Brightness
  // raises both its gain and the noise cutoff, which is how the boost loop is made from the same
  // engine.
  Signal whine = sine(2.0f, tones[race] * 16, tones[race] * 16);
  mix(s, whine, 0.05f * brightness);
  return s;
}

Signal boostRoar(uint32_t seed, float hz) {
  Signal s = noise(1.2f, seed);
  bandpass(s, 300, 2500, 1.5f);
  // A straight rise over 80 ms multiplied by an exponential fall that already runs from the start,
  // so the peak is about 0.85.
  shape(s, [](float t) { return std::min(t / 0.08f, 1.0f) * std::exp(-t / 0.5f); });
  mix(s, sine(1.2f, hz, hz * 3), 0.3f);
  return s;
}

Signal machineGunLoop() {
  // Twelve shots in 0.8 s: 15 rounds a second, each a little different.
  Signal s(sampleCount(0.85f), 0);
  // The thirteenth shot starts at 0.81 s, one loop of 0.8 s after the first at 0.01 s and at the
  // same pitch. It fills the extra 0.05 s, which the caller passes as the crossfade.
  for (int i = 0; i < 13; ++i) {
    Signal shot = raceShot(0, 1.4f + 0.03f * (i % 3), 900 + static_cast<uint32_t>(i), 0.06f);
    // Each shot starts a little after its slot, so none begins right at the loop point.
    mix(s, shot, 1.0f, 0.01f + static_cast<float>(i) * (0.8f / 12));
  }
  // The last shot runs to about 0.87 s, so the signal is cut back to its intended length.
  s.resize(sampleCount(0.85f));
  return s;
}

}  // namespace

std::vector<SoundAsset> makeGameSounds() {
  std::vector<SoundAsset> sounds;
  // The signal is taken by value, so a caller's named signal is copied and only the copy is moved
  // on.
  auto oneShot = [&sounds](const std::string& name, Signal s, float level) {
    sounds.push_back({name, false, finishOneShot(std::move(s), level)});
  };
  // The crossfade is in seconds and is taken from the signal's own length, so a loop has to be
  // rendered longer than the stretch it repeats.
  auto loop = [&sounds](const std::string& name, Signal s, float crossfade, float level) {
    sounds.push_back({name, true, finishLoop(std::move(s), crossfade, level)});
  };

  // Interface and HUD.
  {
    Signal click = burst(0.03f, 11, 9000, 0.004f);
    highpass(click, 1500);
    mix(click, ping(0.03f, 2200, 1800, 0.006f), 0.5f);
    oneShot("Sounds/Menu/Button_click.wav", click, kInterfaceLevel);
    Signal pad = square(0.06f, 1320, 1320, 0.3f);
    decay(pad, 0.001f, 0.03f);
    crush(pad, 6, 4);
    lowpass(pad, 5000);
    oneShot("Sounds/PAD/Button_PAD.wav", pad, kInterfaceLevel);
    Signal chime = ping(0.6f, 880, 880, 0.15f);
    // The second tone enters 80 ms after the first and a fifth above it, with a faint octave of
    // itself on top.
    mix(chime, ping(0.5f, 1318.5f, 1318.5f, 0.18f), 0.8f, 0.08f);
    mix(chime, ping(0.5f, 2637, 2637, 0.05f), 0.15f, 0.08f);
    oneShot("Sounds/Hudmessages.wav", chime, kHudCueLevel);
    // Starts empty and grows with each beep. Beeps of 90 ms start every 120 ms, leaving gaps of 30
    // ms, and the pitches go 784, 587, 784 Hz.
    Signal alert;
    for (int i = 0; i < 3; ++i) {
      Signal beep = square(0.09f, i % 2 ? 587 : 784, i % 2 ? 587 : 784, 0.5f);
      lowpass(beep, 2500);
      decay(beep, 0.004f, 0.2f);
      mix(alert, beep, 1.0f, i * 0.12f);
    }
    oneShot("Sounds/Movealert.wav", alert, kHudCueLevel);
    Signal door = explosion(2.2f, 21, 1200, 40, 0.35f);
    mix(door, metal(2.2f, 147, 0.8f), 0.9f);
    Signal latch = metal(0.4f, 620, 0.08f);
    mix(door, latch, 0.6f, 0.35f);
    oneShot("Sounds/Menu/Jaildoor2.wav", door, kStoryLevel);
  }

  // Explosions, collisions and effects.
  oneShot("Sounds/ExplosionSmall.wav", explosion(1.4f, 31, 2500, 45, 0.35f), kSmallExplosionLevel);
  oneShot("Sounds/ExplosionLarge.wav", explosion(3.5f, 32, 1800, 28, 1.1f), kLargeExplosionLevel);
  {
    Signal mine = explosion(2.2f, 33, 4000, 38, 0.6f);
    mix(mine, metal(2.0f, 310, 0.5f), 0.4f);
    oneShot("Sounds/MineExplosion.wav", mine, kMineExplosionLevel);
  }
  oneShot("Sounds/ExplosionMissile.wav", explosion(1.1f, 34, 3200, 55, 0.25f), kMissileExplosionLevel);
  {
    Signal thud = burst(0.35f, 35, 900, 0.05f);
    mix(thud, ping(0.35f, 110, 70, 0.06f), 1.2f);
    mix(thud, metal(0.35f, 520, 0.05f), 0.3f);
    oneShot("Sounds/CollisionSmall.wav", thud, kCollisionLevel);
  }
  {
    Signal wave = noise(2.2f, 36);
    lowpass(wave, 160);
    lowpass(wave, 160);
    // One slow swell a second, between 0.4 and 1.0. The low sine is mixed in afterwards and so
    // keeps a steady level.
    shape(wave, [](float t) { return 0.7f + 0.3f * std::sin(6.2831853f * 1.0f * t); });
    mix(wave, sine(2.2f, 36, 36), 0.08f);
    loop("Sounds/Wave.wav", wave, 0.2f, kShockwaveLevel);
  }
  // Both warps come from one recipe: arriving sweeps upwards, leaving sweeps downwards.
  for (int direction = 0; direction < 2; ++direction) {
    const bool in = direction == 0;
    Signal sweep = saw(2.5f, in ? 70 : 900, in ? 900 : 60);
    bandpass(sweep, in ? 200 : 2400, in ? 2400 : 150, 4.0f);
    Signal whoosh = noise(2.5f, 40 + static_cast<uint32_t>(direction));
    bandpass(whoosh, in ? 300 : 5000, in ? 5000 : 200, 2.0f);
    mix(sweep, whoosh, 1.2f);
    shape(sweep,
          [in](float t) { return in ? std::min(t / 2.0f, 1.0f) : std::exp(-t / 0.9f) * std::min(t / 0.05f, 1.0f); });
    Signal thump = explosion(1.0f, 42, 900, 40, 0.25f);
    // The thump is added after the envelope, so it keeps its full strength. Arriving, it lands at
    // 2.0 s, just as the swell reaches its peak; leaving, it opens the sound.
    mix(sweep, thump, 0.7f, in ? 2.0f : 0.0f);
    oneShot(in ? "Sounds/WarpIn.wav" : "Sounds/WarpOut.wav", sweep, kEffectLevel);
  }
  {
    Signal teleport = fm(1.0f, 660, 3.5f, 2.0f);
    // The half sine is zero at 0 s and at 1 s, so it fades this layer in and out only because the
    // signal lasts exactly 1 s.
    shape(teleport, [](float t) { return std::sin(3.14159f * t) * (0.7f + 0.3f * std::sin(6.2831853f * 30 * t)); });
    mix(teleport, ping(1.0f, 1320, 2640, 0.4f), 0.4f);
    oneShot("Sounds/Teleport.wav", teleport, kEffectLevel);
  }
  loop("Sounds/Shield.wav", hum(2.2f, 50, 110, 3000, 0.4f, 3), 0.2f, kHumLevel);
  loop("Sounds/Duzevadod_shield.wav", hum(2.2f, 51, 55, 800, 0.6f, 5), 0.2f, kHumLevel);
  {
    Signal powerdown = sine(1.6f, 1400, 90);
    // The saw starts and ends at half the sine's frequency, an octave below it.
    mix(powerdown, saw(1.6f, 700, 45), 0.3f);
    lowpass(powerdown, 3000);
    Signal air = burst(1.6f, 52, 2000, 0.6f);
    mix(powerdown, air, 0.4f);
    shape(powerdown, [](float t) { return std::exp(-t / 0.7f); });
    oneShot("Sounds/EnginePowerdown.wav", powerdown, kEffectLevel);
  }
  {
    Signal overheat = noise(0.9f, 53);
    highpass(overheat, 3000);
    decay(overheat, 0.01f, 0.3f);
    mix(overheat, ping(0.5f, 1200, 500, 0.2f), 0.4f, 0.05f);
    oneShot("Sounds/Overheat.wav", overheat, kEffectLevel);
  }

  // Fighter weapons.
  {
    Signal photon = sine(0.35f, 2600, 280);
    decay(photon, 0.001f, 0.09f);
    mix(photon, burst(0.1f, 60, 6000, 0.02f), 0.3f);
    oneShot("Sounds/Weapons/Photon.wav", photon, kWeaponLevel);
    Signal sawtooth = saw(0.25f, 260, 110);
    lowpass(sawtooth, 2500);
    decay(sawtooth, 0.001f, 0.07f);
    saturate(sawtooth, 2.0f);
    oneShot("Sounds/Weapons/SawtoothGuns.wav", sawtooth, kWeaponLevel);
    oneShot("Sounds/Weapons/Plutex_shot.wav", raceShot(0, 1.6f, 61, 0.3f), kWeaponLevel);
    Signal spear = sine(0.3f, 1800, 500);
    decay(spear, 0.001f, 0.08f);
    mix(spear, raceShot(0, 1.2f, 62, 0.25f), 0.6f);
    oneShot("Sounds/Weapons/Spearhead_shot.wav", spear, kWeaponLevel);
    oneShot("Sounds/Weapons/Rizorar_shot.wav", raceShot(1, 1.3f, 63, 0.35f), kWeaponLevel);
    loop("Sounds/Weapons/Machingun.wav", machineGunLoop(), 0.05f, kWeaponLevel);
    Signal launch = noise(0.9f, 64);
    bandpass(launch, 400, 3500, 1.5f);
    shape(launch, [](float t) { return std::min(t / 0.05f, 1.0f) * std::exp(-t / 0.35f); });
    mix(launch, ping(0.3f, 120, 60, 0.06f), 1.0f);
    oneShot("Sounds/Weapons/Missile_launch.wav", launch, kWeaponLevel);
    Signal rocket = noise(1.1f, 65);
    lowpass(rocket, 2200);
    // A flutter of 17 swings a second, between 0.6 and 1.0 of the level.
    shape(rocket, [](float t) { return 0.8f + 0.2f * std::sin(6.2831853f * 17 * t); });
    loop("Sounds/Weapons/Missile_travel.wav", rocket, 0.1f, kHumLevel);
    Signal mineLaunch = burst(0.4f, 66, 1500, 0.06f);
    mix(mineLaunch, metal(0.4f, 420, 0.1f), 0.6f, 0.05f);
    oneShot("Sounds/Weapons/Mine_launch.wav", mineLaunch, kWeaponLevel);
  }

  // Race weapon slots and ship engines.
  const RaceVoice races[] = {{"Earth", 100, 1.0f, true},
                             {"RizoRar", 200, 0.9f, true},
                             {"Duzevadod", 300, 0.8f, false},
                             {"Zurozaver", 400, 1.1f, true}};
  for (int r = 0; r < 4; ++r) {
    const RaceVoice& race = races[r];
    const std::string prefix = std::string("Sounds/Races/") + race.name + "/";
    const uint32_t seed = race.seed;
    oneShot(prefix + "ProjectileFire.wav", raceShot(r, race.pitch, seed + 1, 0.4f), kWeaponLevel);
    loop(prefix + "ProjectileBullet.wav", raceFlight(r, seed + 2, 1.0f), 0.1f, kHumLevel);
    oneShot(prefix + "ProjectileImpact.wav", raceImpact(r, seed + 3), kWeaponLevel);
    loop(prefix + "ScatterBullet.wav", raceFlight(r, seed + 4, 1.3f), 0.1f, kHumLevel);
    loop(prefix + "HomingWeakBullet.wav", raceFlight(r, seed + 5, 0.8f), 0.1f, kHumLevel);
    loop(prefix + "HomingStrongBullet.wav", raceFlight(r, seed + 6, 0.6f), 0.1f, kHumLevel);
    const char* beams[] = {"BeamFast", "BeamMedium", "BeamSlow"};
    // From fast to slow, the shot's pitch factor goes 1.3, 1.05, 0.8, its length 0.5, 0.7, 0.9 s,
    // and the beam's brightness 2.0, 1.5, 1.0.
    for (int b = 0; b < 3; ++b) {
      oneShot(prefix + beams[b] + "Fire.wav",
              raceShot(r, race.pitch * (1.3f - 0.25f * b), seed + 10 + b, 0.5f + 0.2f * b), kWeaponLevel);
      loop(prefix + beams[b] + ".wav", raceBeam(r, seed + 20 + b, 2.0f - 0.5f * b), 0.2f, kBeamLevel);
    }
    const std::string ship = std::string("Sounds/Ships/") + race.name;
    loop(ship + "_engine.wav", engine(r, seed + 30, 1.0f), 0.25f, kHumLevel);
    // This skips the rest of the pass, so anything every race needs has to come before it.
    if (!race.boosts) continue;
    oneShot(ship + "_boost.wav", boostRoar(seed + 31, 80 * race.pitch), kBoostLevel);
    loop(ship + "_boost_loop.wav", engine(r, seed + 32, 3.0f), 0.25f, kBoostLevel);
  }
  return sounds;
}

// The assets keep their .wav names and only the stored name changes: Sounds/Wave.wav goes in as
// Sounds/Wave.sound.
void addGameSounds(DataSet& dataSet) {
  // The game asks for the .wav names and reads the .sound twin first, so only the twin is shipped.
  for (const SoundAsset& sound : makeGameSounds())
    dataSet.add(replaceExtension(sound.name, "sound"), writeSoundFile(sound.samples, 1, kSoundRate));
}

}  // namespace karvossa
