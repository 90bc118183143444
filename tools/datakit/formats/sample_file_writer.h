// Writers of the two sample file formats the game reads: RIFF WAVE PCM 16-bit and the compact .sound form
// (a 20-byte header, then each channel as second-order differences). Samples are interleaved by channel.
#pragma once

#include <cstdint>
#include <vector>

namespace karvossa {

std::vector<uint8_t> writeWavFile(const std::vector<int16_t>& samples, int channels, int rate);
std::vector<uint8_t> writeSoundFile(const std::vector<int16_t>& samples, int channels, int rate);

}  // namespace karvossa
