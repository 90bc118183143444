// A fixture for drawing widgets: one 1024 x 768 window for the whole test program, the build's data set as the
// only search root with the shared media loaded, and each frame drawn in the 1024 x 768 UI space over a
// cleared screen, under the game's perspective for the model previews.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/rect.h"

namespace karvossa::testing {

// A frame read back top row first, so that (x, y) is UI space.
struct UiFrame {
  std::vector<uint8_t> rgb;

  const uint8_t* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * 1024 + x) * 3]; }
  int brightness(int x, int y) const { return std::max({at(x, y)[0], at(x, y)[1], at(x, y)[2]}); }
  // Pixels brighter than the threshold inside the rect.
  int litCount(const Rect& r, int threshold = 60) const;
  // The smallest rect holding every pixel brighter than the threshold; all zero when none is.
  Rect litExtent(int threshold = 60) const;
  void savePng(const std::string& path) const;
};

class MenuScreenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Clears to black and enters the UI space.
  void beginScreen();
  UiFrame endScreen();
};

}  // namespace karvossa::testing
