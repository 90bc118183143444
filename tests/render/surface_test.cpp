/*
 * Checks the pixel arithmetic and the ownership rules of the surface functions on pictures of a
 * few pixels, so that expected bytes can be worked out by hand. The line resampler is tested first
 * on plain byte arrays, then the surface functions that resize, convert, flip and derive alpha.
 * The fixture builds 24-bit surfaces and finds a pixel's bytes, and the tests wrap most surfaces
 * in OwnedSurface, while the reuse test frees its own to watch the reference count.
 */
#include "render/surface.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/exception.h"

namespace karvossa {
namespace {

// Runs the resampler on one-byte items packed without gaps, so the item size and both strides are
// 1.
std::vector<uint8_t> resampled(const std::vector<uint8_t>& source, int destCount) {
  std::vector<uint8_t> dest(destCount);
  resampleLine(source.data(), static_cast<int>(source.size()), 1, dest.data(), destCount, 1, 1);
  return dest;
}

TEST(ResampleLine, ExamplesOfInterpolationAndBoxFilter) {
  // Widening samples at pixel centres: destination pixel 1 of 4 lies at (1 + 0.5) * 2 / 4 - 0.5 =
  // 0.25, which gives 25. Pixel 0 falls at -0.25, before the first centre, and takes the end value
  // 0.
  EXPECT_EQ(resampled({0, 100}, 4), (std::vector<uint8_t>{0, 25, 75, 100}));
  // Halving averages pairs: (0 + 100) / 2 = 50 and (200 + 40) / 2 = 120.
  EXPECT_EQ(resampled({0, 100, 200, 40}, 2), (std::vector<uint8_t>{50, 120}));
  EXPECT_EQ(resampled({0, 90, 180}, 2), (std::vector<uint8_t>{36, 157}));
  EXPECT_EQ(resampled({7, 200, 13, 255, 0}, 5), (std::vector<uint8_t>{7, 200, 13, 255, 0}));
  EXPECT_EQ(resampled({9}, 3), (std::vector<uint8_t>{9, 9, 9}));
  EXPECT_EQ(resampled({0, 50, 100, 150}, 1), (std::vector<uint8_t>{75}));
}

TEST(ResampleLine, WorksOnMultiByteItemsWithStrides) {
  // Two RGB pixels, padded to a stride of 4, widened to four pixels.
  const uint8_t source[] = {0, 100, 200, 99, 100, 0, 40, 99};
  // Each channel is interpolated on its own: red runs 0, 25, 75, 100 while blue runs 200, 160, 80,
  // 40. The padding value 99 would leak into the result if the source stride were taken for the
  // item size.
  uint8_t dest[12] = {};
  resampleLine(source, 2, 4, dest, 4, 3, 3);
  const uint8_t expected[] = {0, 100, 200, 25, 75, 160, 75, 25, 80, 100, 0, 40};
  EXPECT_EQ(std::vector<uint8_t>(dest, dest + 12), std::vector<uint8_t>(expected, expected + 12));
}

class SurfaceTest : public ::testing::Test {
 protected:
  static SDL_Surface* rgb(int w, int h) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, kRedMask, kGreenMask, kBlueMask, 0);
  }
  // Rows are found through the pitch, since SDL may pad them: two 24-bit pixels take 6 bytes but
  // the row can be longer.
  static uint8_t* pixel(SDL_Surface* s, int x, int y) {
    return static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  }
};

TEST_F(SurfaceTest, ResampleSurfaceWorksInBothDirections) {
  OwnedSurface source(rgb(2, 2));
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) {
      uint8_t* p = pixel(source.get(), x, y);
      p[0] = static_cast<uint8_t>(100 * x);
      p[1] = static_cast<uint8_t>(100 * y);
      p[2] = 50;
    }
  }
  // One call widens and flattens. Red varies only with x and gives the widening series; green is 0
  // in the upper row and 100 in the lower one, so the single row left holds their mean, 50.
  OwnedSurface wide(resampleSurface(source.get(), 4, 1, true));
  ASSERT_EQ(wide->w, 4);
  ASSERT_EQ(wide->h, 1);
  EXPECT_EQ(wide->format->BitsPerPixel, 24);
  const uint8_t expectedRed[] = {0, 25, 75, 100};
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(pixel(wide.get(), x, 0)[0], expectedRed[x]) << x;
    EXPECT_EQ(pixel(wide.get(), x, 0)[1], 50) << x;
    EXPECT_EQ(pixel(wide.get(), x, 0)[2], 50) << x;
  }
}

