#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "audio/sample_formats.h"
#include "tests/audio/audio_fixture.h"
#include "tools/datakit/formats/sample_file_writer.h"

namespace karvossa::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

std::vector<uint8_t> soundHeader(int32_t rate, int32_t size, uint16_t bits, uint8_t channels) {
  std::vector<uint8_t> bytes(kSoundHeaderSize, 0);
  std::memcpy(&bytes[8], &rate, 4);
  std::memcpy(&bytes[12], &size, 4);
  std::memcpy(&bytes[16], &bits, 2);
  bytes[18] = channels;
  return bytes;
}

std::vector<uint8_t> soundOf16(const std::vector<int16_t>& values, uint8_t channels = 1) {
  std::vector<uint8_t> bytes = soundHeader(22050, static_cast<int32_t>(values.size() * 2), 16, channels);
  for (int16_t v : values) {
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
  }
  return bytes;
}

std::vector<int16_t> samplesOf(const SampleData& data) {
  std::vector<int16_t> values(data.size / 2);
  std::memcpy(values.data(), data.samples, values.size() * 2);
  return values;
}

TEST(SoundFormat, SecondOrderDifferencesDecodeByTwoRunningSums) {
  struct Case {
    std::vector<int16_t> differences;
    std::vector<int16_t> samples;
  };
  for (const Case& c : {Case{{10, -20, 10, 0}, {10, 0, 0, 0}}, Case{{1, 0, 0}, {1, 2, 3}}}) {
    std::vector<uint8_t> bytes = soundOf16(c.differences);
    const SampleData data = readSoundFile(bytes);
    ASSERT_TRUE(data.error.empty()) << data.error;
    EXPECT_EQ(samplesOf(data), c.samples);
    EXPECT_EQ(data.format, AL_FORMAT_MONO16);
  }
}

TEST(SoundFormat, ChannelsDecodeApartAndAnOddTailIsNotUploaded) {
  std::vector<uint8_t> stereo = soundOf16({1, 5, 0, 0, 0, 0}, 2);
  const SampleData data = readSoundFile(stereo);
  EXPECT_EQ(samplesOf(data), (std::vector<int16_t>{1, 5, 2, 10, 3, 15}));
  EXPECT_EQ(data.format, AL_FORMAT_STEREO16);

  std::vector<uint8_t> odd = soundOf16({1, 0, 0});
  odd.push_back(0x7F);
  std::memcpy(&odd[12], "\x07\0\0\0", 4);
  const SampleData oddData = readSoundFile(odd);
  EXPECT_EQ(oddData.size, 6u) << "three samples; the seventh byte is not a whole frame";
  EXPECT_EQ(odd.back(), 0x7F);

  std::vector<uint8_t> eight = soundHeader(8000, 3, 8, 1);
  for (uint8_t d : {200, 0, 0}) eight.push_back(d);  // a falling line, wrapping in 8 bits
  const SampleData eightData = readSoundFile(eight);
  EXPECT_EQ(eightData.format, AL_FORMAT_MONO8);
  EXPECT_EQ(std::vector<uint8_t>(eightData.samples, eightData.samples + 3), (std::vector<uint8_t>{200, 144, 88}));
}

TEST(SoundFormat, TheDataKitsFilesReadBackToTheSamePcm) {
  const std::vector<int16_t> samples = {0, 1200, -32768, 32767, 5, -7, 300, 0};
  std::vector<uint8_t> sound = writeSoundFile(samples, 2, 44100);
  const SampleData fromSound = readSoundFile(sound);
  EXPECT_EQ(samplesOf(fromSound), samples);
  EXPECT_EQ(fromSound.frequency, 44100);
  const std::vector<uint8_t> wav = writeWavFile(samples, 1, 22050);
  const SampleData fromWav = readWavFile(wav);
  EXPECT_EQ(samplesOf(fromWav), samples);
  EXPECT_EQ(fromWav.format, AL_FORMAT_MONO16);
  EXPECT_EQ(fromWav.frequency, 22050);
}

