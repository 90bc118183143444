/*
 * Builds small solids with MeshBuilder and measures the result, so that a wrong winding or a lost
 * group shows up as a wrong number. A solid is drawn into a group, turned into a ModelFileLevel by
 * build, and its outwardVolume is compared with a volume worked out by hand. Further tests cover
 * parts that endPart must refuse and the order and texture scale of groups.
 */
#include "tools/datakit/content/mesh_builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>

namespace karvossa {
namespace {

// Signed volume of a level's triangles as the game computes face normals: positive when they face out.
double outwardVolume(const ModelFileLevel& level) {
  // Adds the signed tetrahedra between the origin and the triangles, which gives a closed solid's
  // volume wherever it lies. The cross product below is the negative of cross(p1 - p0, p2 - p0),
  // so the corner order that counts as outward is reversed too.
  double volume = 0;
  for (const ModelFileGroup& group : level.groups) {
    for (size_t i = 0; i < group.positionIndices.size(); i += 3) {
      const Vector3 p0 = level.positions[group.positionIndices[i]];
      const Vector3 p1 = level.positions[group.positionIndices[i + 1]];
      const Vector3 p2 = level.positions[group.positionIndices[i + 2]];
      // The face normal unit(a x c), a = p1 - p0, c = p0 - p2, times twice the area.
      volume += dot(p0, cross(p1 - p0, p0 - p2)) / 6;
    }
  }
  return volume;
}

TEST(MeshBuilderTest, PrimitivesAreClosedAndFaceOutwardMirroredOrNot) {
  const struct {
    const char* name;
    std::function<void(MeshBuilder&)> build;
    double volume;
  } cases[] = {
      {"box",
       [](MeshBuilder& m) {
         m.box({0, 0, 0}, {1, 2, 3});
       },
       6},
      {"tube",
       [](MeshBuilder& m) {
         // A 64-sided polygon fills 0.9984 of its circle: 32 * sin(2 pi / 64) = 3.1365 against
         // 3.1416.
         m.tube({1, 0, 0}, {1, 0, 2}, 1, 1, 64);
       },
       2 * 3.14159 * 0.9984},
      {"cone",
       [](MeshBuilder& m) {
         m.tube({1, 0, 0}, {1, 2, 0}, 1, 0, 64);
       },
       2 * 3.14159 / 3 * 0.9984},
      {"loft backwards",
       [](MeshBuilder& m) {
         m.loft({{2, 1, 1, 0, 0, 40}, {0, 1, 1, 0, 0, 40}}, 8);
       },
       8},
      {"wing",
       [](MeshBuilder& m) {
         m.wing({{0, 0}, {2, 0}, {2, 1}, {0, 1}}, {0.5f, 0.5f, 0.5f, 0.5f}, 0);
       },
       2},
      {"notched fin",
       [](MeshBuilder& m) {
         // The corner at (1, 0.2) makes the outline concave. Its area is 4.4 / 2 = 2.2, and 0.5 to
         // either side makes the fin 1 thick.
         m.fin({{0, 0}, {2, 0}, {2, 2}, {1, 0.2f}, {0, 2}}, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, 3);
       },
       2.2},
      {"pocketed box",
       [](MeshBuilder& m) {
         m.gridBox({0, 1, 2, 3}, {0, 3}, {0, 1, 2, 3}, {{1, 1, 1, 1, 1}, {0, 0, 1, 1, 0.5f}});
       },
       27 - 1 - 0.5},
  };
  for (const auto& c : cases) {
    for (bool mirror : {false, true}) {
      MeshBuilder mesh(1);
      mesh.addGroup(0, 0);
      // Mirroring alone reverses the winding, so without a matching swap of corners the box would
      // measure -6 instead of 6.
      mesh.setMirrorX(mirror);
      ASSERT_NO_THROW(c.build(mesh)) << c.name;
      const ModelFileLevel level = mesh.build(5);
      EXPECT_EQ(level.switchDistance, 5);
      EXPECT_NEAR(outwardVolume(level), c.volume, 0.02 * c.volume) << c.name << (mirror ? " mirrored" : "");
      ASSERT_EQ(level.groups.size(), 1u);
      EXPECT_EQ(level.groups[0].texCoordIndices.size(), level.groups[0].positionIndices.size());
    }
  }
}

TEST(MeshBuilderTest, OpenOrInsideOutPartsAreRefused) {
  MeshBuilder mesh(1);
  mesh.beginPart();
  const uint32_t a = mesh.vertex({0, 0, 0});
  const uint32_t b = mesh.vertex({1, 0, 0});
  const uint32_t c = mesh.vertex({0, 1, 0});
  mesh.triangleFacing(a, b, c, {0, 0, 1});
  EXPECT_THROW(mesh.endPart(), std::logic_error);

  // This part is closed, so the direction of its faces is the one reason left to refuse it.
  MeshBuilder inverted(1);
  inverted.beginPart();
  const uint32_t d = inverted.vertex({0, 0, 1});
  const uint32_t corners[3] = {inverted.vertex({0, 0, 0}), inverted.vertex({1, 0, 0}), inverted.vertex({0, 1, 0})};
  // A tetrahedron whose faces all face inwards.
  inverted.triangleFacing(corners[0], corners[1], corners[2], {0, 0, 1});
  inverted.triangleFacing(d, corners[0], corners[1], {0, 1, 0});
  inverted.triangleFacing(d, corners[1], corners[2], {-1, -1, 0});
  inverted.triangleFacing(d, corners[2], corners[0], {1, 0, 0});
  EXPECT_THROW(inverted.endPart(), std::logic_error);
}

TEST(MeshBuilderTest, GroupsKeepTheirMaterialsAndSmoothing) {
  MeshBuilder mesh(2);
  const uint32_t hull = mesh.addGroup(3, 0.5f);
  mesh.addGroup(1, 0);
  mesh.addGroup(4, 1);
  // No useGroup comes before this box, yet it must land in material 4: addGroup makes the new
  // group the current one.
  mesh.box({0, 0, 0}, {1, 1, 1});
  mesh.useGroup(hull);
  mesh.box({2, 0, 0}, {3, 1, 1});
  const ModelFileLevel level = mesh.build(0);
  // The empty group is left out; the others keep their order.
  ASSERT_EQ(level.groups.size(), 2u);
  EXPECT_EQ(level.groups[0].material, 3u);
  EXPECT_FLOAT_EQ(level.groups[0].smoothingAngle, 0.5f);
  EXPECT_EQ(level.groups[1].material, 4u);
  // Box projection at 2 units per repeat: the face at x = 3 maps z and -y.
  for (const Vector2& uv : level.texCoords) {
    // The largest coordinate is 3, and 3 / 2 = 1.5; a scale of 1 unit per repeat would reach 3.
    EXPECT_GE(uv.x, -1.5f);
    EXPECT_LE(uv.x, 1.5f);
  }
}

}  // namespace
}  // namespace karvossa
