#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "render/large_font_widths.h"
#include "tests/support/file_fixtures.h"
#include "tools/datakit/content/cell_pictures.h"
#include "tools/datakit/content/control_captions.h"
#include "tools/datakit/content/controls_picture.h"
#include "tools/datakit/content/data_set.h"
#include "tools/datakit/content/default_controls.h"
#include "tools/datakit/content/mission_pictures.h"
#include "tools/datakit/content/story_pictures.h"

namespace karvossa {
namespace {

// Mean of red minus the mean of green and blue over a box: how much a part of a picture glows red.
double redness(Picture& picture, int x0, int y0, int x1, int y1) {
  double sum = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = picture.at(x, y);
      sum += p[0] - (p[1] + p[2]) / 2.0;
    }
  }
  return sum / ((x1 - x0) * (y1 - y0));
}

TEST(MenuPictures, SlidesAndMissionPicturesAreFourByThreeAndAllDifferent) {
  std::set<std::vector<uint8_t>> seen;
  for (int number = 1; number <= kStoryPictureCount; ++number) {
    const Picture slide = paintStoryPicture(number);
    EXPECT_LE(slide.width, 800) << number;
    EXPECT_LE(slide.height, 450) << number;
    EXPECT_EQ(slide.width * 3, slide.height * 4) << number;
    EXPECT_TRUE(seen.insert(slide.pixels).second) << number;
  }
  for (int offer = 0; offer < 4; ++offer) {
    const Picture mission = paintMissionPicture(offer);
    EXPECT_EQ(mission.width * 3, mission.height * 4) << offer;
    EXPECT_TRUE(seen.insert(mission.pixels).second) << offer;
  }
}

// The share of a picture's pixels in the Duzevadod's bronze: red over green over blue, warm and lit.
double bronzeShare(Picture& picture) {
  int count = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const uint8_t* p = picture.at(x, y);
      if (p[0] > 60 && p[0] > p[1] + 8 && p[1] > p[2] + 8) ++count;
    }
  }
  return static_cast<double>(count) / (picture.width * picture.height);
}

// Offer i is the campaign's battle of stage i: the Duzevadod cruiser, the Zurozaver in the asteroids, the
// RizoRar fleet. The Zurozaver picture shows crystal, not the Duzevadod's bronze slabs.
TEST(MenuPictures, EachBriefingPictureShowsTheLookOfItsEnemy) {
  Picture duzevadod = paintMissionPicture(0);
  Picture zurozaver = paintMissionPicture(1);
  Picture rizorar = paintMissionPicture(2);
  EXPECT_GT(bronzeShare(duzevadod), 2.5 * bronzeShare(zurozaver)) << "the asteroids' rock is a little bronze too";
  const int w = rizorar.width, h = rizorar.height;
  EXPECT_GT(redness(rizorar, 0, 0, w, h), redness(duzevadod, 0, 0, w, h) + 5);
  EXPECT_GT(redness(rizorar, 0, 0, w, h), redness(zurozaver, 0, 0, w, h) + 5);
}

// The large menu font's letters and digits are drawn cell against cell: a letter whose ink leaves more room on
// one side, or more than the others do, opens a gap in the word ("Mis sion").
TEST(MenuPictures, TheLargeFontsLettersFillTheirCellsEvenly) {
  SDL_Surface* font = IMG_Load("Data/Images/Menu/FontLarge.png");
  ASSERT_NE(font, nullptr);
  ASSERT_EQ(font->format->BytesPerPixel, 1);
  int x = 0, y = 0;
  for (int i = 0; i < kGlyphCount; ++i) {
    const int cell = kLargeFontWidths[static_cast<size_t>(i)] & 0xFF;
    if (x + cell + 1 > font->w) {
      x = 0;
      y += 28;
    }
    const char c = static_cast<char>(kFirstGlyph + i);
    if (std::isalnum(static_cast<unsigned char>(c)) && cell >= 20) {
      int first = cell, last = -1;
      for (int column = 0; column < cell; ++column) {
        for (int row = 0; row < 27; ++row) {
          if (static_cast<const uint8_t*>(font->pixels)[(y + row) * font->pitch + x + column] > 96) {
            first = std::min(first, column);
            last = std::max(last, column);
          }
        }
      }
      const int left = first, right = cell - 1 - last;
      EXPECT_LE(std::abs(left - right), 2) << c << " is centred";
      EXPECT_LE(left + right, 6) << c << " fills its cell";
    }
    x += cell + 1;
  }
  SDL_FreeSurface(font);
}

