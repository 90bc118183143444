/*
 * Generates the model and the pictures that drawing tests use, so that they need no asset files.
 * The pictures are computed pixel by pixel and encoded as PNG under the names that the materials
 * refer to. The ship's geometry comes from a mesh builder in two groups, whose numbers 0 and 1
 * pick entries of the model file's material list. A test has to make the pictures available under
 * those names itself, because the model holds only the names.
 */
#include "tests/render/test_ship.h"

#include <algorithm>
#include <cmath>

#include "tools/datakit/content/mesh_builder.h"
#include "tools/datakit/formats/png_writer.h"

namespace karvossa::testing {

std::vector<std::pair<std::string, std::vector<uint8_t>>> testShipPictures() {
  const int size = 64;
  Picture hull(size, size, 3), height(size, size, 1), glow(size, size, 3), alpha(size, size, 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Panels of 16 pixels with dark grooves; the height falls into the grooves.
      const bool groove = x % 16 == 0 || y % 16 == 0;
      // Neighbouring panels alternate between 170 and 210 like a chessboard, so a shifted or
      // mirrored texture shows up in a drawn frame.
      const uint8_t shade = static_cast<uint8_t>(groove ? 70 : 170 + ((x / 16 + y / 16) % 2) * 40);
      uint8_t* h = hull.at(x, y);
      h[0] = shade;
      h[1] = shade;
      h[2] = static_cast<uint8_t>(shade + 20 > 255 ? 255 : shade + 20);
      *height.at(x, y) = static_cast<uint8_t>(groove ? 0 : 200 + 40 * std::sin(x * 0.4));
      uint8_t* g = glow.at(x, y);
      // Lit windows sit in the middle row of each panel, two pixels on and two off, clear of the
      // grooves at multiples of 16.
      const bool window = y % 16 == 8 && x % 4 < 2;
      g[0] = window ? 255 : 0;
      g[1] = window ? 200 : 0;
      g[2] = window ? 120 : 0;
      // Stripes of opaque and clear for the second layer, in the alpha channel (alpha-only textures) and in
      // the brightness (alpha pictures of a colour texture).
      std::fill_n(alpha.at(x, y), 4, static_cast<uint8_t>((x / 8) % 2 ? 255 : 0));
    }
  }
  return {{kTestHullPicture, encodePng(hull)},
          {kTestHeightPicture, encodePng(height)},
          {kTestGlowPicture, encodePng(glow)},
          {kTestAlphaPicture, encodePng(alpha)}};
}

ModelFileLevel testShipLevel(float switchDistance, int segments) {
  MeshBuilder builder(2.0f);
  builder.addGroup(0, 0.8f);
  // The first and last sections have zero radii, which draws the hull to a point at both ends.
  builder.loft({{-2.2f, 0, 0, 0, 0, 2},
                {-1.5f, 0.35f, 0.3f, 0, 0, 2},
                {0.0f, 0.55f, 0.45f, 0, 0.05f, 2.5f},
                {1.4f, 0.5f, 0.4f, 0, 0, 3},
                {1.8f, 0.3f, 0.25f, 0, 0, 3},
                {1.9f, 0, 0, 0, 0, 2}},
               segments);
  builder.addGroup(1, 0.3f);
  // The same outline is added twice, the second time mirrored in x, to give a wing on each side.
  for (bool mirror : {false, true}) {
    builder.setMirrorX(mirror);
    builder.wing(std::vector<Vector2>{{0.4f, -0.6f}, {2.4f, 0.9f}, {2.4f, 1.4f}, {0.4f, 1.2f}},
                 std::vector<float>{0.08f, 0.03f, 0.03f, 0.08f}, 0);
  }
  // Mirroring is builder state that lasts until it is changed, so it is switched off again before
  // the build.
  builder.setMirrorX(false);
  return builder.build(switchDistance);
}

ModelFileMaterial texturedHull(int32_t type) {
  ModelFileMaterial material;
  material.base.texture = kTestHullPicture;
  material.base.type = type;
  material.textureCoordinates = true;
  return material;
}

ModelFileMaterial bumpedHull(int32_t type) {
  ModelFileMaterial material = texturedHull(type);
  material.bumpHeight = kTestHeightPicture;
  material.bumpHeightScale = 6;
  return material;
}

ModelFile testShip(const ModelFileMaterial& material) {
  ModelFile file;
  // Two entries are needed because the fuselage uses group 0 and the wings group 1.
  file.materials = {material, material};
  file.levels.push_back(testShipLevel(0, 12));
  return file;
}

}  // namespace karvossa::testing
