#include "audio/sample_formats.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace karvossa {

namespace {

uint16_t readU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t readU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

ALenum formatOf(int channels, int bits) { return static_cast<ALenum>(0x1100 + 2 * (channels != 1) + (bits != 8)); }

SampleData refused(std::string reason) {
  SampleData data;
  data.error = std::move(reason);
  return data;
}

constexpr uint16_t kPcmTag = 1;
constexpr uint16_t kExtensibleTag = 0xfffe;
// The bytes of an extensible format's sub-format GUID after its leading format tag.
constexpr uint8_t kSubFormatSuffix[14] = {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xaa, 0, 0x38, 0x9b, 0x71};

// Why samples of this tag are not read.
std::string tagRefusal(uint16_t tag) {
  switch (tag) {
    case 2:
    case 0x11:
      return "ADPCM samples";
    case 3:
      return "floating-point samples";
    case 6:
      return "A-law samples";
    case 7:
      return "mu-law samples";
    case 0x55:
      return "MP3 samples";
    default:
      return "samples of format " + std::to_string(tag) + ", not PCM";
  }
}

// The sample layout of a format chunk's data (`size` bytes), or why it is not read: 8- or 16-bit PCM, mono or
// stereo, in a plain or an extensible format chunk.
std::string formatRefusal(const uint8_t* format, size_t size) {
  if (size < 16) return "damaged format chunk";
  uint16_t tag = readU16(format);
  if (tag == kExtensibleTag) {
    if (size < 40) return "damaged extensible format chunk";
    if (std::memcmp(format + 26, kSubFormatSuffix, sizeof kSubFormatSuffix) != 0) return "unknown sub-format";
    tag = readU16(format + 24);
  }
  if (tag != kPcmTag) return tagRefusal(tag);
  const int channels = readU16(format + 2);
  const int bits = readU16(format + 14);
  if (bits != 8 && bits != 16) return std::to_string(bits) + "-bit samples";
  if (channels < 1 || channels > 2) return std::to_string(channels) + " channels";
  if (static_cast<int32_t>(readU32(format + 4)) <= 0) return "no sample rate";
  return "";
}

size_t wholeFrames(size_t size, int channels, int bits) {
  const size_t frame = static_cast<size_t>(channels == 1 ? 1 : 2) * (bits == 8 ? 1 : 2);
  return size - size % frame;
}

}  // namespace

void undoSecondOrderDifferences16(uint8_t* data, size_t sampleCount, int channels, int channel) {
  for (int pass = 0; pass < 2; ++pass) {
    uint16_t sum = 0;
    for (size_t i = static_cast<size_t>(channel); i < sampleCount; i += static_cast<size_t>(channels)) {
      sum = static_cast<uint16_t>(sum + readU16(data + 2 * i));
      data[2 * i] = static_cast<uint8_t>(sum);
      data[2 * i + 1] = static_cast<uint8_t>(sum >> 8);
    }
  }
}

void undoSecondOrderDifferences8(uint8_t* data, size_t sampleCount, int channels, int channel) {
  for (int pass = 0; pass < 2; ++pass) {
    uint8_t sum = 0;
    for (size_t i = static_cast<size_t>(channel); i < sampleCount; i += static_cast<size_t>(channels)) {
      sum = static_cast<uint8_t>(sum + data[i]);
      data[i] = sum;
    }
  }
}

SampleData readSoundFile(std::vector<uint8_t>& bytes) {
  if (bytes.size() < kSoundHeaderSize) return refused("shorter than its header");
  const int32_t rate = static_cast<int32_t>(readU32(bytes.data() + 8));
  const int32_t dataSize = static_cast<int32_t>(readU32(bytes.data() + 12));
  const int bits = readU16(bytes.data() + 16);
  const int channels = bytes[18] == 1 ? 1 : 2;
  if (bits != 8 && bits != 16) return refused("bits per sample neither 8 nor 16");
  if (rate <= 0) return refused("no sample rate");
  if (dataSize < 0 || static_cast<size_t>(dataSize) > bytes.size() - kSoundHeaderSize) {
    return refused("data size runs past the end of the file");
  }
  uint8_t* samples = bytes.data() + kSoundHeaderSize;
  const size_t size = static_cast<size_t>(dataSize);
  for (int c = 0; c < channels; ++c) {
    if (bits == 16) {
      undoSecondOrderDifferences16(samples, size / 2, channels, c);
    } else {
      undoSecondOrderDifferences8(samples, size, channels, c);
    }
  }
  SampleData data;
  data.format = formatOf(bytes[18], bits);
  data.frequency = rate;
  data.samples = samples;
  data.size = wholeFrames(size, channels, bits);
  return data;
}

SampleData readWavFile(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return refused("not a WAV file");
  }
  SampleData data;
  int channels = 0;
  int bits = 0;
  size_t at = 12;
  while (bytes.size() - at >= 8) {
    const uint8_t* chunk = bytes.data() + at;
    const size_t present = bytes.size() - at - 8;
    const size_t size = std::min<size_t>(readU32(chunk + 4), present);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      std::string refusal = formatRefusal(chunk + 8, size);
      if (!refusal.empty()) return refused(std::move(refusal));
      channels = readU16(chunk + 10);
      data.frequency = static_cast<int32_t>(readU32(chunk + 12));
      bits = readU16(chunk + 22);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (channels == 0) return refused("data before format");
      data.format = formatOf(channels, bits);
      data.samples = chunk + 8;
      data.size = wholeFrames(size, channels, bits);
      return data;
    }
    at += 8 + size + (size & 1);
    if (at > bytes.size()) break;
  }
  return refused("no sample data");
}

}  // namespace karvossa
