// Encodes interleaved float samples in [-1, 1] as an Ogg Vorbis file with libvorbisenc (variable bit rate at
// the given quality, -0.1 to 1). Deterministic: the same samples give the same bytes. Files chained into one
// need serial numbers of their own.
#pragma once

#include <cstdint>
#include <vector>

namespace karvossa {

std::vector<uint8_t> encodeOggVorbis(const std::vector<float>& samples, int channels, int rate, float quality,
                                     uint32_t serial = 0x4B565354);

}  // namespace karvossa
