// Checks over the generated sounds and music: nothing clips, nothing is silent, loops join without a jump, the
// mix puts each kind of sound at its place, and the Sounds folder holds exactly what the game asks for.
// Floors: a sound's RMS above -40 dBFS, a track's above -30 dBFS; peaks below full scale.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "audio/sample_formats.h"
#include "core/file_paths.h"
#include "core/resource_file.h"
#include "core/resource_locator.h"
#include "render/resource_cache.h"
#include "tests/support/file_fixtures.h"
#include "tools/datakit/content/game_sounds.h"
#include "world/race.h"
#include "world/ship_data_file.h"
#include "world/ship_type.h"

namespace karvossa {
namespace {

// One channel's figures, in the units of the samples measured: up to 32768 for 16-bit sounds,
// around 1.0 for decoded music. Limits in the tests are scaled to match.
struct Levels {
  double peak = 0;
  double rms = 0;
  double mean = 0;
  double meanStep = 0;  // mean size of the step between neighbouring samples
};

// Walks one channel of interleaved samples by starting at its index and stepping by the channel
// count: channel 1 of a stereo vector reads samples 1, 3, 5 and so on. An empty vector leaves
// count at zero, so the averages become NaN and the tests' lower limit on rms fails.
template <class Sample>
Levels measure(const std::vector<Sample>& s, size_t channels, size_t channel) {
  Levels levels;
  double sum = 0, squares = 0, steps = 0;
  size_t count = 0;
  for (size_t i = channel; i < s.size(); i += channels, ++count) {
    const double v = s[i];
    levels.peak = std::max(levels.peak, std::fabs(v));
    sum += v;
    squares += v * v;
    // The first frame has no neighbour before it, so it adds no step; without this test the index
    // would wrap below zero.
    if (i >= channels) steps += std::fabs(v - static_cast<double>(s[i - channels]));
  }
  levels.mean = sum / static_cast<double>(count);
  levels.rms = std::sqrt(squares / static_cast<double>(count));
  levels.meanStep = steps / static_cast<double>(count);
  return levels;
}

// The step from the last sample back to the first, as a loop plays it.
template <class Sample>
double loopJump(const std::vector<Sample>& s, size_t channels, size_t channel) {
  // The last frame starts at size minus channels: with 10 stereo samples, channel 1 compares
  // sample 1 with sample 9. At least one frame is needed.
  return std::fabs(static_cast<double>(s[channel]) - static_cast<double>(s[s.size() - channels + channel]));
}

// The mean step between neighbouring samples over the 2048 frames on each side of the loop point.
template <class Sample>
double stepsAroundTheSeam(const std::vector<Sample>& s, size_t channels, size_t channel) {
  const size_t frames = s.size() / channels;
  // Capping the span at half the length keeps the two stretches from overlapping in a short sound.
  // Four frames are the least that work, since a span of 1 would divide by zero below.
  const size_t span = std::min<size_t>(2048, frames / 2);
  double steps = 0;
  for (size_t f = 1; f < span; ++f) {
    steps += std::fabs(static_cast<double>(s[f * channels + channel]) - s[(f - 1) * channels + channel]);
    steps +=
        std::fabs(static_cast<double>(s[(frames - f) * channels + channel]) - s[(frames - f - 1) * channels + channel]);
  }
  // Each pass adds one step from the head and one from the tail, so a span of 2048 gives 4094
  // steps. The jump across the seam itself is not among them, which lets callers compare it with
  // this mean.
  return steps / static_cast<double>(2 * (span - 1));
}

// The names the game's code asks for itself: the shared media, the ship media and the story's door.
const char* const kCodeSoundNames[] = {"Sounds/Hudmessages.wav",
                                       "Sounds/Movealert.wav",
                                       "Sounds/Menu/Button_click.wav",
                                       "Sounds/PAD/Button_PAD.wav",
                                       "Sounds/ExplosionSmall.wav",
                                       "Sounds/ExplosionLarge.wav",
                                       "Sounds/MineExplosion.wav",
                                       "Sounds/CollisionSmall.wav",
                                       "Sounds/Wave.wav",
                                       "Sounds/WarpIn.wav",
                                       "Sounds/WarpOut.wav",
                                       "Sounds/Menu/Jaildoor2.wav",
                                       "Sounds/Teleport.wav",
                                       "Sounds/Shield.wav",
                                       "Sounds/EnginePowerdown.wav",
                                       "Sounds/Weapons/Photon.wav",
                                       "Sounds/Weapons/SawtoothGuns.wav",
                                       "Sounds/Weapons/Plutex_shot.wav",
                                       "Sounds/Weapons/Spearhead_shot.wav",
                                       "Sounds/Weapons/Rizorar_shot.wav",
                                       "Sounds/Weapons/Machingun.wav",
                                       "Sounds/Overheat.wav",
                                       "Sounds/Weapons/Missile_launch.wav",
                                       "Sounds/Weapons/Missile_travel.wav",
                                       "Sounds/ExplosionMissile.wav",
                                       "Sounds/Weapons/Mine_launch.wav",
                                       "Sounds/Duzevadod_shield.wav"};

// Reads the .sound twin of a .wav name from Data and returns its own copy of the samples. A file
// that doesn't parse gives an empty vector, which the caller must check for.
std::vector<int16_t> shippedSamples(const std::string& soundName) {
  std::string bytes = testing::readBytes("Data/" + replaceExtension(soundName, "sound"));
  std::vector<uint8_t> file(bytes.begin(), bytes.end());
  const SampleData data = readSoundFile(file);
  if (!data.error.empty()) return {};
  // The size counts bytes, and each 16-bit sample takes two.
  std::vector<int16_t> samples(data.size / 2);
  std::memcpy(samples.data(), data.samples, samples.size() * 2);
  return samples;
}

// The level a listener hears from a sound: the RMS of its loudest 50 ms, in dBFS.
double loudness(const std::vector<int16_t>& s) {
  // At 44100 Hz, 2205 samples are 50 ms and the 441-sample hop is 10 ms, so windows overlap and a
  // short burst isn't split between two of them. A sound shorter than 50 ms is measured as one
  // window.
  const size_t window = std::min<size_t>(2205, s.size());
  double best = 0;
  for (size_t start = 0; start + window <= s.size(); start += 441) {
    double squares = 0;
    for (size_t i = start; i < start + window; ++i) squares += static_cast<double>(s[i]) * s[i];
    best = std::max(best, squares / static_cast<double>(window));
  }
  // The mean square is a power, hence 10 rather than 20 times the logarithm: a steady 16384 gives
  // 0.25, about -6 dBFS. The tiny addend holds silence at -120 instead of minus infinity.
  return 10 * std::log10(best / (32768.0 * 32768.0) + 1e-12);
}

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The mix's ranks, quietest first; kinds outside them (beams, boosts, warps, shields, ...) may sit anywhere.
enum class MixRank { Unranked, Background, Weapon, Explosion };

// Ranks a sound by its name, and the first match wins. The background tests must come before the
// weapon test, because Missile_travel.wav lies under Sounds/Weapons/ and would otherwise be ranked
// as a weapon.
MixRank mixRank(const std::string& name) {
  for (const char* cue :
       {"Sounds/Menu/Button_click.wav", "Sounds/PAD/Button_PAD.wav", "Sounds/Hudmessages.wav", "Sounds/Movealert.wav"})
    if (name == cue) return MixRank::Background;
  if (endsWith(name, "_engine.wav") || endsWith(name, "Bullet.wav") || name == "Sounds/Weapons/Missile_travel.wav")
    return MixRank::Background;
  for (const char* blast : {"Sounds/ExplosionSmall.wav", "Sounds/ExplosionLarge.wav", "Sounds/MineExplosion.wav",
                            "Sounds/ExplosionMissile.wav"})
    if (name == blast) return MixRank::Explosion;
  if (name.starts_with("Sounds/Weapons/") || endsWith(name, "Fire.wav") || endsWith(name, "Impact.wav"))
    return MixRank::Weapon;
  return MixRank::Unranked;
}

TEST(GameSounds, TheMixPutsCuesAndHumsUnderWeaponsAndExplosionsOnTop) {
  std::map<MixRank, std::pair<double, double>> range;  // quietest and loudest of each rank
  std::map<std::string, double> level;
  for (const SoundAsset& sound : makeGameSounds()) {
    const std::vector<int16_t> samples = shippedSamples(sound.name);
    // Stops here because an empty sound would measure -120 dBFS and drag down the quiet end of its
    // rank.
    ASSERT_FALSE(samples.empty()) << sound.name;
    level[sound.name] = loudness(samples);
    const MixRank rank = mixRank(sound.name);
    // The first sound of a rank seeds both ends with its own level. A default pair of zeros would
    // leave the loudest end stuck at 0 dBFS, since real levels lie below it.
    auto [found, fresh] = range.try_emplace(rank, level[sound.name], level[sound.name]);
    found->second.first = std::min(found->second.first, level[sound.name]);
    found->second.second = std::max(found->second.second, level[sound.name]);
  }
  // Each count is 0 or 1, so a sum of 3 means every rank has a sound. The lookups below would
  // otherwise insert a pair of zeros for a missing rank and compare against that.
  ASSERT_EQ(range.count(MixRank::Background) + range.count(MixRank::Weapon) + range.count(MixRank::Explosion), 3u);
  // Compares the loudest background sound with the quietest weapon: if the first is at -24 dBFS,
  // the second must reach -21.
  EXPECT_LE(range[MixRank::Background].second + 3, range[MixRank::Weapon].first)
      << "interface cues and hums play at least 3 dB under every weapon";
  EXPECT_LE(range[MixRank::Weapon].second + 3, range[MixRank::Explosion].first)
      << "explosions play at least 3 dB over every weapon";
  const double largest = level["Sounds/ExplosionLarge.wav"];
  // Unranked sounds take part here too, so a shield or warp sound may not even equal the large
  // explosion.
  for (const auto& [name, value] : level) {
    if (name != "Sounds/ExplosionLarge.wav") {
      EXPECT_LT(value, largest) << name << " is quieter than the large explosion";
    }
  }
  EXPECT_LT(level["Sounds/ExplosionMissile.wav"], level["Sounds/ExplosionSmall.wav"]);
}

// Every sound the game can ask for: the code's own names, the race slots of races.cfg and the records of every
// ship type's data file. The folder holds the .sound twin of each and nothing else.
TEST(GameSounds, TheSoundsFolderHoldsWhatTheGameAsksForAndNothingElse) {
  // The locator is shared by the whole program, so it is emptied before the test adds its root and
  // again afterwards, leaving no search root behind for other tests.
  resourceLocator.clear();
  addSearchRoot("Data");
  std::set<std::string> asked(std::begin(kCodeSoundNames), std::end(kCodeSoundNames));
  auto races = std::make_unique<std::array<Race, kRaceCount>>();
  std::istringstream input(testing::readBytes("Data/races.cfg"));
  readRaces(input, *races);
  for (const Race& race : *races)
    for (const std::string& sound : race.soundFiles)
      if (!sound.empty()) asked.insert(sound);
  loadShipTypes();
  for (auto& [id, use] : shipTypes) loadShipData(use.type);
  // The cache is described while the ship types that asked for the sounds are still loaded, so
  // this has to come before freeShipTypes.
  std::ostringstream cache;
  ResourceCache::describe(cache);
  freeShipTypes();
  resourceLocator.clear();
  std::istringstream lines(cache.str());
  // The quote belongs to the prefix, and the substr below also drops the closing one. A
  // 24-character line naming Sounds/Wave.wav loses 8 characters in front and 1 behind, leaving the
  // 15 of the name.
  const std::string prefix = "sound: \"";
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with(prefix)) asked.insert(line.substr(prefix.size(), line.size() - prefix.size() - 1));

