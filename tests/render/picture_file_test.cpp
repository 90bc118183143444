/*
 * Feeds encoded pictures through decodePicture and checks either the size of the surface or the
 * reason given for refusing it. The helpers encode small PNG and JPEG pictures, then patch single
 * header fields so that a case is wrong in one chosen way. Each case in the table at the end
 * becomes its own test, run by the one parameterized body.
 */
#include "render/picture_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/render/jpeg_bytes.h"
#include "tests/support/file_fixtures.h"
#include "tools/datakit/formats/png_writer.h"

namespace karvossa {
namespace {

using ::testing::HasSubstr;

// Fills the samples with a repeating pattern: 37 is odd, so i * 37 cut to a byte passes through
// all 256 values before it repeats.
std::vector<std::uint8_t> pngOf(int width, int height, int channels) {
  Picture picture(width, height, channels);
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = static_cast<std::uint8_t>(i * 37);
  return encodePng(picture);
}

// The PNG with the width and height its header declares replaced, and the header's CRC made to match.
std::vector<std::uint8_t> withDeclaredSize(std::vector<std::uint8_t> png, std::uint32_t width, std::uint32_t height) {
  const auto putBigEndian = [&png](std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) png[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
  };
  // A PNG starts with an 8-byte signature, then the header chunk's 4-byte length and 4-byte type,
  // which puts the width at 16 and the height at 20.
  putBigEndian(16, width);
  putBigEndian(20, height);
  // The CRC covers the chunk's type and its 13 data bytes, 17 from offset 12, and is stored right
  // behind them at 29. It must be computed after both sizes are written, or the header would be
  // refused for its checksum instead of its size.
  putBigEndian(29, static_cast<std::uint32_t>(crc32(0, png.data() + 12, 17)));
  return png;
}

// The PNG with a chunk declaring `length` bytes (and holding four) put after its header.
std::vector<std::uint8_t> withChunkAfterHeader(std::vector<std::uint8_t> png, std::uint32_t length) {
  // The length is big-endian, as PNG stores it. No CRC follows the four data bytes; the length may
  // claim far more than the file holds.
  const std::vector<std::uint8_t> chunk = {static_cast<std::uint8_t>(length >> 24),
                                           static_cast<std::uint8_t>(length >> 16),
                                           static_cast<std::uint8_t>(length >> 8),
                                           static_cast<std::uint8_t>(length),
                                           'z',
                                           'z',
                                           'Z',
                                           'z',
                                           1,
                                           2,
                                           3,
                                           4};
  // The signature takes 8 bytes and the header chunk 25 (length 4, type 4, data 13, CRC 4), so the
  // next chunk starts at 33.
  png.insert(png.begin() + 33, chunk.begin(), chunk.end());
  return png;
}

std::vector<std::uint8_t> jpegOf(int width, int height) {
  Picture picture(width, height, 3);
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = static_cast<std::uint8_t>(i * 11);
  return encodeJpeg(picture, 80);
}

// The JPEG with fill bytes (0xff) put before the marker that follows its start.
std::vector<std::uint8_t> withFillBytes(std::vector<std::uint8_t> jpeg, std::size_t count) {
  // The start marker is the two bytes 0xff 0xd8, so offset 2 is where the next marker begins.
  // Given those two bytes alone, the fill runs to the end and no marker follows.
  jpeg.insert(jpeg.begin() + 2, count, 0xff);
  return jpeg;
}

std::vector<std::uint8_t> corpusPicture(const char* name) {
  const std::string bytes = testing::readBytes(std::string(KARVOSSA_SOURCE_DIR "/tests/fuzz/corpus/picture/") + name);
  return {bytes.begin(), bytes.end()};
}

// One row of the table. The width picks the branch of the test: zero expects a null surface and a
// matching error, anything else expects a surface of exactly this size.
struct PictureCase {
  const char* label;
  std::vector<std::uint8_t> bytes;
  int width;  // 0: refused
  int height;
  const char* reason = "";  // part of what SDL_GetError says of a refused one
};

class PictureFileTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureFileTest, DecodesOurPicturesAndRefusesTheRestBeforeDecoding) {
  // A copy, because SDL_RWFromMem takes a pointer to mutable memory and the parameter is const.
  // The stream reads from this vector without copying it, so the vector has to outlive the stream.
  std::vector<std::uint8_t> bytes = GetParam().bytes;
  // SDL gives no stream over no bytes; decodePicture refuses a null stream as well.
  SDL_RWops* stream = bytes.empty() ? nullptr : SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
  // A null stream is acceptable for the empty case alone; elsewhere it would let a refusal pass
  // without the bytes ever being looked at.
  ASSERT_TRUE(stream != nullptr || bytes.empty());
  SDL_Surface* picture = decodePicture(stream);
  // The test closes the stream itself, once decoding is over, for accepted and refused pictures
  // alike.
  if (stream != nullptr) SDL_RWclose(stream);
  if (GetParam().width == 0) {
    EXPECT_EQ(picture, nullptr);
    EXPECT_THAT(SDL_GetError(), HasSubstr(GetParam().reason));
    return;
  }
  ASSERT_NE(picture, nullptr) << SDL_GetError();
  EXPECT_EQ(picture->w, GetParam().width);
  EXPECT_EQ(picture->h, GetParam().height);
  SDL_FreeSurface(picture);
}

// A whole 2 x 2 24-bit bitmap, which SDL_image would decode.
std::vector<std::uint8_t> bitmap() {
  std::vector<std::uint8_t> bytes = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0,  54, 0, 0, 0, 40, 0,  0, 0, 2,
                                     0,   0,   0,  2, 0, 0, 0, 1, 0, 24, 0,  0, 0, 0, 0,  16, 0, 0, 0};
  // The 70 bytes are 54 of headers and two rows of 8: two 3-byte pixels make 6, padded to a
  // multiple of four.
  bytes.resize(70, 0x7f);
  return bytes;
}

