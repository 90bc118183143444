// .sound files from memory. A file that loads hands back whole frames inside its data, decoded in place: the
// header and every byte past the declared data are left as they were; a refused file is not touched.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/sample_formats.h"
#include "tests/fuzz/fuzz_check.h"

using namespace karvossa;
using karvossa::fuzz::check;

namespace {

uint32_t declaredDataSize(const uint8_t* header) {
  return static_cast<uint32_t>(header[12]) | (static_cast<uint32_t>(header[13]) << 8) |
         (static_cast<uint32_t>(header[14]) << 16) | (static_cast<uint32_t>(header[15]) << 24);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  const SampleData samples = readSoundFile(bytes);
  if (!samples.error.empty()) {
    check(samples.samples == nullptr && samples.size == 0, "a refused file hands back no samples");
    check(std::equal(bytes.begin(), bytes.end(), data), "a refused file is not decoded");
    return 0;
  }
  const size_t dataSize = declaredDataSize(data);
  check(samples.samples == bytes.data() + kSoundHeaderSize, "the samples follow the header");
  check(samples.size <= dataSize && dataSize - samples.size < 4, "whole frames of the declared data");
  check(samples.frequency > 0, "the sample rate is positive");
  const size_t frame = (isStereoFormat(samples.format) ? 2 : 1) *
                       (samples.format == AL_FORMAT_MONO8 || samples.format == AL_FORMAT_STEREO8 ? 1 : 2);
  check(samples.size % frame == 0, "only whole frames are handed back");
  check(std::equal(bytes.begin(), bytes.begin() + kSoundHeaderSize, data), "the header is left as it was");
  const size_t dataEnd = kSoundHeaderSize + dataSize;
  check(std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(dataEnd), bytes.end(), data + dataEnd),
        "the bytes past the data are left as they were");
  return 0;
}
