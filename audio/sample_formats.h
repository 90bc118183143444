// Readers of the two sample file formats, over bytes in memory. Every length is bounded by the bytes present:
// a damaged file is refused with a reason, never read past its end.
//   .sound: a 20-byte header (rate at 8, data size at 12, bits at 16, channels at 18; little-endian), then the
//           samples, each channel stored as second-order differences (decoded in place).
//   .wav:   RIFF WAVE with PCM 8- or 16-bit, mono or stereo ("fmt " before "data"), in a plain or an
//           extensible format chunk; any other layout is refused with its name.
#pragma once

#include <AL/al.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace karvossa {

struct SampleData {
  ALenum format = 0;  // AL_FORMAT_MONO8 + 2 * stereo + 16-bit
  int32_t frequency = 0;
  const uint8_t* samples = nullptr;  // inside the bytes handed to the reader
  size_t size = 0;                   // whole frames only
  std::string error;                 // why the file was refused; empty on success
};

inline constexpr size_t kSoundHeaderSize = 20;

// Decodes the .sound file in place.
SampleData readSoundFile(std::vector<uint8_t>& bytes);
SampleData readWavFile(const std::vector<uint8_t>& bytes);

// Undoes the second-order differences of one channel of interleaved samples (two running sums, wrapping).
void undoSecondOrderDifferences16(uint8_t* data, size_t sampleCount, int channels, int channel);
void undoSecondOrderDifferences8(uint8_t* data, size_t sampleCount, int channels, int channel);

inline bool isStereoFormat(ALenum format) { return format == AL_FORMAT_STEREO8 || format == AL_FORMAT_STEREO16; }

}  // namespace karvossa
