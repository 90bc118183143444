/*
 * Draws the small interface pictures from outlines and the title from a font, and adds them to the
 * data set as PNG bytes. The small ones share one method: a distance to a shape, shifted by a
 * margin and turned into coverage, is painted on a Canvas from back to front. The title renders
 * its letters into a coverage mask first and derives glow, edge and metal face from it. Each
 * painter ends by choosing how the Canvas gives out its alpha.
 */
#include "tools/datakit/content/interface_pictures.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>

#include "tools/datakit/content/picture_shapes.h"

namespace karvossa {

namespace {

constexpr float kPi = 3.14159265f;

Picture paintDropArrow() {
  Canvas canvas(32, 32);
  const std::vector<Vector2> arrow = {{8, 12}, {24, 12}, {16, 21}};
  // Subtracting from the distance grows the shape by that many pixels, here 0.6; adding, as
  // further down, shrinks it.
  canvas.fill(Vector3(1), [&](Vector2 p) { return coverage(polygonDistance(arrow, p) - 0.6f); });
  return canvas.straight();
}

Picture paintCheckMark() {
  Canvas canvas(32, 32);
  canvas.fill(Vector3(1), [](Vector2 p) {
    // The smaller of the two distances joins the strokes into one shape, reaching 2.2 pixels to
    // either side of the line.
    const float stroke = std::min(segmentDistance(p, {7, 16.5f}, {13, 23}), segmentDistance(p, {13, 23}, {25, 8}));
    return coverage(stroke - 2.2f);
  });
  return canvas.alphaAsGrey();
}

// Drawn beside the ship ratings' text, so about one text line tall.
Picture paintRatingStar() {
  constexpr int kSize = 12;
  // The star's measures below are on a 64-unit grid, so the outer radius of 29 becomes about 5.4
  // pixels.
  constexpr float kScale = kSize / 64.0f;
  Canvas canvas(kSize, kSize);
  std::vector<Vector2> star;
  for (int i = 0; i < 10; ++i) {
    // y grows downwards, so starting at minus a quarter turn puts the first tip at the top; even
    // steps are tips, odd ones notches.
    const float angle = -kPi / 2 + static_cast<float>(i) * kPi / 5;
    const float radius = (i % 2 == 0 ? 29.0f : 12.5f) * kScale;
    star.emplace_back(32 * kScale + radius * std::cos(angle), 33 * kScale + radius * std::sin(angle));
  }
  // A dark rim, then the gold face lit from the top left.
  canvas.fill({0.18f, 0.11f, 0.02f}, [&](Vector2 p) { return coverage(polygonDistance(star, p) - 0.5f); });
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const Vector2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      // Shrunk by 0.4 where the rim grew by 0.5, which leaves about 0.9 pixels of rim showing.
      const float inside = coverage(polygonDistance(star, p) + 0.4f);
      // Pixel (0, 0) gives 1.04, clamped to 1, and pixel (11, 11) gives -0.26, clamped to 0.
      const float light = std::clamp(1.1f - (p.x + p.y) / (90.0f * kScale), 0.0f, 1.0f);
      canvas.paint(x, y, Vector3(0.78f, 0.52f, 0.12f) * (0.65f + 0.5f * light), inside);
    }
  }
  return canvas.straight();
}

Picture paintIcon() {
  Canvas canvas(32, 32);
  canvas.fill({0.05f, 0.07f, 0.11f}, [](Vector2) { return 1.0f; });
  canvas.fill({0.32f, 0.36f, 0.42f}, [](Vector2 p) {
    const float d = std::sqrt((p.x - 16) * (p.x - 16) + (p.y - 16) * (p.y - 16));
    return coverage(std::fabs(d - 13) - 0.7f);
  });
  // A fighter seen from above, nose up, with its engine glow.
  const std::vector<Vector2> fighter = {{16, 5}, {19, 15}, {26, 22}, {19, 21}, {16, 25}, {13, 21}, {6, 22}, {13, 15}};
  canvas.fill({0.8f, 0.82f, 0.85f}, [&](Vector2 p) { return coverage(polygonDistance(fighter, p)); });
  canvas.fill({1, 0.75f, 0.3f}, [](Vector2 p) {
    const float d = std::sqrt((p.x - 16) * (p.x - 16) + (p.y - 26.5f) * (p.y - 26.5f));
    return std::clamp(1.2f - d / 2.5f, 0.0f, 1.0f);
  });
  return canvas.opaque();
}

Picture paintCursor() {
  Canvas canvas(32, 32);
  const std::vector<Vector2> arrow = {{1, 1},         {1, 23},        {6.5f, 18}, {10.5f, 27},
                                      {14.5f, 25.2f}, {10.6f, 16.6f}, {18, 16.6f}};
  // The arrow's left side is at x = 1, so the growth by 0.9 still fits inside the picture.
  canvas.fill({0.02f, 0.03f, 0.05f}, [&](Vector2 p) { return coverage(polygonDistance(arrow, p) - 0.9f); });
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const Vector2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      const float shade = 1 - 0.3f * std::clamp(p.y / 28, 0.0f, 1.0f);
      canvas.paint(x, y, Vector3(0.93f, 0.95f, 1) * shade, coverage(polygonDistance(arrow, p) + 0.7f));
    }
  }
  return canvas.premultiplied();
}

