/*
 * Turns interleaved float samples into one complete Ogg Vorbis stream in memory. Samples pass
 * through libvorbis in chunks, the packets it yields go into an Ogg stream, and each page that
 * fills up is appended to the output. The three header packets have to come before any audio, and
 * the libraries' states are released once the last page is out.
 */
#include "tools/datakit/formats/ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

namespace karvossa {

namespace {

// Copies the page at once: its pointers lead into the stream's own buffers, which later calls
// reuse.
void appendPage(std::vector<uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> encodeOggVorbis(const std::vector<float>& samples, int channels, int rate, float quality,
                                     uint32_t serial) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
    vorbis_info_clear(&info);
    throw std::runtime_error("vorbis encoder refused the layout");
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, static_cast<int>(serial));

  std::vector<uint8_t> out;
  ogg_packet header, commentHeader, codeHeader;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  // Flushing forces the headers out now, so that the audio starts on a fresh page, as Vorbis in
  // Ogg requires.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) appendPage(out, page);

  // Whole frames only: 5 stereo samples give 2 frames, and the last value is dropped.
  const size_t frames = samples.size() / static_cast<size_t>(channels);
  constexpr size_t kChunk = 4096;
  size_t done = 0;
  bool ended = false;
  bool allWritten = false;
  while (!ended) {
    const size_t count = std::min(kChunk, frames - done);
    if (count == 0) {
      if (allWritten) break;
      // Zero marks the end of input: the encoder then hands out the blocks it still holds, the
      // last one flagged as the end of the stream.
      vorbis_analysis_wrote(&dsp, 0);
      allWritten = true;
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
      for (size_t i = 0; i < count; ++i) {
        for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(done + i) * static_cast<size_t>(channels) + c];
      }
      vorbis_analysis_wrote(&dsp, static_cast<int>(count));
      done += count;
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          appendPage(out, page);
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
  }
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace karvossa