TEST(MenuPictures, TheCellWithAMissionDueBurnsItsAlertLamp) {
  Picture quiet = paintCell(false);
  Picture due = paintCell(true);
  ASSERT_EQ(quiet.width, kCellPictureWidth);
  ASSERT_EQ(quiet.height, kCellPictureHeight);
  // The lamp over the door, upper right; the bunk on the left stays a cold grey in both.
  EXPECT_GT(redness(due, 820, 100, 1000, 240), redness(quiet, 820, 100, 1000, 240) + 40);
  EXPECT_LT(redness(due, 40, 440, 300, 560), 12);
  EXPECT_LT(redness(quiet, 40, 440, 300, 560), 12);
}

// The carrier is very far from home: the planet in the porthole is a warm, banded giant, not a blue world of
// seas and white cloud.
TEST(MenuPictures, ThePortholeShowsAStrangeWorld) {
  Picture cell = paintCell(false);
  double blueOverRed = 0;
  int count = 0;
  for (int y = 378; y < 402; ++y) {
    for (int x = 568; x < 612; ++x) {
      const uint8_t* p = cell.at(x, y);
      blueOverRed += p[2] - p[0];
      ++count;
    }
  }
  EXPECT_LT(blueOverRed / count, -5);
}

TEST(ControlsReference, IsPremultipliedAndIsTheShippedPicture) {
  Picture picture = paintControlsReference(defaultControls());
  ASSERT_EQ(picture.width, 1024);
  ASSERT_EQ(picture.height, 768);
  ASSERT_EQ(picture.channels, 4);
  for (size_t i = 0; i < picture.pixels.size(); i += 4) {
    for (int c = 0; c < 3; ++c) ASSERT_LE(picture.pixels[i + c], picture.pixels[i + 3]) << i;
  }
  const std::string shipped = testing::readBytes(
      (std::filesystem::path(KARVOSSA_GAME_DIR) / "Data" / "Images" / "Menu" / "Controls.png").string());
  const std::vector<uint8_t> painted = encodePng(picture);
  EXPECT_TRUE(shipped == std::string(painted.begin(), painted.end()));
}

TEST(ControlsReference, FollowsTheTableItIsDrawnFrom) {
  ControlsFile changed = defaultControls();
  changed.actions[0].bindings[1].index = SDLK_RETURN;
  EXPECT_NE(paintControlsReference(changed).pixels, paintControlsReference(defaultControls()).pixels);
}

TEST(ControlCaptions, SplitEachActionsInputsByDirection) {
  const std::vector<ControlLine> lines = describeControls(defaultControls());
  ASSERT_EQ(lines.size(), defaultControls().actions.size());
  struct Case {
    size_t action;
    const char* caption;
    std::vector<std::string> forward;
    std::vector<std::string> back;
  };
  const Case cases[] = {
      {0, "Fire weapons", {"Left mouse", "Space"}, {}},
      {3, "Pitch up / down", {"Up"}, {"Down"}},
      {5, "Speed up / slow down", {"W", "Wheel up"}, {"S", "Wheel down"}},
      {8, "Look right / left", {"Keypad 6"}, {"Keypad 4"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lines[c.action].caption, c.caption);
    EXPECT_EQ(lines[c.action].forward, c.forward) << c.caption;
    EXPECT_EQ(lines[c.action].back, c.back) << c.caption;
  }
}

}  // namespace
}  // namespace karvossa