// The game's name in bold capitals with a brushed-metal face, a dark edge and a faint cold glow. The menus draw
// it at its own size from 28 pixels down, so it stays inside the 96-pixel top bar.
Picture paintTitle() {
  constexpr int kWidth = 1024;
  constexpr int kHeight = 64;
  constexpr int kCapHeight = 44;
  constexpr std::string_view kText = "KARVOSSA";
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library)) throw std::runtime_error("FreeType does not start");
  FT_Face face = nullptr;
  if (FT_New_Face(library, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 0, &face)) {
    FT_Done_FreeType(library);
    throw std::runtime_error("cannot read the bold face");
  }
  FT_Set_Pixel_Sizes(face, 0, 60);
  std::vector<float> mask(static_cast<size_t>(kWidth) * kHeight);
  constexpr int kTracking = 6;
  int advance = 0;
  // A first pass only measures, since the pen's start depends on the full width. Advances are in
  // 1/64 pixel, so the shift by 6 gives whole pixels: 2560 becomes 40.
  for (char c : kText) {
    FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_DEFAULT);
    advance += static_cast<int>(face->glyph->advance.x >> 6) + kTracking;
  }
  advance -= kTracking;
  int penX = (kWidth - advance) / 2;
  const int baseline = 53;
  for (char c : kText) {
    FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_RENDER);
    const FT_GlyphSlot glyph = face->glyph;
    for (unsigned row = 0; row < glyph->bitmap.rows; ++row) {
      for (unsigned column = 0; column < glyph->bitmap.width; ++column) {
        const int x = penX + glyph->bitmap_left + static_cast<int>(column);
        // bitmap_top counts upwards from the baseline while rows run down, hence the minus.
        const int y = baseline - glyph->bitmap_top + static_cast<int>(row);
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
        mask[static_cast<size_t>(y) * kWidth + x] =
            glyph->bitmap.buffer[row * static_cast<unsigned>(glyph->bitmap.pitch) + column] / 255.0f;
      }
    }
    penX += static_cast<int>(glyph->advance.x >> 6) + kTracking;
  }
  // The glyph slot belongs to the face, so this waits until the mask holds the pixels.
  FT_Done_Face(face);
  FT_Done_FreeType(library);

  const auto maskAt = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return 0.0f;
    return mask[static_cast<size_t>(y) * kWidth + x];
  };
  // Glow and edge: the mask spread by a box of growing radius.
  Canvas canvas(kWidth, kHeight);
  std::vector<float> spread(mask.size());
  constexpr int kGlowRadius = 6;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      float sum = 0;
      // Seven samples along the row and seven along the column form a cross of 14, so dividing by
      // 14 gives their mean.
      for (int d = -kGlowRadius; d <= kGlowRadius; d += 2) sum += maskAt(x + d, y) + maskAt(x, y + d);
      spread[static_cast<size_t>(y) * kWidth + x] = sum / 14;
    }
  }
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const float glow = std::min(1.0f, spread[static_cast<size_t>(y) * kWidth + x]);
      canvas.paint(x, y, {0.35f, 0.55f, 0.9f}, glow * 0.35f);
      float edge = 0;
      // The largest value of the 3 by 3 neighbourhood widens the letters by one pixel, which the
      // face painted last leaves visible as the dark edge.
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) edge = std::max(edge, maskAt(x + dx, y + dy));
      canvas.paint(x, y, {0.04f, 0.05f, 0.07f}, edge);
      // Runs from 0 at the top of the capitals (y = 9) to 1 at the baseline (y = 53).
      const float height = static_cast<float>(y - (baseline - kCapHeight)) / kCapHeight;
      const float brushed =
          0.015f * std::sin(static_cast<float>(y) * 3.4f) + 0.02f * std::sin(static_cast<float>(x) * 0.21f);
      const float metal = std::clamp(0.95f - 0.45f * height + brushed, 0.3f, 1.0f);
      // A bright band across the middle of the letters, as on polished steel.
      const float band = 0.25f * std::exp(-std::pow((height - 0.45f) / 0.08f, 2.0f));
      canvas.paint(x, y, Vector3(0.78f, 0.8f, 0.84f) * metal + Vector3(band), maskAt(x, y));
    }
  }
  return canvas.straight();
}

}  // namespace

// The title comes first, so a font that cannot be read throws before any picture is added.
void addInterfacePictures(DataSet& dataSet) {
  dataSet.add("Images/Menu/Title.png", encodePng(paintTitle()));
  dataSet.add("Images/Pad/RatingStar.png", encodePng(paintRatingStar()));
  dataSet.add("Images/Menu/CheckOn.png", encodePng(paintCheckMark()));
  dataSet.add("Images/Menu/DropArrow.png", encodePng(paintDropArrow()));
  dataSet.add("Images/Menu/Cursor.png", encodePng(paintCursor()));
  dataSet.add("Images/Icon.jpg", encodePng(paintIcon()));
}

}  // namespace karvossa
