/*
 * Builds a few small models and two grey pictures from code and adds them to the data set as
 * files. Each model builder fills a material list, opens mesh groups that refer to that list by
 * index, and pushes the built meshes as levels, the more finely divided one first where there are
 * two. The order of a material list and the group numbers therefore have to change together.
 * Materials hold a picture only by its path, so the shells match their pictures through the
 * strings passed in addSupportModels.
 */
#include "tools/datakit/content/support_models.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/datakit/content/data_set.h"
#include "tools/datakit/content/mesh_builder.h"
#include "tools/datakit/formats/model_writer.h"
#include "tools/datakit/formats/png_writer.h"

namespace karvossa {

namespace {

constexpr float kPi = 3.14159265f;

ModelFileMaterial litColour(Vector3 colour) {
  ModelFileMaterial material;
  material.base.color = colour;
  return material;
}

ModelFileMaterial texturedLayer(const std::string& picture, int32_t type) {
  ModelFileMaterial material;
  material.base.texture = picture;
  material.base.type = type;
  material.textureCoordinates = true;
  return material;
}

// Base and glow share one colour. One pulse cycle lasts 0.4 on plus 0.8 off, 1.2 in all, and
// launchBay spreads its phases over that same 1.2, so changing either time means changing the
// phase step there.
ModelFileMaterial beacon(Vector3 colour, float phase) {
  ModelFileMaterial material;
  material.base.color = colour;
  material.base.type = LayerUnlit;
  material.hasGlow = true;
  material.glow.color = colour;
  material.glow.type = LayerPulsing;
  material.glow.pulseOnTime = 0.4f;
  material.glow.pulseOffTime = 0.8f;
  material.glow.pulseShape = 1;
  material.glow.pulsePhase = phase;
  return material;
}

// Sections of an ellipsoid with semi-axes (a, b, c) along x, y, z: tips at both ends of z.
std::vector<LoftSection> ellipsoid(Vector3 semiAxes, int rings) {
  std::vector<LoftSection> sections = {{-semiAxes.z, 0, 0, 0, 0, 2}};
  // Equal steps of angle, not of z, crowd the sections towards the tips, where the outline curves
  // most. With 8 rings, i = 4 gives a right angle: z = 0 and the full x and y semi-axes. The
  // result has rings + 1 sections, the two tips included.
  for (int i = 1; i < rings; ++i) {
    const float angle = kPi * static_cast<float>(i) / static_cast<float>(rings);
    sections.push_back(
        {-semiAxes.z * std::cos(angle), semiAxes.x * std::sin(angle), semiAxes.y * std::sin(angle), 0, 0, 2});
  }
  sections.push_back({semiAxes.z, 0, 0, 0, 0, 2});
  return sections;
}

ModelFile pod() {
  ModelFile model;
  model.materials = {texturedLayer("Images/Ships/Shark.png", LayerLit), litColour({0.12f, 0.2f, 0.32f}),
                     beacon({1, 0.15f, 0.1f}, 0)};
  for (int detail = 0; detail < 2; ++detail) {
    MeshBuilder mesh(0.6f);
    const int segments = detail == 0 ? 14 : 8;
    mesh.addGroup(0, 1.2f);
    mesh.loft({{-0.28f, 0, 0, 0, 0, 2},
               {-0.22f, 0.12f, 0.12f, 0, 0, 2},
               {-0.05f, 0.17f, 0.17f, 0, 0, 2},
               {0.15f, 0.16f, 0.16f, 0, 0, 2},
               {0.25f, 0.1f, 0.1f, 0, 0, 2}},
              segments);
    mesh.addGroup(1, 1.2f);
    mesh.loft({{-0.2f, 0, 0, 0, 0.1f, 2}, {-0.12f, 0.07f, 0.05f, 0, 0.13f, 2}, {0.02f, 0, 0, 0, 0.12f, 2}}, segments);
    mesh.addGroup(2, 0);
    // The box starts at y = 0.15, just under the hull's skin (about 0.16 here), so no gap shows
    // beneath the beacon.
    mesh.box({-0.025f, 0.15f, 0.1f}, {0.025f, 0.2f, 0.15f});
    model.levels.push_back(mesh.build(detail == 0 ? 0 : 8));
  }
  return model;
}

// In the bay's frame: the mouth at z = 0, the hangar towards +z, the opening 5 wide and 3 high. A frame
// of trim round the mouth and two rows of chaser lights along the floor that run out of the bay.
ModelFile launchBay() {
  ModelFile model;
  constexpr int kLights = 8;
  model.materials.push_back(litColour({0.25f, 0.26f, 0.28f}));
  for (int i = 0; i < kLights; ++i) {
    // Light i uses material 1 + i, since the frame's material comes first. Phases fall from 1.2 to
    // 0.15 in steps of 0.15, so the eight lights divide one pulse cycle evenly and the chase
    // repeats without a jump.
    model.materials.push_back(beacon({0.3f, 1, 0.45f}, 1.2f - 0.15f * static_cast<float>(i)));
  }
  MeshBuilder mesh(1);
  mesh.addGroup(0, 0);
  mesh.box({-2.9f, 1.5f, -0.3f}, {2.9f, 1.8f, 0});
  mesh.box({-2.9f, -1.8f, -0.3f}, {2.9f, -1.5f, 0});
  mesh.box({-2.9f, -1.5f, -0.3f}, {-2.5f, 1.5f, 0});
  mesh.box({2.5f, -1.5f, -0.3f}, {2.9f, 1.5f, 0});
  for (int i = 0; i < kLights; ++i) {
    mesh.addGroup(static_cast<uint32_t>(1 + i), 0);
    // Light 0 lies deepest at z = 7.4 and light 7 nearest the mouth at 0.75. Both boxes of a pair
    // share a group, so they blink together.
    const float z = 7.4f - 0.95f * static_cast<float>(i);
    for (float x : {-2.2f, 2.2f}) mesh.box({x - 0.08f, -1.5f, z - 0.15f}, {x + 0.08f, -1.38f, z + 0.15f});
  }
  model.levels.push_back(mesh.build(0));
  return model;
}

ModelFile lock() {
  ModelFile model;
  model.materials = {litColour({0.75f, 0.62f, 0.25f}), litColour({0.7f, 0.72f, 0.75f}), litColour({0.1f, 0.1f, 0.1f})};
  MeshBuilder mesh(1);
  mesh.addGroup(0, 0.3f);
  mesh.box({-0.5f, -0.6f, -0.2f}, {0.5f, 0.15f, 0.2f});
  mesh.addGroup(1, 0.9f);
  // The shackle: two posts and an arch of tube segments.
  mesh.tube({-0.32f, 0.1f, 0}, {-0.32f, 0.45f, 0}, 0.08f, 0.08f, 10);
  mesh.tube({0.32f, 0.1f, 0}, {0.32f, 0.45f, 0}, 0.08f, 0.08f, 10);
  constexpr int kArch = 6;
  // The arch runs from (-0.32, 0.45) over (0, 0.77) to (0.32, 0.45), so its ends meet the tops of
  // the posts; its radius must stay equal to the posts' x offset.
  for (int i = 0; i < kArch; ++i) {
    const auto at = [](int k) {
      const float angle = kPi * static_cast<float>(k) / kArch;
      return Vector3(-0.32f * std::cos(angle), 0.45f + 0.32f * std::sin(angle), 0);
    };
    mesh.tube(at(i), at(i + 1), 0.08f, 0.08f, 10);
  }
  mesh.addGroup(2, 0);
  // The dark slot reaches z = -0.22, 0.02 beyond the body's face at -0.2, which keeps the two
  // faces from coinciding on that side.
  mesh.box({-0.06f, -0.35f, -0.22f}, {0.06f, -0.05f, 0.2f});
  model.levels.push_back(mesh.build(0));
  return model;
}

// A closed shell drawn unlit with its base picture: two levels of an ellipsoid.
ModelFile shell(const std::string& picture, Vector3 semiAxes, float unitsPerRepeat, float farDistance) {
  ModelFile model;
  model.materials = {texturedLayer(picture, LayerUnlit)};
  // The second level halves both rings and segments, leaving about a quarter of the faces, and
  // passes farDistance to build where the first passes 0.
  for (int detail = 0; detail < 2; ++detail) {
    MeshBuilder mesh(unitsPerRepeat);
    mesh.addGroup(0, 1.5f);
    mesh.loft(ellipsoid(semiAxes, detail == 0 ? 16 : 8), detail == 0 ? 24 : 12);
    model.levels.push_back(mesh.build(detail == 0 ? 0 : farDistance));
  }
  return model;
}

// Soft rings for the explosion wave; a hexagon lattice for the ram shield. Grey: the draw supplies the colour.
Picture wavePicture() {
  Picture picture(128, 128, 3);
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      // The value stays between 0.1 and 1, so the cast to a byte cannot overflow. The picture
      // tiles: 128 holds four periods of 32 down and two of 64 across, and the slant of y / 2 adds
      // exactly one period of 64 over the full height.
      const float v = 0.55f + 0.45f * std::sin(static_cast<float>(y) * 2 * kPi / 32) *
                                  std::sin(static_cast<float>(x + y / 2) * 2 * kPi / 64);
      for (int k = 0; k < 3; ++k) picture.at(x, y)[k] = static_cast<uint8_t>(v * 255);
    }
  }
  return picture;
}

