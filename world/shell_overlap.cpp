#include "world/shell_overlap.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace karvossa {
namespace {

// Rays across the longer side of the soup's bounds in y and z; the shorter side gets cells of the same size.
constexpr int kRaysAcross = 256;

// Where a ray of the row being scanned crosses a triangle.
struct Crossing {
  int column;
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

// The columns [from, to] of a row narrowed to those where `holds` may be true: when it is known to hold on a
// prefix of the row (`onPrefix`) or on a suffix, a binary search finds where it stops (or starts) holding.
template <class Holds>
void narrowTo(bool onPrefix, Holds holds, int& from, int& to) {
  int low = from, high = to + 1;  // ends at the first column where `holds` differs from its value at `from`
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (holds(middle) == onPrefix) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  if (onPrefix) {
    to = low - 1;
  } else {
    from = low;
  }
}

// A triangle (corners clockwise seen from outside) and the grid cells its bounds cover.
struct Triangle {
  const Vector3* p;
  int firstColumn, lastColumn, firstRow, lastRow;
};

// The triangles with every corner finite (one that is not crosses nothing), ordered by their first row.
std::vector<Triangle> trianglesOver(const Grid& grid, const Vector3* vertices, uint32_t triangleCount) {
  std::vector<Triangle> triangles;
  for (uint32_t t = 0; t < triangleCount; ++t) {
    const Vector3* p = &vertices[3 * t];
    bool finite = true;
    for (int k = 0; k < 3; ++k)
      finite = finite && std::isfinite(p[k].x) && std::isfinite(p[k].y) && std::isfinite(p[k].z);
    if (!finite) continue;
    Triangle triangle{p, 0, 0, 0, 0};
    const double ay = p[0].y, az = p[0].z, by = p[1].y, bz = p[1].z, cy = p[2].y, cz = p[2].z;
    cellRange(std::min({ay, by, cy}), std::max({ay, by, cy}), grid.y0, grid.cell, grid.columns, triangle.firstColumn,
              triangle.lastColumn);
    cellRange(std::min({az, bz, cz}), std::max({az, bz, cz}), grid.z0, grid.cell, grid.rows, triangle.firstRow,
              triangle.lastRow);
    triangles.push_back(triangle);
  }
  std::sort(triangles.begin(), triangles.end(),
            [](const Triangle& a, const Triangle& b) { return a.firstRow < b.firstRow; });
  return triangles;
}

// Every crossing of a ray of the row with the triangle. A cell is crossed when its three edge orientations
// have one sign. Every rounding step of orient() is monotone, so for an edge whose ends lie on both sides of the
// row (or on it) the computed orientation is monotone along the row: each sign holds on a prefix or a suffix of
// the columns, which a binary search finds. Only the cells left are tested, so the crossings are exactly those
// that testing every cell of the triangle's bounds gives.
void addRowCrossings(const Grid& grid, const Triangle& triangle, int row, std::vector<Crossing>& crossings) {
  const Vector3* p = triangle.p;
  const double ay = p[0].y, az = p[0].z, by = p[1].y, bz = p[1].z, cy = p[2].y, cz = p[2].z;
  const double edges[3][4] = {{ay, az, by, bz}, {by, bz, cy, cz}, {cy, cz, ay, az}};
  const double z = grid.z0 + row * grid.cell;
  const auto columnY = [&grid](int column) { return grid.y0 + column * grid.cell; };
  for (const int step : {1, -1}) {
    int from = triangle.firstColumn, to = triangle.lastColumn;
    for (const auto& e : edges) {
      if (from > to) break;
      const double startSide = e[1] - z, endSide = e[3] - z;
      if ((startSide > 0 && endSide > 0) || (startSide < 0 && endSide < 0)) continue;  // not monotone here
      // Falling along the row when the edge's end is above the row or its start below; rising the other way.
      const bool falling = endSide > 0 || startSide < 0;
      if (!falling && !(endSide < 0 || startSide > 0)) {
        to = from - 1;  // both ends on the row: the orientation is zero all along it
        break;
      }
      const auto holds = [&](int column) {
        const double side = orient(e[0], e[1], e[2], e[3], columnY(column), z);
        return step > 0 ? side > 0 : side < 0;
      };
      // A falling orientation is positive on a prefix and negative on a suffix; a rising one the other way.
      narrowTo(falling == (step > 0), holds, from, to);
    }
    for (int column = from; column <= to; ++column) {
      const double y = columnY(column);
      const double eab = orient(ay, az, by, bz, y, z);
      const double ebc = orient(by, bz, cy, cz, y, z);
      const double eca = orient(cy, cz, ay, az, y, z);
      // Where the step is +1, seen from -x the corners turn clockwise: the outside faces the ray.
      if (step > 0 ? !(eab > 0 && ebc > 0 && eca > 0) : !(eab < 0 && ebc < 0 && eca < 0)) continue;
      const double sum = eab + ebc + eca;
      const double x = (ebc * p[0].x + eca * p[1].x + eab * p[2].x) / sum;
      if (!std::isfinite(x)) continue;
      crossings.push_back({column, x, step});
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

  // Row by row, the rays in the order of their cells: only the triangles that reach a row are tried on it.
  const std::vector<Triangle> triangles = trianglesOver(grid, vertices, triangleCount);
  std::vector<const Triangle*> reaching;
  std::vector<Crossing> crossings, byColumn;
  // Where each column's crossings start in byColumn, and one past the last column's end.
  std::vector<size_t> columnStarts(grid.columns + 1), columnEnds(grid.columns);
  size_t nextTriangle = 0;
  for (int row = 0; row < grid.rows; ++row) {
    for (; nextTriangle < triangles.size() && triangles[nextTriangle].firstRow <= row; ++nextTriangle) {
      reaching.push_back(&triangles[nextTriangle]);
    }
    std::erase_if(reaching, [row](const Triangle* triangle) { return triangle->lastRow < row; });
    crossings.clear();
    for (const Triangle* triangle : reaching) addRowCrossings(grid, *triangle, row, crossings);
    // Each ray's crossings gathered by a counting pass over the columns, as a ray has few of a row's many.
    std::fill(columnStarts.begin(), columnStarts.end(), 0);
    for (const Crossing& crossing : crossings) ++columnStarts[crossing.column + 1];
    for (int column = 0; column < grid.columns; ++column) columnStarts[column + 1] += columnStarts[column];
    std::copy(columnStarts.begin(), columnStarts.end() - 1, columnEnds.begin());
    byColumn.resize(crossings.size());
    for (const Crossing& crossing : crossings) byColumn[columnEnds[crossing.column]++] = crossing;
    const double z = grid.z0 + row * grid.cell;
    for (int column = 0; column < grid.columns; ++column) {
      const auto first = byColumn.begin() + columnStarts[column], end = byColumn.begin() + columnStarts[column + 1];
      if (first == end) continue;
      // Along the ray by x; where shells touch, entering before leaving keeps the count from dipping below 0.
      std::sort(first, end, [](const Crossing& a, const Crossing& b) {
        if (a.x != b.x) return a.x < b.x;
        return a.step > b.step;
      });
      VolumeIntegrals ray;
      const double y = grid.y0 + column * grid.cell;
      int shells = 0;
      bool consistent = true;
      for (auto i = first; i != end && consistent; ++i) {
        shells += i->step;
        consistent = shells >= 0;
        if (shells > 1 && i + 1 != end) addStretch(ray, shells - 1, i->x, (i + 1)->x, y, z);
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
    }
  }
  return out;
}

}  // namespace karvossa