  std::set<std::string> expected;
  for (const std::string& name : asked) expected.insert(replaceExtension(name, "sound"));
  std::set<std::string> shipped;
  namespace fs = std::filesystem;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator("Data/Sounds")) {
    // Paths are taken relative to Data and written with forward slashes, so they compare equal to
    // the names in the code on every platform.
    if (entry.is_regular_file()) shipped.insert(entry.path().lexically_relative("Data").generic_string());
  }
  // Set equality fails both ways: on a sound that is asked for but absent, and on a file nobody
  // asks for.
  EXPECT_EQ(shipped, expected);
}

TEST(GameSounds, EveryNamedSoundIsThereAndSoundsRight) {
  const std::vector<SoundAsset> sounds = makeGameSounds();
  std::set<std::string> names;
  for (const SoundAsset& sound : sounds) {
    names.insert(sound.name);
    const Levels levels = measure(sound.samples, 1, 0);
    EXPECT_LT(levels.peak, 32767 * 0.9) << sound.name << " peaks at -1 dBFS at most";
    // One hundredth of full scale is -40 dBFS.
    EXPECT_GT(levels.rms, 32767 * 0.01) << sound.name << " is not silent";
    EXPECT_LT(std::fabs(levels.mean), 32767 * 0.01) << sound.name << " has no DC offset";
    if (sound.looping) {
      // The seam may jump up to four times the usual step nearby, plus 64 units so that very
      // smooth sounds have some room: a mean step of 100 allows 464.
      EXPECT_LE(loopJump(sound.samples, 1, 0), 4 * stepsAroundTheSeam(sound.samples, 1, 0) + 64)
          << sound.name << " loops without a click";
    } else {
      // A one-shot sound has to start and end near zero, or it would click; the two ends together
      // stay under 200 of 32767.
      EXPECT_LT(std::abs(sound.samples.front()) + std::abs(sound.samples.back()), 200) << sound.name << " fades";
    }
    std::string bytes = testing::readBytes("Data/" + replaceExtension(sound.name, "sound"));
    std::vector<uint8_t> file(bytes.begin(), bytes.end());
    const SampleData data = readSoundFile(file);
    ASSERT_TRUE(data.error.empty()) << sound.name;
    EXPECT_EQ(data.format, AL_FORMAT_MONO16);
    EXPECT_EQ(data.frequency, 44100);
    EXPECT_EQ(data.size, sound.samples.size() * 2);
    // The shipped file must match the freshly generated samples byte for byte, so a change to the
    // generator also needs the Data files rebuilt.
    EXPECT_EQ(std::memcmp(data.samples, sound.samples.data(), data.size), 0) << sound.name;
  }
  for (const char* name : kCodeSoundNames) EXPECT_EQ(names.count(name), 1u) << name;
}

