// The overlap integrals of the shipped models, against a plain scan that tests every grid cell of every
// triangle's bounds and sorts all crossings at once: the row-by-row scan must give the very same doubles.
#include "world/shell_overlap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/resource_locator.h"
#include "render/model.h"

namespace karvossa {
namespace {

// Rays along the longer side of the bounds in the YZ plane. The comparison is exact, so this grid
// has to match the one of the scan under test.
constexpr int kRaysAcross = 256;

// One hit of a ray along x on a triangle: ray is row * columns + column, and step is +1 or -1 by
// the triangle's winding as seen along x.
struct PlainCrossing {
  uint32_t ray;
  double x;
  int step;
};

// Twice the signed area of triangle a, b, p in the YZ plane: positive for p to the left of a to b
// (y right, z up), zero on the line. For a (0, 0), b (1, 0), p (0, 1) it is 1.
double orient(double ay, double az, double by, double bz, double py, double pz) {
  return (ay - py) * (bz - pz) - (az - pz) * (by - py);
}

VolumeIntegrals plainScan(const Vector3* v, uint32_t triangleCount) {
  VolumeIntegrals out;
  if (triangleCount == 0) return out;
  float minY = v[0].y, maxY = minY, minZ = v[0].z, maxZ = minZ;
  for (uint32_t i = 1; i < 3 * triangleCount; ++i) {
    minY = std::min(minY, v[i].y), maxY = std::max(maxY, v[i].y);
    minZ = std::min(minZ, v[i].z), maxZ = std::max(maxZ, v[i].z);
  }
  const double spanY = double{maxY} - minY, spanZ = double{maxZ} - minZ;
  const double cell = std::max(spanY, spanZ) / kRaysAcross;
  // Written as a negation so that a NaN cell is turned away along with a zero one. Spans of 4 and
  // 1 give a cell of 4 / 256, hence 256 columns and 64 rows.
  if (!(cell > 0) || !std::isfinite(cell)) return out;
  const int columns = std::max(1, static_cast<int>(std::ceil(spanY / cell)));
  const int rows = std::max(1, static_cast<int>(std::ceil(spanZ / cell)));
  const double y0 = minY + cell / 2, z0 = minZ + cell / 2;
  // Fractional cell index, clamped to the grid so that the casts to int below stay in range.
  const auto cellOf = [cell](double at, double first, int cells) {
    return std::clamp((at - first) / cell, 0.0, cells - 1.0);
  };

  std::vector<PlainCrossing> crossings;
  for (uint32_t t = 0; t < triangleCount; ++t) {
    const Vector3* p = &v[3 * t];
    bool finite = true;
    for (int k = 0; k < 3; ++k)
      finite = finite && std::isfinite(p[k].x) && std::isfinite(p[k].y) && std::isfinite(p[k].z);
    if (!finite) continue;
    const double ay = p[0].y, az = p[0].z, by = p[1].y, bz = p[1].z, cy = p[2].y, cz = p[2].z;
    // Rounded outward: a triangle from 2.3 to 4.6 tests columns 2 to 5, and the edge tests turn
    // away the rays outside it.
    const int fromColumn = static_cast<int>(std::floor(cellOf(std::min({ay, by, cy}), y0, columns)));
    const int toColumn = static_cast<int>(std::ceil(cellOf(std::max({ay, by, cy}), y0, columns)));
    const int fromRow = static_cast<int>(std::floor(cellOf(std::min({az, bz, cz}), z0, rows)));
    const int toRow = static_cast<int>(std::ceil(cellOf(std::max({az, bz, cz}), z0, rows)));
    for (int row = fromRow; row <= toRow; ++row) {
      const double z = z0 + row * cell;
      for (int column = fromColumn; column <= toColumn; ++column) {
        const double y = y0 + column * cell;
        const double eab = orient(ay, az, by, bz, y, z), ebc = orient(by, bz, cy, cz, y, z),
                     eca = orient(cy, cz, ay, az, y, z);
        // The signs are strict: a ray exactly through an edge or corner counts as a miss, and an
        // unbalanced ray is dropped further down.
        const int step = eab > 0 && ebc > 0 && eca > 0 ? 1 : eab < 0 && ebc < 0 && eca < 0 ? -1 : 0;
        if (step == 0) continue;
        // Each corner is weighted by the edge function of the opposite side. The three share a
        // sign here, so their sum does not cancel out.
        const double x = (ebc * p[0].x + eca * p[1].x + eab * p[2].x) / (eab + ebc + eca);
        if (std::isfinite(x)) crossings.push_back({static_cast<uint32_t>(row * columns + column), x, step});
      }
    }
  }
  std::sort(crossings.begin(), crossings.end(), [](const PlainCrossing& a, const PlainCrossing& b) {
    // At equal x the +1 goes first; otherwise a shell of no thickness would take the count from 0
    // to -1 and end the ray.
    return a.ray != b.ray ? a.ray < b.ray : a.x != b.x ? a.x < b.x : a.step > b.step;
  });

  for (size_t first = 0, end = 0; first < crossings.size(); first = end) {
    while (end < crossings.size() && crossings[end].ray == crossings[first].ray) ++end;
    const double y = y0 + (crossings[first].ray % columns) * cell, z = z0 + (crossings[first].ray / columns) * cell;
    VolumeIntegrals ray;
    int shells = 0;
    for (size_t i = first; i < end && shells >= 0; ++i) {
      shells += crossings[i].step;
      // Crossings at 0, 1, 3 and 4 with steps +1, +1, -1, -1 count 1, 2, 1, 0: just the stretch
      // from 1 to 3 is added, with weight 1 and l = 2.
      if (shells <= 1 || i + 1 == end) continue;
      const double w = shells - 1, x0 = crossings[i].x, x1 = crossings[i + 1].x;
      const double l = w * (x1 - x0), lx = w * (x1 * x1 - x0 * x0) / 2, lxx = w * (x1 * x1 * x1 - x0 * x0 * x0) / 3;
      ray.t0 += l, ray.t1[0] += lx, ray.t1[1] += y * l, ray.t1[2] += z * l;
      ray.t2[0] += lxx, ray.t2[1] += y * y * l, ray.t2[2] += z * z * l;
      ray.tp[0] += y * lx, ray.tp[1] += y * z * l, ray.tp[2] += z * lx;
    }
    // A ray that does not close is left out whole, which is why its sums are gathered in ray
    // first.
    if (shells != 0) continue;
    const double area = cell * cell;
    out.t0 += area * ray.t0;
    for (int k = 0; k < 3; ++k) {
      out.t1[k] += area * ray.t1[k], out.t2[k] += area * ray.t2[k], out.tp[k] += area * ray.tp[k];
    }
  }
  return out;
}

std::vector<double> values(const VolumeIntegrals& v) {
  return {v.t0, v.t1[0], v.t1[1], v.t1[2], v.t2[0], v.t2[1], v.t2[2], v.tp[0], v.tp[1], v.tp[2]};
}

TEST(ShellOverlapTest, ShippedModelsGiveThePlainScansIntegralsExactly) {
  resourceLocator.clear();
  const std::filesystem::path data = KARVOSSA_GAME_DIR "/Data";
  addSearchRoot(data.string());
  int overlapping = 0, models = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data / "Models")) {
    if (entry.path().extension() != ".model") continue;
    Model model;
    const std::string name = std::filesystem::relative(entry.path(), data).string();
    ASSERT_TRUE(model.load(name)) << name;
    if (model.levels.empty()) continue;
    const ModelMesh& level = model.levels.front();
    const auto triangles = static_cast<uint32_t>(std::min<size_t>(level.triangleCount, level.positions.size() / 3));
    const std::vector<double> expected = values(plainScan(model.vertices(), triangles));
    // No tolerance: floating-point sums depend on their order, so both scans must add the same
    // terms in the same sequence.
    EXPECT_EQ(values(shellOverlapIntegrals(model.vertices(), triangles)), expected) << name;
    ++models;
    overlapping += expected[0] != 0;
  }
  resourceLocator.clear();
  // Without these counts an empty model folder would pass.
  EXPECT_GT(models, 10);
  EXPECT_GT(overlapping, 3);  // the generated ships, whose parts overlap
}

}  // namespace
}  // namespace karvossa
