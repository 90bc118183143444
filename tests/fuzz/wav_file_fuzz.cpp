// RIFF WAVE files from memory. A file that loads hands back whole frames of a PCM layout OpenAL takes, lying
// inside the bytes it was read from, right after a "data" chunk header.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "audio/sample_formats.h"
#include "tests/fuzz/fuzz_check.h"

using namespace karvossa;
using karvossa::fuzz::check;

namespace {

size_t frameBytes(ALenum format) {
  switch (format) {
    case AL_FORMAT_MONO8:
      return 1;
    case AL_FORMAT_MONO16:
    case AL_FORMAT_STEREO8:
      return 2;
    case AL_FORMAT_STEREO16:
      return 4;
    default:
      return 0;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  const SampleData samples = readWavFile(bytes);
  if (!samples.error.empty()) {
    check(samples.samples == nullptr && samples.size == 0, "a refused file hands back no samples");
    return 0;
  }
  check(frameBytes(samples.format) != 0, "the format is one OpenAL takes");
  check(samples.frequency > 0, "the sample rate is positive");
  check(samples.size % frameBytes(samples.format) == 0, "only whole frames are handed back");
  const uint8_t* begin = bytes.data();
  check(samples.samples >= begin + 20 && samples.samples + samples.size <= begin + bytes.size(),
        "the samples lie inside the file");
  check(std::memcmp(samples.samples - 8, "data", 4) == 0, "the samples follow a data chunk header");
  volatile uint8_t sum = 0;
  for (size_t i = 0; i < samples.size; ++i) sum = static_cast<uint8_t>(sum + samples.samples[i]);
  return 0;
}