// The labels become part of the test names, so each must be unique and made of letters, digits or
// underscores. The size cases sit on both sides of the limit: a side of 4096 decodes, 4097 is
// refused, in width and in height.
INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureFileTest,
    ::testing::Values(
        PictureCase{"Rgb", pngOf(5, 3, 3), 5, 3}, PictureCase{"Rgba", pngOf(2, 7, 4), 2, 7},
        PictureCase{"Grey", pngOf(4, 4, 1), 4, 4},
        PictureCase{"LargestSide", pngOf(kMaxPictureSide, 2, 1), kMaxPictureSide, 2},
        PictureCase{"TooWide", pngOf(kMaxPictureSide + 1, 1, 1), 0, 0, "4097 x 1 pixels, more than 4096 a side"},
        PictureCase{"TooHigh", pngOf(1, kMaxPictureSide + 1, 1), 0, 0, "1 x 4097 pixels"},
        PictureCase{"DeclaredHuge", withDeclaredSize(pngOf(1, 1, 3), 60000, 60000), 0, 0, "60000 x 60000 pixels"},
        PictureCase{"PngNoSize", withDeclaredSize(pngOf(1, 1, 3), 0, 5), 0, 0, "PNG header cut short or damaged"},
        PictureCase{"ChunkPastTheEnd", withChunkAfterHeader(pngOf(3, 3, 3), 0x66666666), 0, 0, "PNG header"},
        PictureCase{"NoEnd",
                    [] {
                      std::vector<std::uint8_t> png = pngOf(3, 3, 3);
                      // The closing chunk has no data, so it is 12 bytes long: length, type and
                      // CRC of 4 each. Cutting it leaves the picture data whole but the file
                      // without its end.
                      png.resize(png.size() - 12);
                      return png;
                    }(),
                    0, 0, "PNG header"},
        PictureCase{"Jpeg", jpegOf(64, 48), 64, 48},
        PictureCase{"JpegFillBytes", withFillBytes(jpegOf(64, 48), 3), 64, 48},
        PictureCase{"JpegProgressiveGrey", corpusPicture("progressive_grey.jpg"), 6, 4},
        PictureCase{"JpegOnlyFillBytes", withFillBytes({0xff, 0xd8}, 40), 0, 0, "JPEG header cut short or damaged"},
        PictureCase{"JpegHuge", testing::jpegHeader(65535, 65535), 0, 0, "65535 x 65535 pixels"},
        PictureCase{"JpegCut", testing::jpegHeader(16, 16), 0, 0},
        PictureCase{"JpegCmyk", testing::cmykJpeg(), 0, 0, "CMYK JPEG: save it as RGB"},
        PictureCase{"JpegTwoComponents", testing::jpegHeader(16, 16, 2), 0, 0, "JPEG of 2 colour components"},
        PictureCase{"Bitmap", bitmap(), 0, 0, "Not a PNG or JPEG picture"}, PictureCase{"Empty", {}, 0, 0, "No bytes"},
        PictureCase{"CutSignature", {0x89, 'P', 'N'}, 0, 0, "Not a PNG or JPEG picture"}),
    [](const ::testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace karvossa