// With the last argument true, a surface that already fits is returned itself with one more
// reference. The caller therefore owes one SDL_FreeSurface for each result, whether or not it is a
// copy.
TEST_F(SurfaceTest, ReuseRaisesTheReferenceCountInsteadOfCopying) {
  SDL_Surface* source = rgb(4, 4);
  SDL_Surface* same = convertSurface(source, 24, kRedMask, kGreenMask, kBlueMask, 0, true);
  EXPECT_EQ(same, source);
  EXPECT_EQ(source->refcount, 2);
  SDL_Surface* sized = resampleSurface(source, 4, 4, true);
  EXPECT_EQ(sized, source);
  EXPECT_EQ(source->refcount, 3);
  // A different depth cannot be met by sharing, so this is a new surface and the source's count
  // stays at 3.
  SDL_Surface* copy = convertSurface(source, 32, kRedMask, kGreenMask, kBlueMask, kAlphaMask, true);
  EXPECT_NE(copy, source);
  EXPECT_EQ(copy->format->BitsPerPixel, 32);
  SDL_FreeSurface(copy);
  SDL_FreeSurface(sized);
  SDL_FreeSurface(same);
  EXPECT_EQ(source->refcount, 1);
  SDL_FreeSurface(source);
}

TEST_F(SurfaceTest, ConversionToRgbaCopiesAlphaEvenWithSurfaceBlendingOn) {
  OwnedSurface source(SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, kRedMask, kGreenMask, kBlueMask, kAlphaMask));
  uint8_t* p = pixel(source.get(), 0, 0);
  p[0] = 10;
  p[1] = 20;
  p[2] = 30;
  p[3] = 40;
  // In SDL 1.2 a blit from a surface with this flag blends and leaves the destination's alpha
  // alone. The conversion has to switch the flag off for the copy, or the 40 would not arrive, and
  // then set it again.
  SDL_SetAlpha(source.get(), SDL_SRCALPHA, 255);
  OwnedSurface copy(convertSurface(source.get(), 32, kRedMask, kGreenMask, kBlueMask, kAlphaMask, false));
  const uint8_t* q = pixel(copy.get(), 0, 0);
  EXPECT_EQ(q[0], 10);
  EXPECT_EQ(q[3], 40);
  EXPECT_TRUE(source->flags & SDL_SRCALPHA) << "blending is switched back on";
}

TEST_F(SurfaceTest, ANullPictureCannotBecomeATexture) {
  try {
    createTextureFromSurface(nullptr, 0, true);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Attempted to create OpenGL texture from NULL surface.");
  }
}

TEST_F(SurfaceTest, ResamplingKeepsTheAlphaChannel) {
  OwnedSurface source(SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 1, 32, kRedMask, kGreenMask, kBlueMask, kAlphaMask));
  // Only the fourth byte of each pixel varies: alpha 0, 100, 200, 40 averages in pairs to 50 and
  // 120.
  const uint8_t pixels[] = {0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 200, 0, 0, 0, 40};
  std::copy_n(pixels, sizeof pixels, static_cast<uint8_t*>(source->pixels));
  OwnedSurface narrow(resampleSurface(source.get(), 2, 1, true));
  EXPECT_EQ(narrow->format->BitsPerPixel, 32);
  EXPECT_EQ(pixel(narrow.get(), 0, 0)[3], 50);
  EXPECT_EQ(pixel(narrow.get(), 1, 0)[3], 120);
}

TEST_F(SurfaceTest, FlipKeepsTheMiddleRowOfAnOddHeight) {
  OwnedSurface surface(rgb(3, 3));
  // Rows are marked 1, 2, 3 in red; the middle row has no partner to swap with and must come
  // through unchanged.
  for (int y = 0; y < 3; ++y) pixel(surface.get(), 0, y)[0] = static_cast<uint8_t>(y + 1);
  flipSurfaceVertically(surface.get());
  EXPECT_EQ(pixel(surface.get(), 0, 0)[0], 3);
  EXPECT_EQ(pixel(surface.get(), 0, 1)[0], 2);
  EXPECT_EQ(pixel(surface.get(), 0, 2)[0], 1);
}

TEST_F(SurfaceTest, AlphaFromRgbAverageWritesTheTruncatedMean) {
  OwnedSurface source(rgb(2, 1));
  OwnedSurface dest(SDL_CreateRGBSurface(SDL_SWSURFACE, 2, 1, 32, kRedMask, kGreenMask, kBlueMask, kAlphaMask));
  // (10 + 20 + 31) / 3 = 20.33 becomes 20, and 764 / 3 = 254.67 becomes 254, where rounding would
  // give 255.
  const uint8_t colours[2][3] = {{10, 20, 31}, {255, 255, 254}};
  for (int x = 0; x < 2; ++x) std::copy_n(colours[x], 3, pixel(source.get(), x, 0));
  alphaFromRgbAverage(source.get(), dest.get());
  EXPECT_EQ(pixel(dest.get(), 0, 0)[3], 20);
  EXPECT_EQ(pixel(dest.get(), 1, 0)[3], 254);
}

}  // namespace
}  // namespace karvossa