// The level of the left and right channels together over frames [from, to), in dBFS.
double levelBetween(const std::vector<float>& stereo, size_t from, size_t to) {
  // Frames become sample indices by doubling, and both channels share one mean. The range must
  // hold at least one frame.
  double squares = 0;
  for (size_t i = 2 * from; i < 2 * to; ++i) squares += static_cast<double>(stereo[i]) * stereo[i];
  return 10 * std::log10(squares / static_cast<double>(2 * (to - from)) + 1e-12);
}

TEST(GameMusic, SixTracksOfAMinuteOrMoreThatLoopCleanly) {
  for (const char* track : {"menu1", "cell", "intro music", "battle1", "battle5", "shortone"}) {
    const std::string path = std::string("Data/Music/Default/") + track + ".ogg";
    OggVorbis_File vorbis;
    ASSERT_EQ(ov_fopen(path.c_str(), &vorbis), 0) << path;
    const vorbis_info* info = ov_info(&vorbis, -1);
    EXPECT_EQ(info->rate, 44100) << track;
    // Fatal, because the loop below reads pcm[0] and pcm[1] without checking.
    ASSERT_EQ(info->channels, 2) << track;
    std::vector<float> samples;
    float** pcm = nullptr;
    int section = 0;
    long frames = 0;
    // The decoder hands out a separate array per channel, which the loop interleaves for measure
    // and the seam helpers. Zero marks the end of the stream and a negative result an error; both
    // end the loop.
    while ((frames = ov_read_float(&vorbis, &pcm, 4096, &section)) > 0) {
      for (long i = 0; i < frames; ++i) {
        samples.push_back(pcm[0][i]);
        samples.push_back(pcm[1][i]);
      }
    }
    ov_clear(&vorbis);
    EXPECT_GE(samples.size() / 2, 60u * 44100) << track << " lasts a minute";
    for (size_t channel = 0; channel < 2; ++channel) {
      const Levels levels = measure(samples, 2, channel);
      // Decoded floats are not limited to full scale, so a track mastered too hot shows up here as
      // a peak of 1.0 or more.
      EXPECT_LT(levels.peak, 1.0) << track << " does not clip";
      // 0.0316 is -30 dBFS.
      EXPECT_GT(levels.rms, 0.0316) << track << " is not silent";
      // The allowance covers the codec's error at the two ends of the stream (the player laps them anyway).
      EXPECT_LE(loopJump(samples, 2, channel), 4 * stepsAroundTheSeam(samples, 2, channel) + 0.02)
          << track << " loops without a click";
    }
    const size_t length = samples.size() / 2;
    // Steps through whole half-second blocks; a shorter remainder at the end is not measured.
    for (size_t at = 0; at + 22050 <= length; at += 22050) {
      EXPECT_GT(levelBetween(samples, at, at + 22050), -50) << track << " has no gap at " << at / 44100.0 << " s";
    }
    const size_t span = 4 * 44100;
    // Compares the first four seconds with the last four: a track ending at -18 dBFS must open at
    // -20 or louder.
    EXPECT_GE(levelBetween(samples, 0, span), levelBetween(samples, length - span, length) - 2)
        << track << " does not drop when it comes round";
  }
}

}  // namespace
}  // namespace karvossa
