#include "world/shell_overlap.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace karvossa {
namespace {

// Rays across the longer side of the soup's bounds in y and z; the shorter side gets cells of the same size.
constexpr int kRaysAcross = 256;

struct Crossing {
  uint32_t ray;
  double x;
  int step;  // +1 entering a shell, -1 leaving one
};

// Twice the signed area of (a, b, p) in the yz plane; swapping a and b negates it exactly, so a point on an
// edge shared by two triangles is either inside both or outside both.
double orient(double ay, double az, double by, double bz, double py, double pz) {
  return (ay - py) * (bz - pz) - (az - pz) * (by - py);
}

struct Grid {
  double y0 = 0, z0 = 0;  // the centre of the first cell
  double cell = 0;
  int columns = 0, rows = 0;  // cells along y and z
};

Grid gridOver(const Vector3* vertices, uint32_t triangleCount) {
  float minY = vertices[0].y, maxY = minY, minZ = vertices[0].z, maxZ = minZ;
  for (uint32_t i = 1; i < 3 * triangleCount; ++i) {
    minY = std::min(minY, vertices[i].y);
    maxY = std::max(maxY, vertices[i].y);
    minZ = std::min(minZ, vertices[i].z);
    maxZ = std::max(maxZ, vertices[i].z);
  }
  Grid grid;
  const double spanY = double{maxY} - minY, spanZ = double{maxZ} - minZ;
  grid.cell = std::max(spanY, spanZ) / kRaysAcross;
  if (!(grid.cell > 0) || !std::isfinite(grid.cell)) return grid;
  grid.columns = std::max(1, static_cast<int>(std::ceil(spanY / grid.cell)));
  grid.rows = std::max(1, static_cast<int>(std::ceil(spanZ / grid.cell)));
  grid.y0 = minY + grid.cell / 2;
  grid.z0 = minZ + grid.cell / 2;
  return grid;
}

// The grid cells from the one holding `low` to the one holding `high` along an axis, clamped to the grid.
void cellRange(double low, double high, double first, double cell, int cells, int& from, int& to) {
  from = static_cast<int>(std::clamp(std::floor((low - first) / cell), 0.0, cells - 1.0));
  to = static_cast<int>(std::clamp(std::ceil((high - first) / cell), 0.0, cells - 1.0));
}

// Every crossing of a grid ray with the triangle (corners clockwise seen from outside). A triangle with a
// corner that is not finite crosses nothing.
void addCrossings(const Grid& grid, const Vector3* p, std::vector<Crossing>& crossings) {
  for (int k = 0; k < 3; ++k) {
    if (!std::isfinite(p[k].x) || !std::isfinite(p[k].y) || !std::isfinite(p[k].z)) return;
  }
  const double ay = p[0].y, az = p[0].z, by = p[1].y, bz = p[1].z, cy = p[2].y, cz = p[2].z;
  int firstColumn, lastColumn, firstRow, lastRow;
  cellRange(std::min({ay, by, cy}), std::max({ay, by, cy}), grid.y0, grid.cell, grid.columns, firstColumn, lastColumn);
  cellRange(std::min({az, bz, cz}), std::max({az, bz, cz}), grid.z0, grid.cell, grid.rows, firstRow, lastRow);
  for (int row = firstRow; row <= lastRow; ++row) {
    const double z = grid.z0 + row * grid.cell;
    for (int column = firstColumn; column <= lastColumn; ++column) {
      const double y = grid.y0 + column * grid.cell;
      const double eab = orient(ay, az, by, bz, y, z);
      const double ebc = orient(by, bz, cy, cz, y, z);
      const double eca = orient(cy, cz, ay, az, y, z);
      int step;
      if (eab > 0 && ebc > 0 && eca > 0) {
        step = 1;  // seen from -x the corners turn clockwise: the outside faces the ray
      } else if (eab < 0 && ebc < 0 && eca < 0) {
        step = -1;
      } else {
        continue;
      }
      const double sum = eab + ebc + eca;
      const double x = (ebc * p[0].x + eca * p[1].x + eab * p[2].x) / sum;
      if (!std::isfinite(x)) continue;
      crossings.push_back({static_cast<uint32_t>(row * grid.columns + column), x, step});
    }
  }
}

// Adds weight times the integrals over the stretch [x0, x1] of the ray at (y, z), per unit of cross-section.
void addStretch(VolumeIntegrals& out, double weight, double x0, double x1, double y, double z) {
  const double l = weight * (x1 - x0);
  const double lx = weight * (x1 * x1 - x0 * x0) / 2;
  const double lxx = weight * (x1 * x1 * x1 - x0 * x0 * x0) / 3;
  out.t0 += l;
  out.t1[0] += lx;
  out.t1[1] += y * l;
  out.t1[2] += z * l;
  out.t2[0] += lxx;
  out.t2[1] += y * y * l;
  out.t2[2] += z * z * l;
  out.tp[0] += y * lx;
  out.tp[1] += y * z * l;
  out.tp[2] += z * lx;
}

}  // namespace

VolumeIntegrals shellOverlapIntegrals(const Vector3* vertices, uint32_t triangleCount) {
  VolumeIntegrals out;
  if (triangleCount == 0) return out;
  const Grid grid = gridOver(vertices, triangleCount);
  if (grid.columns == 0) return out;

  std::vector<Crossing> crossings;
  for (uint32_t t = 0; t < triangleCount; ++t) addCrossings(grid, &vertices[3 * t], crossings);
  // Along each ray by x; where shells touch, entering before leaving keeps the count from dipping below 0.
  std::sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) {
    if (a.ray != b.ray) return a.ray < b.ray;
    if (a.x != b.x) return a.x < b.x;
    return a.step > b.step;
  });

  for (size_t first = 0; first < crossings.size();) {
    size_t end = first;
    while (end < crossings.size() && crossings[end].ray == crossings[first].ray) ++end;
    VolumeIntegrals ray;
    const uint32_t index = crossings[first].ray;
    const double y = grid.y0 + (index % grid.columns) * grid.cell;
    const double z = grid.z0 + (index / grid.columns) * grid.cell;
    int shells = 0;
    bool consistent = true;
    for (size_t i = first; i < end && consistent; ++i) {
      shells += crossings[i].step;
      consistent = shells >= 0;
      if (shells > 1 && i + 1 < end) addStretch(ray, shells - 1, crossings[i].x, crossings[i + 1].x, y, z);
    }
    if (consistent && shells == 0) {
      const double area = grid.cell * grid.cell;
      out.t0 += area * ray.t0;
      for (int k = 0; k < 3; ++k) {
        out.t1[k] += area * ray.t1[k];
        out.t2[k] += area * ray.t2[k];
        out.tp[k] += area * ray.tp[k];
      }
    }
    first = end;
  }
  return out;
}

}  // namespace karvossa
