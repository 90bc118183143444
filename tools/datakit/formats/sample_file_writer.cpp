/*
 * Packs 16-bit samples into a WAVE file or a .sound file: a fixed header first, then the sample
 * values as little-endian bytes in one block. The WAVE form stores the samples as they are; the
 * .sound form stores differences, from which a reader rebuilds each sample with the two before it
 * in the same channel.
 */
#include "tools/datakit/formats/sample_file_writer.h"

#include "tools/datakit/formats/byte_writer.h"

namespace karvossa {

namespace {

// The 16-bit values little-endian, written in one piece: sounds run to millions of samples.
std::vector<uint8_t> littleEndianBytes(const std::vector<uint16_t>& values) {
  std::vector<uint8_t> bytes(values.size() * 2);
  uint8_t* out = bytes.data();
  for (uint16_t value : values) {
    *out++ = static_cast<uint8_t>(value);
    *out++ = static_cast<uint8_t>(value >> 8);
  }
  return bytes;
}

}  // namespace

std::vector<uint8_t> writeWavFile(const std::vector<int16_t>& samples, int channels, int rate) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  ByteWriter out;
  out.bytes({'R', 'I', 'F', 'F'});
  // Counts what follows this field: 4 bytes of 'WAVE', 24 of format chunk and 8 of data chunk
  // header make the 36.
  out.u32(36 + dataBytes);
  out.bytes({'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  out.u32(16);
  out.u16(1);
  out.u16(static_cast<uint16_t>(channels));
  out.u32(static_cast<uint32_t>(rate));
  out.u32(static_cast<uint32_t>(rate * channels * 2));
  out.u16(static_cast<uint16_t>(channels * 2));
  out.u16(16);
  out.bytes({'d', 'a', 't', 'a'});
  out.u32(dataBytes);
  out.bytes(littleEndianBytes(std::vector<uint16_t>(samples.begin(), samples.end())));
  return out.take();
}

std::vector<uint8_t> writeSoundFile(const std::vector<int16_t>& samples, int channels, int rate) {
  ByteWriter out;
  out.bytes({'K', 'V', 'S', 'O', 'U', 'N', 'D', '1'});
  out.i32(rate);
  out.i32(static_cast<int32_t>(samples.size() * 2));
  out.u16(16);
  out.u8(static_cast<uint8_t>(channels));
  out.u8(0);
  std::vector<uint16_t> differences(samples.size());
  // Two past samples per channel, the newer one first; both start at zero.
  std::vector<uint16_t> previous(static_cast<size_t>(channels) * 2, 0);
  for (size_t i = 0; i < samples.size(); ++i) {
    uint16_t* history = &previous[(i % static_cast<size_t>(channels)) * 2];
    const uint16_t x = static_cast<uint16_t>(samples[i]);
    // Wraps modulo 65536, so nothing is lost: mono 10, 13, 17 gives 10, 65529 (-7), 1, and 17
    // comes back as 1 + 2 * 13 - 10.
    differences[i] = static_cast<uint16_t>(x - 2 * history[0] + history[1]);
    history[1] = history[0];
    history[0] = x;
  }
  out.bytes(littleEndianBytes(differences));
  return out.take();
}

}  // namespace karvossa