Picture hexPicture() {
  Picture picture(128, 128, 3);
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      // Distance to the nearest cell centre of a hexagonal lattice (rows 32 apart, every other row shifted).
      float nearest = 1e9f;
      // Rows and columns from -1 to 5 put centres beyond the borders, so edge pixels find their
      // true nearest cell and opposite edges match when tiled. Row -1 gives a remainder of -1,
      // which is why the test is for non-zero and not for 1.
      for (int row = -1; row <= 5; ++row) {
        for (int column = -1; column <= 5; ++column) {
          const float cx = static_cast<float>(column) * 32 + (row % 2 != 0 ? 16.0f : 0.0f);
          const float cy = static_cast<float>(row) * 32;
          nearest = std::min(nearest, std::hypot(static_cast<float>(x) - cx, static_cast<float>(y) - cy));
        }
      }
      // Within 12 pixels of a centre the cell is flat at 40; from 18 outwards the line is full
      // 255. Midway between two centres in a row the distance is 16, which gives 183.
      const float edge = std::clamp((nearest - 12) / 6, 0.0f, 1.0f);
      const uint8_t value = static_cast<uint8_t>(40 + 215 * edge);
      for (int k = 0; k < 3; ++k) picture.at(x, y)[k] = value;
    }
  }
  return picture;
}

}  // namespace

// The picture paths given to the shells must stay identical to the names the pictures are added
// under at the end.
void addSupportModels(DataSet& dataSet) {
  dataSet.add("Models/Humans/Pod.model", writeModelFile(pod()));
  dataSet.add("Models/Humans/LaunchBay.model", writeModelFile(launchBay()));
  dataSet.add("Models/Humans/lock.model", writeModelFile(lock()));
  dataSet.add("Models/Effects/Wave.model", writeModelFile(shell("Images/Effects/Wave.png", Vector3(1), 2, 200)));
  // Around the AdvDuzevadod in its own model space.
  dataSet.add("Models/Effects/ram-shield.model",
              writeModelFile(shell("Images/Effects/RamShield.png", {1.75f, 0.9f, 2.05f}, 1.2f, 60)));
  dataSet.add("Images/Effects/Wave.png", encodePng(wavePicture()));
  dataSet.add("Images/Effects/RamShield.png", encodePng(hexPicture()));
}

}  // namespace karvossa