TEST(SoundFormat, DamagedFilesAreRefusedWithinTheirBytes) {
  const std::vector<int16_t> samples(64, 1000);
  const std::vector<uint8_t> sound = writeSoundFile(samples, 1, 22050);
  const std::vector<uint8_t> wav = writeWavFile(samples, 1, 22050);
  for (size_t length = 0; length < kSoundHeaderSize + 10; ++length) {
    std::vector<uint8_t> cut(sound.begin(), sound.begin() + static_cast<long>(length));
    EXPECT_FALSE(readSoundFile(cut).error.empty()) << "truncated .sound at " << length;
  }
  for (size_t length = 0; length < 44; ++length) {
    const std::vector<uint8_t> cut(wav.begin(), wav.begin() + static_cast<long>(length));
    EXPECT_FALSE(readWavFile(cut).error.empty()) << "truncated .wav at " << length;
  }
  struct Patch {
    size_t offset;
    uint32_t value;
    const char* what;
  };
  for (const Patch& p : {Patch{12, 0x7FFFFFFF, "huge size"}, Patch{12, 0x80000000, "negative size"},
                         Patch{16, 12, "12 bits"}, Patch{8, 0, "no rate"}}) {
    std::vector<uint8_t> bad = sound;
    std::memcpy(&bad[p.offset], &p.value, 4);
    EXPECT_FALSE(readSoundFile(bad).error.empty()) << p.what;
  }
  for (const Patch& p : {Patch{20, 3, "not PCM"}, Patch{22, 9, "nine channels"}, Patch{34, 24, "24 bits"},
                         Patch{16, 2, "short format chunk"}, Patch{12, 0x61746164, "data first"}}) {
    std::vector<uint8_t> bad = wav;
    std::memcpy(&bad[p.offset], &p.value, p.offset == 20 || p.offset == 22 || p.offset == 34 ? 2 : 4);
    EXPECT_FALSE(readWavFile(bad).error.empty()) << p.what;
  }
  std::vector<uint8_t> longData = wav;
  std::memcpy(&longData[40], "\xFF\xFF\xFF\x7F", 4);
  EXPECT_EQ(readWavFile(longData).size, 128u) << "a data chunk is bounded by the bytes present";
}

