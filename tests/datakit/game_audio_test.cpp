// Checks over the generated sounds and music: nothing clips, nothing is silent, loops join without a jump.
// Floors: a sound's RMS above -40 dBFS, a track's above -30 dBFS; peaks below full scale.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

#include "audio/sample_formats.h"
#include "core/file_paths.h"
#include "tests/support/file_fixtures.h"
#include "tools/datakit/content/game_sounds.h"

namespace karvossa {
namespace {

struct Levels {
  double peak = 0;
  double rms = 0;
  double mean = 0;
  double meanStep = 0;  // mean size of the step between neighbouring samples
};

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
  return std::fabs(static_cast<double>(s[channel]) - static_cast<double>(s[s.size() - channels + channel]));
}

// The mean step between neighbouring samples over the 2048 frames on each side of the loop point.
template <class Sample>
double stepsAroundTheSeam(const std::vector<Sample>& s, size_t channels, size_t channel) {
  const size_t frames = s.size() / channels;
  const size_t span = std::min<size_t>(2048, frames / 2);
  double steps = 0;
  for (size_t f = 1; f < span; ++f) {
    steps += std::fabs(static_cast<double>(s[f * channels + channel]) - s[(f - 1) * channels + channel]);
    steps +=
        std::fabs(static_cast<double>(s[(frames - f) * channels + channel]) - s[(frames - f - 1) * channels + channel]);
  }
  return steps / static_cast<double>(2 * (span - 1));
}

TEST(GameSounds, EveryNamedSoundIsThereInBothFormsAndSoundsRight) {
  const std::vector<SoundAsset> sounds = makeGameSounds();
  std::set<std::string> names;
  for (const SoundAsset& sound : sounds) {
    names.insert(sound.name);
    const Levels levels = measure(sound.samples, 1, 0);
    EXPECT_LT(levels.peak, 32767 * 0.9) << sound.name << " peaks at -1 dBFS at most";
    EXPECT_GT(levels.rms, 32767 * 0.01) << sound.name << " is not silent";
    EXPECT_LT(std::fabs(levels.mean), 32767 * 0.01) << sound.name << " has no DC offset";
    if (sound.looping) {
      EXPECT_LE(loopJump(sound.samples, 1, 0), 4 * stepsAroundTheSeam(sound.samples, 1, 0) + 64)
          << sound.name << " loops without a click";
    } else {
      EXPECT_LT(std::abs(sound.samples.front()) + std::abs(sound.samples.back()), 200) << sound.name << " fades";
    }
    std::string bytes = testing::readBytes("Data/" + replaceExtension(sound.name, "sound"));
    std::vector<uint8_t> file(bytes.begin(), bytes.end());
    const SampleData data = readSoundFile(file);
    ASSERT_TRUE(data.error.empty()) << sound.name;
    EXPECT_EQ(data.format, AL_FORMAT_MONO16);
    EXPECT_EQ(data.frequency, 44100);
    EXPECT_EQ(data.size, sound.samples.size() * 2);
    EXPECT_EQ(std::memcmp(data.samples, sound.samples.data(), data.size), 0) << sound.name;
    EXPECT_EQ(pathKind("Data/" + sound.name), 1) << sound.name;
  }
  for (const char* name : {"Sounds/Hudmessages.wav",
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
                           "Sounds/Duzevadod_shield.wav",
                           "Sounds/Races/Zurozaver/BeamSlow.wav",
                           "Sounds/Ships/Earth_engine.wav"}) {
    EXPECT_EQ(names.count(name), 1u) << name;
  }
}

TEST(GameMusic, SixTracksOfAMinuteOrMoreThatLoopCleanly) {
  for (const char* track : {"menu1", "cell", "intro music", "battle1", "battle5", "shortone"}) {
    const std::string path = std::string("Data/Music/Default/") + track + ".ogg";
    OggVorbis_File vorbis;
    ASSERT_EQ(ov_fopen(path.c_str(), &vorbis), 0) << path;
    const vorbis_info* info = ov_info(&vorbis, -1);
    EXPECT_EQ(info->rate, 44100) << track;
    ASSERT_EQ(info->channels, 2) << track;
    std::vector<float> samples;
    float** pcm = nullptr;
    int section = 0;
    long frames = 0;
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
      EXPECT_LT(levels.peak, 1.0) << track << " does not clip";
      EXPECT_GT(levels.rms, 0.0316) << track << " is not silent";
      // The allowance covers the codec's error at the two ends of the stream (the player laps them anyway).
      EXPECT_LE(loopJump(samples, 2, channel), 4 * stepsAroundTheSeam(samples, 2, channel) + 0.02)
          << track << " loops without a click";
    }
  }
}

}  // namespace
}  // namespace karvossa