void putU16(std::vector<uint8_t>& bytes, uint32_t value) {
  bytes.push_back(static_cast<uint8_t>(value));
  bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void putU32(std::vector<uint8_t>& bytes, uint32_t value) {
  putU16(bytes, value & 0xffff);
  putU16(bytes, value >> 16);
}

constexpr uint16_t kExtensible = 0xfffe;

// A WAV file of 64 data bytes whose format chunk declares the layout; an extensible one names the sub-format
// by the standard GUID (or another) and is cut to `formatSize` bytes when that is given.
std::vector<uint8_t> wavOf(uint16_t tag, int channels, int bits, uint16_t subFormat = 1, bool standardGuid = true,
                           uint32_t formatSize = 0) {
  std::vector<uint8_t> format;
  putU16(format, tag);
  putU16(format, static_cast<uint32_t>(channels));
  putU32(format, 22050);
  putU32(format, static_cast<uint32_t>(22050 * channels * bits / 8));
  putU16(format, static_cast<uint32_t>(channels * bits / 8));
  putU16(format, static_cast<uint32_t>(bits));
  if (tag == kExtensible) {
    putU16(format, 22);
    putU16(format, static_cast<uint32_t>(bits));
    putU32(format, channels == 1 ? 4 : 3);
    putU32(format, subFormat);
    const uint8_t suffix[12] = {0, 0,    0x10, 0,    0x80, 0,
                                0, 0xaa, 0,    0x38, 0x9b, static_cast<uint8_t>(standardGuid ? 0x71 : 0x72)};
    format.insert(format.end(), suffix, suffix + 12);
  }
  if (formatSize != 0) format.resize(formatSize);
  std::vector<uint8_t> wav = {'R', 'I', 'F', 'F'};
  putU32(wav, static_cast<uint32_t>(4 + 8 + format.size() + 8 + 64));
  wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  putU32(wav, static_cast<uint32_t>(format.size()));
  wav.insert(wav.end(), format.begin(), format.end());
  wav.insert(wav.end(), {'d', 'a', 't', 'a'});
  putU32(wav, 64);
  wav.resize(wav.size() + 64, 0x40);
  return wav;
}

TEST(SoundFormat, PcmOfEightOrSixteenBitsLoadsFromAPlainOrExtensibleFormatAndOtherLayoutsAreNamed) {
  const struct {
    const char* label;
    std::vector<uint8_t> wav;
    ALenum format;  // 0: refused
    const char* refusal;
  } cases[] = {
      {"PCM 8-bit mono", wavOf(1, 1, 8), AL_FORMAT_MONO8, ""},
      {"PCM 16-bit stereo", wavOf(1, 2, 16), AL_FORMAT_STEREO16, ""},
      {"extensible PCM 16-bit stereo", wavOf(kExtensible, 2, 16), AL_FORMAT_STEREO16, ""},
      {"extensible PCM 8-bit mono", wavOf(kExtensible, 1, 8), AL_FORMAT_MONO8, ""},
      {"extensible PCM 24-bit", wavOf(kExtensible, 2, 24), 0, "24-bit samples"},
      {"extensible PCM 4 channels", wavOf(kExtensible, 4, 16), 0, "4 channels"},
      {"extensible float", wavOf(kExtensible, 2, 32, 3), 0, "floating-point samples"},
      {"plain float", wavOf(3, 1, 32), 0, "floating-point samples"},
      {"plain mu-law", wavOf(7, 1, 8), 0, "mu-law samples"},
      {"extensible of another GUID", wavOf(kExtensible, 1, 16, 1, false), 0, "unknown sub-format"},
      {"extensible cut short", wavOf(kExtensible, 1, 16, 1, true, 24), 0, "damaged extensible format chunk"},
  };
  for (const auto& c : cases) {
    const SampleData data = readWavFile(c.wav);
    EXPECT_EQ(data.format, c.format) << c.label;
    EXPECT_EQ(data.error, c.refusal) << c.label;
    EXPECT_EQ(data.size, c.format == 0 ? 0u : 64u) << c.label;
  }
}

class SoundBufferLoading : public AudioTest {};

TEST_F(SoundBufferLoading, AWavNamePrefersItsSoundTwinAndFallsBackQuietly) {
  put("Sounds/Both.sound", writeSoundFile(std::vector<int16_t>(100, 1), 1, 22050));
  put("Sounds/Both.wav", writeWavFile(std::vector<int16_t>(50, 1), 1, 22050));
  put("Sounds/WavOnly.wav", writeWavFile(std::vector<int16_t>(50, 1), 1, 22050));
  SoundBuffer buffer;
  ALint size = 0;
  for (const char* name : {"Sounds/Both.wav", "Sounds/Both.WAV"}) {
    ASSERT_TRUE(buffer.load(name, false)) << name;
    alGetBufferi(static_cast<ALuint>(buffer.id), AL_SIZE, &size);
    EXPECT_EQ(size, 200) << name << " read the .sound twin";
  }
  ASSERT_TRUE(buffer.load("Sounds/WavOnly.wav", false));
  alGetBufferi(static_cast<ALuint>(buffer.id), AL_SIZE, &size);
  EXPECT_EQ(size, 100);
  EXPECT_THAT(logText(), Not(HasSubstr("ERROR")));
}

TEST_F(SoundBufferLoading, ReloadingDeletesTheOldBufferFirst) {
  put("Sounds/A.wav", writeWavFile(std::vector<int16_t>(50, 1), 1, 22050));
  SoundBuffer buffer;
  ASSERT_TRUE(buffer.load("Sounds/A.wav", false));
  const ALuint first = static_cast<ALuint>(buffer.id);
  ASSERT_TRUE(buffer.load("Sounds/A.wav", false));
  EXPECT_FALSE(alIsBuffer(first) && static_cast<ALuint>(buffer.id) != first);
  buffer.release();
  EXPECT_EQ(buffer.id, -1);
  EXPECT_THAT(logText(), Not(HasSubstr("ERROR")));
}

TEST_F(SoundBufferLoading, FailuresAreLoggedAndLeaveNoBuffer) {
  put("Sounds/Stereo.wav", writeWavFile(std::vector<int16_t>(50, 1), 2, 22050));
  put("Sounds/Bad.sound", soundHeader(22050, 1000, 16, 1));
  put("Sounds/Junk.wav", {'R', 'I', 'F', 'F', 1, 2});
  SoundBuffer buffer;
  EXPECT_FALSE(buffer.load("Sounds/Missing.wav", false));
  EXPECT_FALSE(buffer.load("Sounds/Quiet.wav", true));
  EXPECT_FALSE(buffer.load("Sounds/Bad.sound", false));
  EXPECT_FALSE(buffer.load("Sounds/Junk.wav", false));
  EXPECT_EQ(buffer.id, -1);
  EXPECT_TRUE(buffer.load("Sounds/Stereo.wav", false));
  const std::string text = logText();
  EXPECT_THAT(text, HasSubstr("ERROR: Sound \"Sounds/Missing.wav\" could not be opened.\n"));
  EXPECT_THAT(text, Not(HasSubstr("Missing.sound")));
  EXPECT_THAT(text, Not(HasSubstr("Quiet")));
  EXPECT_THAT(text, HasSubstr("ERROR: Sound \"Sounds/Bad.sound\" failed to load: data size runs past the end"));
  EXPECT_THAT(text, HasSubstr("ERROR: Sound \"Sounds/Junk.wav\" failed to load: not a WAV file\n"));
  EXPECT_THAT(text, HasSubstr("WARNING: Sound \"Sounds/Stereo.wav\" is stereo.\n"));
}

}  // namespace
}  // namespace karvossa::testing
