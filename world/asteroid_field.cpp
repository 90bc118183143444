/*
 * Fills and empties cells of asteroids as regions come and go, and answers sphere, segment and
 * view queries from linked lists per fine cell. A region becomes a range of coarse cells clamped
 * to the field's cube; acquiring makes the window hold the range before it counts, and a first
 * count plans, filters and files the cell's asteroids. List indices are relative to the window, so
 * the count array, the list array, the offset and the dimensions must change together, as they do
 * in relocateWindow. The window starts with no cells, and queries then find nothing.
 */
#include "world/asteroid_field.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/random.h"
#include "world/asteroid_type.h"
#include "world/field_asteroid.h"

namespace karvossa {

namespace {

constexpr int kFinePerCoarse = 4;
constexpr int kFinePerCell = kFinePerCoarse * kFinePerCoarse * kFinePerCoarse;
// Coarse cell coordinates are kept to a range where products of them stay in int; fine ones to the same span.
constexpr float kCoarseLimit = 1000000;

// Whole cells below x, an exact negative whole number counting one lower, as the field has always counted.
int cellFloor(float x, float limit) {
  // The negated comparison also catches NaN. Converting NaN or a value beyond int's range to int
  // would be undefined, so both clamps must come before the cast.
  if (!(x > -limit)) x = -limit;
  if (x > limit) x = limit;
  // The cast drops the fraction toward zero: 2.5 gives 2, while -2.5 gives -2 and then -3. An
  // exact -2 also ends at -3.
  const int whole = static_cast<int>(x);
  return x < 0 ? whole - 1 : whole;
}

std::array<int, 3> cellOf(Vector3 p, float size) {
  // For fine cells the limit is 1000000 * (256 / 64) = 4000000. Coarse and fine cells agree at the
  // borders: -256 gives coarse -2 and fine -5, which is the last of that cell's fine cells -8 to
  // -5.
  const float limit = kCoarseLimit * (AsteroidField::kCoarseCellSize / size);
  return {cellFloor(p.x / size, limit), cellFloor(p.y / size, limit), cellFloor(p.z / size, limit)};
}

Vector3 cornerOf(std::array<int, 3> coarse) {
  return Vector3(static_cast<float>(coarse[0]), static_cast<float>(coarse[1]), static_cast<float>(coarse[2])) *
         AsteroidField::kCoarseCellSize;
}

bool isEmpty(const AsteroidField::CellRange& range) {
  for (int a = 0; a < 3; ++a)
    if (range.low[a] > range.high[a]) return true;
  return false;
}

// Each axis is read before it is written, so `out` may be the same object as `a` or `b`, as
// clampToCube and releaseCells use it. It is overwritten even when the result is false.
bool intersect(const AsteroidField::CellRange& a, const AsteroidField::CellRange& b, AsteroidField::CellRange& out) {
  for (int i = 0; i < 3; ++i) {
    out.low[i] = std::max(a.low[i], b.low[i]);
    out.high[i] = std::min(a.high[i], b.high[i]);
  }
  return !isEmpty(out);
}

bool operator==(const AsteroidField::CellRange& a, const AsteroidField::CellRange& b) {
  return a.low == b.low && a.high == b.high;
}

// Calls visit(cell) for every cell of the range, z outermost, then y, then x.
template <class Visit>
void forEachCell(const AsteroidField::CellRange& range, Visit visit) {
  for (int z = range.low[2]; z <= range.high[2]; ++z)
    for (int y = range.low[1]; y <= range.high[1]; ++y)
      for (int x = range.low[0]; x <= range.high[0]; ++x) visit(std::array<int, 3>{x, y, z});
}

// The part [t0, t1] of the line s + t d (one axis) that lies in [low, high]; false when none.
bool clipAxis(float s, float d, float low, float high, float& t0, float& t1) {
  // A line almost parallel to the slab is inside it for all t or for none, and dividing by so
  // small a d could overflow.
  if (std::fabs(d) < 1e-12f) return s >= low && s <= high && t0 <= t1;
  float enter = (low - s) / d, leave = (high - s) / d;
  if (enter > leave) std::swap(enter, leave);
  // The caller's interval is only ever narrowed. With s = 0.5, d = 2 and the slab 1 to 4, enter is
  // 0.25 and leave 1.75, so [0, 1] becomes [0.25, 1].
  t0 = std::max(t0, enter);
  t1 = std::min(t1, leave);
  return t0 <= t1;
}

// The cells of one axis that lie within one cell of the values s + t d for t in [t0, t1], in the direction of
// d, clipped to [0, count). A walk runs from `first` while it is not `last` (one step past the final cell), so
// an axis with no cells has first == last.
struct AxisCells {
  int first, last, step;
};

AxisCells cellsAlong(float s, float d, float t0, float t1, int count) {
  const float a = s + d * t0, b = s + d * t1;
  // Two past the count keeps the cast in range, yet a segment wholly beyond either end still
  // yields low > high and so no cells.
  const float limit = static_cast<float>(count) + 2;
  const int low = std::max(cellFloor(std::min(a, b), limit) - 1, 0);
  const int high = std::min(cellFloor(std::max(a, b), limit) + 1, count - 1);
  if (low > high) return {0, 0, 1};
  // With 8 cells, s = 1.5, d = 2 and t from 0 to 1, the values run from 1.5 to 3.5, the cells from
  // 0 to 4, and the result is {0, 5, 1}.
  return d < 0 ? AxisCells{high, low - 1, -1} : AxisCells{low, high + 1, 1};
}

// Unsigned arithmetic wraps, so negative coordinates are well defined. The multipliers are odd, so
// cells that differ along one axis alone get different seeds.
uint32_t cellSeed(uint32_t fieldSeed, std::array<int, 3> cell) {
  uint32_t state = fieldSeed ^ kRandomSeedConstant;
  state ^= static_cast<uint32_t>(cell[0]) * 0x8DA6B343u;
  state ^= static_cast<uint32_t>(cell[1]) * 0xD8163841u;
  state ^= static_cast<uint32_t>(cell[2]) * 0xCB1AB31Fu;
  return state;
}

bool overlaps(const Sphere& a, const Sphere& b) {
  // Spheres that just touch count as overlapping. Comparing squares avoids a root.
  const float reach = a.radius + b.radius;
  return reach * reach >= lengthSquared(a.centre - b.centre);
}

bool overlaps(const FieldAsteroid& asteroid, const Sphere& sphere) {
  return overlaps(Sphere{asteroid.position(), asteroid.radius()}, sphere);
}

// Whether any planned asteroid of the list overlaps the sphere.
template <class Planned>
bool overlapsAny(const std::vector<Planned>& planned, const Sphere& sphere) {
  return std::any_of(planned.begin(), planned.end(), [&](const Planned& a) { return overlaps(a.bounds, sphere); });
}

}  // namespace

AsteroidField::AsteroidField(World& world)
    : world_(&world), pool_(sizeof(FieldAsteroid), 512, alignof(FieldAsteroid)) {}

AsteroidField::~AsteroidField() {
  for (FieldAsteroid* head : fineCells_) {
    while (head) {
      // The link lives inside the asteroid, so it must be read before the block goes back to the
      // pool.
      FieldAsteroid* next = head->next;
      destroy(head);
      head = next;
    }
  }
}

// Asteroids are built by placement new in pool blocks, so the destructor has to be called by hand.
// The caller must unlink the asteroid or drop its whole list.
void AsteroidField::destroy(FieldAsteroid* asteroid) {
  asteroid->~FieldAsteroid();
  pool_.free(asteroid);
}

// With zero dimensions each high is one below its low, so the range counts as empty and loops over
// it visit nothing.
AsteroidField::CellRange AsteroidField::windowCells() const {
  return {windowOffset_,
          {windowOffset_[0] + coarseDims_[0] - 1, windowOffset_[1] + coarseDims_[1] - 1,
           windowOffset_[2] + coarseDims_[2] - 1}};
}

bool AsteroidField::inWindow(Cell coarse) const {
  for (int a = 0; a < 3; ++a) {
    const int i = coarse[a] - windowOffset_[a];
    if (i < 0 || i >= coarseDims_[a]) return false;
  }
  return true;
}

// Does no range check: the cell must already be known to lie in the window. x runs fastest, so
// with dimensions 4 x 3 the relative cell (1, 2, 1) has index 1 + 4 * (2 + 3 * 1) = 21.
int AsteroidField::coarseIndex(Cell coarse) const {
  const int x = coarse[0] - windowOffset_[0], y = coarse[1] - windowOffset_[1], z = coarse[2] - windowOffset_[2];
  return x + coarseDims_[0] * (y + coarseDims_[1] * z);
}

// Takes lattice coordinates and returns the head by reference, so that callers can relink or clear
// the list in place.
FieldAsteroid*& AsteroidField::fineHead(Cell fine) {
  const int x = fine[0] - kFinePerCoarse * windowOffset_[0];
  const int y = fine[1] - kFinePerCoarse * windowOffset_[1];
  const int z = fine[2] - kFinePerCoarse * windowOffset_[2];
  const int dx = kFinePerCoarse * coarseDims_[0], dy = kFinePerCoarse * coarseDims_[1];
  return fineCells_[static_cast<size_t>(x + dx * (y + dy * z))];
}

// Unlike fineHead, takes coordinates already relative to the window.
FieldAsteroid* AsteroidField::fineHeadAt(int x, int y, int z) const {
  const int dx = kFinePerCoarse * coarseDims_[0], dy = kFinePerCoarse * coarseDims_[1];
  return fineCells_[static_cast<size_t>(x + dx * (y + dy * z))];
}

void AsteroidField::file(FieldAsteroid* asteroid, Cell fine) {
  FieldAsteroid*& head = fineHead(fine);
  asteroid->next = head;
  head = asteroid;
}

bool AsteroidField::isActive(Vector3 point) const {
  const Cell coarse = cellOf(point, kCoarseCellSize);
  return inWindow(coarse) && coarseCounts_[static_cast<size_t>(coarseIndex(coarse))] > 0;
}

AsteroidField::CellRange AsteroidField::regionCells(const Sphere& region) const {
  // The extra fine cell brings in neighbours whose asteroids may reach into the sphere. For a
  // centre at x = 100 and a radius of 50 the span is -14 to 214, which is coarse cells -1 to 0.
  const Vector3 reach(region.radius + kFineCellSize);
  return {cellOf(region.centre - reach, kCoarseCellSize), cellOf(region.centre + reach, kCoarseCellSize)};
}

bool AsteroidField::clampToCube(CellRange& range) const {
  // With the centre at 0 and a radius of 700 the cube covers cells -3 to 2 on each axis. Acquiring
  // and releasing both clamp with the current centre and radius, so counts balance only if these
  // are unchanged between the two calls.
  const Cell low = cellOf(centre_ - Vector3(radius_), kCoarseCellSize);
  const Cell high = cellOf(centre_ + Vector3(radius_), kCoarseCellSize);
  return intersect(range, CellRange{low, high}, range);
}

void AsteroidField::activateRegion(const Sphere& region) { acquireCells(regionCells(region)); }

void AsteroidField::deactivateRegion(const Sphere& region) { releaseCells(regionCells(region)); }

void AsteroidField::moveRegion(const Sphere& from, const Sphere& to) {
  const CellRange before = regionCells(from), after = regionCells(to);
  if (before == after) return;
  CellRange shared;
  const bool keep = intersect(before, after, shared);
  // The extra count keeps the shared cells above zero while the old range is released: a count of
  // 1 goes 2, 1, 2, 1. Releasing the old range before acquiring the new one also leaves the
  // abandoned cells uncounted, which lets the window shift over them instead of growing.
  if (keep) acquireCells(shared);
  releaseCells(before);
  acquireCells(after);
  if (keep) releaseCells(shared);
}

void AsteroidField::acquireCells(CellRange range) {
  if (!clampToCube(range)) return;
  // Must come before the counting, since coarseIndex does not check its cell and the window may
  // move here.
  holdInWindow(range);
  forEachCell(range, [this](Cell cell) {
    // The count is already 1 when the cell is populated, so trimPlans sees it as counted and keeps
    // the plans around it.
    if (++coarseCounts_[static_cast<size_t>(coarseIndex(cell))] == 1) populateCell(cell);
  });
}

void AsteroidField::releaseCells(CellRange range) {
  // Cells outside the cube were never counted in.
  if (!clampToCube(range)) return;
  const CellRange window = windowCells();
  if (!intersect(range, window, range)) return;
  forEachCell(range, [this](Cell cell) {
    int32_t& count = coarseCounts_[static_cast<size_t>(coarseIndex(cell))];
    // A release without a matching acquire leaves the count at zero instead of driving it
    // negative.
    if (count > 0 && --count == 0) emptyCell(cell);
  });
}

void AsteroidField::holdInWindow(const CellRange& range) {
  Cell shift{};
  bool inside = true, shiftable = true;
  for (int a = 0; a < 3; ++a) {
    const int last = windowOffset_[a] + coarseDims_[a] - 1;
    // A range longer than the window can't be reached by shifting. The first acquisition always
    // takes this path, as the dimensions are still zero.
    if (range.high[a] - range.low[a] + 1 > coarseDims_[a]) shiftable = false;
    if (range.low[a] < windowOffset_[a]) shift[a] = range.low[a] - windowOffset_[a];
    // For a window of cells 0 to 3 and a range of 2 to 5 the shift is 5 - 3 = 2, giving cells 2 to
    // 5.
    if (range.high[a] > last) shift[a] = range.high[a] - last;
    if (shift[a] != 0) inside = false;
  }
  if (inside) return;

  // The bounds of the counted cells, for the shift test and for a rebuild.
  Cell countedLow{range.low}, countedHigh{range.high};
  const CellRange window = windowCells();
  forEachCell(window, [&](Cell cell) {
    if (coarseCounts_[static_cast<size_t>(coarseIndex(cell))] <= 0) return;
    for (int a = 0; a < 3; ++a) {
      countedLow[a] = std::min(countedLow[a], cell[a]);
      countedHigh[a] = std::max(countedHigh[a], cell[a]);
    }
    for (int a = 0; a < 3; ++a) {
      const int i = cell[a] - windowOffset_[a];
      // A shift of 2 drops the window's indices 0 and 1; in a window of 4, a shift of -1 drops
      // index 3. One counted cell among those dropped rules the shift out.
      if ((shift[a] > 0 && i < shift[a]) || (shift[a] < 0 && i >= coarseDims_[a] + shift[a])) shiftable = false;
    }
  });
  if (shiftable) {
    relocateWindow({windowOffset_[0] + shift[0], windowOffset_[1] + shift[1], windowOffset_[2] + shift[2]},
                   coarseDims_);
    return;
  }
  Cell offset, dims;
  for (int a = 0; a < 3; ++a) {
    // The rebuilt window has one spare cell on every side, so small moves need no new rebuild.
    // Cells 2 to 5 give offset 1 and size 5 + 1 - 1 + 1 = 6, that is cells 1 to 6.
    offset[a] = std::min(countedLow[a], range.low[a]) - 1;
    dims[a] = std::max(countedHigh[a], range.high[a]) + 1 - offset[a] + 1;
  }
  relocateWindow(offset, dims);
}

void AsteroidField::relocateWindow(Cell offset, Cell dims) {
  const size_t coarseCount = static_cast<size_t>(dims[0]) * dims[1] * dims[2];
  // The spare arrays hold stale contents from the last swap, so both are cleared in full; their
  // storage is reused.
  spareCounts_.assign(coarseCount, 0);
  spareCells_.assign(coarseCount * kFinePerCell, nullptr);
  const CellRange oldWindow = windowCells();
  const auto newIndex = [&](Cell coarse) {
    return (coarse[0] - offset[0]) + dims[0] * ((coarse[1] - offset[1]) + dims[1] * (coarse[2] - offset[2]));
  };
  const int newDx = kFinePerCoarse * dims[0], newDy = kFinePerCoarse * dims[1];
  forEachCell(oldWindow, [&](Cell cell) {
    bool kept = true;
    for (int a = 0; a < 3; ++a) kept = kept && cell[a] >= offset[a] && cell[a] < offset[a] + dims[a];
    if (!kept) {
      // Its asteroids go back to the pool now, because the list heads are not carried over.
      emptyCell(cell);
      return;
    }
    spareCounts_[static_cast<size_t>(newIndex(cell))] = coarseCounts_[static_cast<size_t>(coarseIndex(cell))];
    // k counts the fine cells with x fastest: k = 27 gives x = 3, y = 2, z = 1.
    for (int k = 0; k < kFinePerCell; ++k) {
      const Cell fine{kFinePerCoarse * cell[0] + k % 4, kFinePerCoarse * cell[1] + k / 4 % 4,
                      kFinePerCoarse * cell[2] + k / 16};
      const int x = fine[0] - kFinePerCoarse * offset[0], y = fine[1] - kFinePerCoarse * offset[1],
                z = fine[2] - kFinePerCoarse * offset[2];
      // Only the head pointer is copied; the asteroids and their links stay where they are in the
      // pool.
      spareCells_[static_cast<size_t>(x + newDx * (y + newDy * z))] = fineHead(fine);
    }
  });
  // The members change only after the loop, because windowCells, coarseIndex, fineHead and
  // emptyCell all read the old window. The swap also invalidates the link of any open sphere
  // query.
  coarseCounts_.swap(spareCounts_);
  fineCells_.swap(spareCells_);
  windowOffset_ = offset;
  coarseDims_ = dims;
}

void AsteroidField::emptyCell(Cell cell) {
  for (int k = 0; k < kFinePerCell; ++k) {
    // The head is held by reference, so the loop leaves it null and the cell can be filled again.
    // The coarse count is the caller's business.
    FieldAsteroid*& head = fineHead(
        {kFinePerCoarse * cell[0] + k % 4, kFinePerCoarse * cell[1] + k / 4 % 4, kFinePerCoarse * cell[2] + k / 16});
    while (head) {
      FieldAsteroid* next = head->next;
      destroy(head);
      head = next;
    }
  }
}

std::vector<AsteroidField::PlannedAsteroid> AsteroidField::planCell(Cell cell) const {
  std::vector<PlannedAsteroid> planned;
  const Vector3 corner = cornerOf(cell);
  const float distance = length(corner + Vector3(kFineCellSize / 2) - centre_);
  const float half = std::trunc(radius_ / 2);
  int count = asteroidsPerCell_;
  if (distance > radius_) {
    count = 0;
  } else if (distance > half) {
    // Full density holds up to half the radius, then falls linearly to none at the radius. With
    // radius 700 and 250 per cell, a distance of 525 gives 175 * 250 / 350 = 125. This is a number
    // of tries, and rejected ones are not replaced.
    count = static_cast<int>((radius_ - distance) * static_cast<float>(asteroidsPerCell_) / (radius_ - half));
  }
  // The order and number of draws from this generator define the cell, so adding, dropping or
  // reordering one changes the asteroids that follow.
  Random random(cellSeed(seed_, cell));
  for (int i = 0; i < count; ++i) {
    const AsteroidType* type = pickAsteroidType(random, asteroidsPerCell_);
    if (!type) break;
    // Separate initialisers fix the order of the draws; as arguments of one call their order would
    // be unspecified.
    const float u1 = random.unsignedUnit(), u2 = random.unsignedUnit(), u3 = random.unsignedUnit();
    const Vector3 position = corner + Vector3(u2, u1, u3) * kCoarseCellSize;
    if (!type->shape) continue;
    const Sphere bounds{position, type->shape->getRadius()};
    // A rejected candidate leaves before its spin is drawn, so moving this test below the draw
    // would alter the rest of the sequence.
    if (overlapsAny(planned, bounds)) continue;
    // The asteroid draws its spin and turn from the cell's generator: made here, it keeps the sequence.
    const FieldAsteroid drawn(*type, position, random);
    planned.push_back({type, bounds, drawn.base(), drawn.spin()});
  }
  return planned;
}

// A map's elements stay put when others are inserted, so a returned reference survives later
// seedPlan calls; erasing or clearing the plans ends it.
const std::vector<AsteroidField::PlannedAsteroid>& AsteroidField::seedPlan(Cell cell) {
  auto found = plans_.find(cell);
  if (found == plans_.end()) found = plans_.emplace(cell, planCell(cell)).first;
  return found->second;
}

bool AsteroidField::nearCountedCell(Cell coarse) const {
  for (int dz = -1; dz <= 1; ++dz)
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const Cell near{coarse[0] + dx, coarse[1] + dy, coarse[2] + dz};
        if (inWindow(near) && coarseCounts_[static_cast<size_t>(coarseIndex(near))] > 0) return true;
      }
  return false;
}

void AsteroidField::trimPlans() {
  if (plans_.size() < planLimit_) return;
  // Dropping a plan loses nothing but time, since the same seed and cell produce it again.
  std::erase_if(plans_, [&](const auto& entry) { return !nearCountedCell(entry.first); });
  // What every counted cell still needs stays: the next trim waits until the plans double.
  planLimit_ = std::max(kPlanLimit, 2 * plans_.size());
}

AsteroidField::CellRange AsteroidField::fineCellsAround(Vector3 low, Vector3 high) const {
  const Cell first = cellOf(low, kFineCellSize), last = cellOf(high, kFineCellSize);
  CellRange cells;
  for (int a = 0; a < 3; ++a) {
    // The result is relative to the window and clamped to it. A box wholly outside ends with low >
    // high on some axis, which callers test with isEmpty.
    cells.low[a] = std::max(first[a] - 1 - kFinePerCoarse * windowOffset_[a], 0);
    cells.high[a] = std::min(last[a] + 1 - kFinePerCoarse * windowOffset_[a], kFinePerCoarse * coarseDims_[a] - 1);
  }
  return cells;
}

template <class Visit>
void AsteroidField::forEachFiledNear(Vector3 low, Vector3 high, float reach, Visit visit) const {
  // The spare fine cell around the range holds the centres of asteroids up to one fine cell in radius.
  const CellRange fine = fineCellsAround(low - Vector3(reach + 1), high + Vector3(reach + 1));
  if (isEmpty(fine)) return;
  // The visitor gets everything filed in these cells, including asteroids too far off, and has to
  // test the distance itself.
  forEachCell(fine, [&](Cell c) {
    for (const FieldAsteroid* asteroid = fineHeadAt(c[0], c[1], c[2]); asteroid; asteroid = asteroid->next) {
      visit(*asteroid);
    }
  });
}

void AsteroidField::populateCell(Cell cell) {
  // Trimming comes first, while no reference into the plans is held.
  trimPlans();
  // A copy, because the asteroids given up below must stay in the stored plan, which later
  // neighbours test against.
  std::vector<PlannedAsteroid> asteroids = seedPlan(cell);
  float reach = 0;
  for (const PlannedAsteroid& asteroid : asteroids) reach = std::max(reach, asteroid.bounds.radius);
  // Only a neighbour's asteroid that comes within `reach` of this cell's cube can meet one of this cell's (one
  // unit spare for rounding).
  const Vector3 low = cornerOf(cell), high = low + Vector3(kCoarseCellSize);
  std::vector<Sphere> nearby;
  const auto keepIfNear = [&](const Sphere& other) {
    const Vector3 c = other.centre;
    // The distance from the centre to the cube on each axis, 0 inside its span. For a cube from 0
    // to 256, x = -10 gives 10, x = 100 gives 0 and x = 300 gives 44.
    const Vector3 gap(std::max({low.x - c.x, 0.0f, c.x - high.x}), std::max({low.y - c.y, 0.0f, c.y - high.y}),
                      std::max({low.z - c.z, 0.0f, c.z - high.z}));
    const float within = other.radius + reach + 1;
    if (lengthSquared(gap) <= within * within) nearby.push_back(other);
  };
  for (int dz = -1; dz <= 0; ++dz) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        // Only the neighbours before this cell in (z, y, x) order: each pair of cells is settled once.
        if (dz == 0 && (dy > 0 || (dy == 0 && dx >= 0))) continue;
        // The neighbour's whole plan counts, even asteroids it gave up to its own earlier
        // neighbours. Testing only the survivors would make the result depend on ever more distant
        // cells.
        for (const PlannedAsteroid& earlier : seedPlan({cell[0] + dx, cell[1] + dy, cell[2] + dz})) {
          keepIfNear(earlier.bounds);
        }
      }
    }
  }
  // A rock that came to rest and rejoined the field is in no plan: the asteroids filed around the cell count too.
  forEachFiledNear(low, high, reach, [&](const FieldAsteroid& filed) {
    keepIfNear({filed.position(), filed.radius()});
  });
  std::erase_if(asteroids, [&](const PlannedAsteroid& asteroid) {
    return std::any_of(nearby.begin(), nearby.end(), [&](const Sphere& s) { return overlaps(s, asteroid.bounds); });
  });
  for (const PlannedAsteroid& planned : asteroids) {
    const Vector3 position = planned.bounds.centre;
    auto* asteroid = new (pool_.allocate()) FieldAsteroid(*planned.type, position, planned.base, planned.spin);
    // Rounding may put a draw on the far face: it stays in this cell's lists.
    Cell fine = cellOf(position, kFineCellSize);
    // For cell 0 the fine cells are 0 to 3, so a draw at exactly 256 goes to 3 instead of 4. Filed
    // under 4, it would be missed when this cell is emptied, and could index outside the window.
    for (int a = 0; a < 3; ++a)
      fine[a] = std::clamp(fine[a], kFinePerCoarse * cell[a], kFinePerCoarse * cell[a] + kFinePerCoarse - 1);
    file(asteroid, fine);
  }
}

void AsteroidField::addAsteroid(const AsteroidType& type, Vector3 position, const Matrix3& base, Vector3 spin) {
  // An active cell is in the window, which fineHead requires. No overlap test is made here; later
  // fills nearby give way to this asteroid instead.
  if (!type.shape || !isActive(position)) return;
  file(new (pool_.allocate()) FieldAsteroid(type, position, base, spin), cellOf(position, kFineCellSize));
}

void AsteroidField::beginSphereQuery(SphereQuery& query, const Sphere& sphere) {
  query.sphere = sphere;
  query.current = nullptr;
  query.link = nullptr;
  query.done = false;
  query.cells = fineCellsAround(sphere.centre - Vector3(sphere.radius), sphere.centre + Vector3(sphere.radius));
  if (isEmpty(query.cells)) {
    query.done = true;
    return;
  }
  query.cell = query.cells.low;
  const int dx = kFinePerCoarse * coarseDims_[0], dy = kFinePerCoarse * coarseDims_[1];
  // The link points into the list array itself, so the first asteroid can be unlinked like any
  // other.
  query.link = &fineCells_[static_cast<size_t>(query.cell[0] + dx * (query.cell[1] + dy * query.cell[2]))];
}

FieldAsteroid* AsteroidField::nextInSphere(SphereQuery& query) {
  if (query.done) return nullptr;
  // Steps past the last result only if it is still there. After removeCurrent, `current` is null
  // and the link already holds the follower, so stepping again would skip one.
  if (query.current) query.link = &query.current->next;
  query.current = nullptr;
  const int dx = kFinePerCoarse * coarseDims_[0], dy = kFinePerCoarse * coarseDims_[1];
  while (true) {
    for (FieldAsteroid* asteroid = *query.link; asteroid; asteroid = *query.link) {
      if (overlaps(*asteroid, query.sphere)) {
        query.current = asteroid;
        return asteroid;
      }
      query.link = &asteroid->next;
    }
    // Moves on like an odometer: x first, then y with x reset, then z with y reset. Running past
    // the last z ends the query.
    Cell& c = query.cell;
    if (++c[0] > query.cells.high[0]) {
      c[0] = query.cells.low[0];
      if (++c[1] > query.cells.high[1]) {
        c[1] = query.cells.low[1];
        if (++c[2] > query.cells.high[2]) {
          query.done = true;
          query.link = nullptr;
          return nullptr;
        }
      }
    }
    query.link = &fineCells_[static_cast<size_t>(c[0] + dx * (c[1] + dy * c[2]))];
  }
}

void AsteroidField::removeCurrent(SphereQuery& query) {
  FieldAsteroid* asteroid = query.current;
  if (!asteroid) return;
  *query.link = asteroid->next;
  // Clearing this makes a second removal do nothing and tells nextInSphere not to read the freed
  // asteroid.
  query.current = nullptr;
  destroy(asteroid);
}

// The cell counts stay as they are, so the cleared space stays clear until a cell is released to
// zero and filled again from its plan.
void AsteroidField::removeInSphere(const Sphere& sphere) {
  SphereQuery query;
  beginSphereQuery(query, sphere);
  while (nextInSphere(query)) removeCurrent(query);
}

// Narrows the segment's parameter interval axis by axis: the part near a z layer limits the rows,
// and the part near a row limits the cells. Each axis runs in the segment's direction, so a
// visitor that shortens `reach` spares the walk much of what lies beyond.
template <class Visit>
void AsteroidField::walkSegment(const Segment& segment, float& reach, Visit visit) const {
  if (fineCells_.empty()) return;
  // In fine-cell units of the window: cell k spans [k, k + 1], and a cell is visited when the segment comes
  // within one cell of it.
  const Vector3 origin = cornerOf(windowOffset_);
  const Vector3 s = (segment.start - origin) / kFineCellSize;
  const Vector3 d = (segment.end - segment.start) / kFineCellSize;
  const int dx = kFinePerCoarse * coarseDims_[0], dy = kFinePerCoarse * coarseDims_[1],
            dz = kFinePerCoarse * coarseDims_[2];
  const AxisCells layers = cellsAlong(s.z, d.z, 0, reach, dz);
  for (int z = layers.first; z != layers.last; z += layers.step) {
    float z0 = 0, z1 = reach;
    // Cell 3 is tested as 2 to 5, one cell wider on each side, because an asteroid is filed by its
    // centre and can extend that far out of its cell.
    if (!clipAxis(s.z, d.z, static_cast<float>(z - 1), static_cast<float>(z + 2), z0, z1)) continue;
    const AxisCells rows = cellsAlong(s.y, d.y, z0, z1, dy);
    for (int y = rows.first; y != rows.last; y += rows.step) {
      // `reach` is read again for each row and cell, since a visitor may have shortened it since
      // the layer began.
      float y0 = z0, y1 = std::min(z1, reach);
      if (!clipAxis(s.y, d.y, static_cast<float>(y - 1), static_cast<float>(y + 2), y0, y1)) continue;
      const AxisCells cells = cellsAlong(s.x, d.x, y0, y1, dx);
      for (int x = cells.first; x != cells.last; x += cells.step) {
        float x0 = y0, x1 = std::min(y1, reach);
        if (!clipAxis(s.x, d.x, static_cast<float>(x - 1), static_cast<float>(x + 2), x0, x1)) continue;
        if (!visit(fineHeadAt(x, y, z))) return;
      }
    }
  }
}

bool AsteroidField::isSegmentClear(const Segment& segment, float time) const {
  float reach = 1;
  bool clear = true;
  walkSegment(segment, reach, [&](const FieldAsteroid* head) {
    for (const FieldAsteroid* a = head; a; a = a->next) {
      if (a->segmentTest(segment, time)) {
        clear = false;
        // Returning false ends the whole walk: one hit settles the answer.
        return false;
      }
    }
    return true;
  });
  return clear;
}

bool AsteroidField::raycast(const Segment& segment, float time, Vector3& hitPoint) const {
  const float lengthSquaredSegment = lengthSquared(segment.end - segment.start);
  float reach = 1;
  bool hit = false;
  walkSegment(segment, reach, [&](const FieldAsteroid* head) {
    for (const FieldAsteroid* a = head; a; a = a->next) {
      Vector3 point;
      if (!a->segmentHit(segment, time, point)) continue;
      // The hit's fraction along the segment; a segment of zero length gives 0 instead of a
      // division by zero.
      const float along =
          lengthSquaredSegment > 0 ? dot(point - segment.start, segment.end - segment.start) / lengthSquaredSegment : 0;
      if (!hit || along < reach) {
        hit = true;
        hitPoint = point;
        // For a segment of 200 units, a hit 50 units from the start sets this to 0.25, and the
        // walk then skips cells near only the remaining part.
        reach = std::clamp(along, 0.0f, 1.0f);
      }
    }
    // The walk goes on after a hit, because an asteroid filed in a later cell may extend back and
    // be struck earlier.
    return true;
  });
  return hit;
}

void AsteroidField::forEachVisible(Vector3 eye, const Matrix3& orientation, float halfWidth, float halfHeight,
                                   float distance, VisibleCallback callback, void* data) {
  if (fineCells_.empty()) return;
  const Vector3 forward = -orientation.c2;
  const Vector3 farCentre = eye + forward * distance;
  const Vector3 right = orientation.c0 * halfWidth, up = orientation.c1 * halfHeight;
  const std::array<Vector3, 4> corners = {farCentre - right - up, farCentre + right - up, farCentre + right + up,
                                          farCentre - right + up};
  // Planes n . p >= n . q of the pyramid: four sides through the eye, the far rectangle and the eye's plane.
  struct Plane {
    Vector3 normal;
    float offset;
  };
  std::array<Plane, 6> planes;
  for (int i = 0; i < 4; ++i) {
    Vector3 n = cross(corners[i] - eye, corners[(i + 1) % 4] - eye);
    // Turns each side's normal toward the inside of the pyramid, whichever way the corners run.
    if (dot(n, farCentre - eye) < 0) n = -n;
    planes[static_cast<size_t>(i)] = {n, dot(n, eye)};
  }
  planes[4] = {-forward, dot(-forward, farCentre)};
  planes[5] = {forward, dot(forward, eye)};

  Vector3 low = eye, high = eye;
  for (const Vector3& c : corners) {
    low = Vector3(std::min(low.x, c.x), std::min(low.y, c.y), std::min(low.z, c.z));
    high = Vector3(std::max(high.x, c.x), std::max(high.y, c.y), std::max(high.z, c.z));
  }
  const Vector3 origin = cornerOf(windowOffset_);
  // Subtracting the window's origin first makes these cells direct indices into the window.
  const Cell first = cellOf(low - origin, kFineCellSize), last = cellOf(high - origin, kFineCellSize);
  Cell from, to;
  for (int a = 0; a < 3; ++a) {
    from[a] = std::max(first[a] - 1, 0);
    to[a] = std::min(last[a] + 1, kFinePerCoarse * coarseDims_[a] - 1);
  }
  // A cell grown by one cell on every side, as a box of this half size about its centre.
  constexpr float kGrownHalf = 1.5f * kFineCellSize;
  for (int z = from[2]; z <= to[2]; ++z) {
    for (int y = from[1]; y <= to[1]; ++y) {
      for (int x = from[0]; x <= to[0]; ++x) {
        const Vector3 centre =
            origin + (Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)) + Vector3(0.5f)) *
                         kFineCellSize;
        bool near = true;
        for (const Plane& plane : planes) {
          const Vector3& n = plane.normal;
          // The half extent of the grown cell along the normal, 96 for a normal of (1, 0, 0). The
          // normals need no unit length, as both sides of the comparison scale with them.
          const float spread = kGrownHalf * (std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z));
          // Skips a cell only when it lies wholly outside one plane. A cell near an edge can pass
          // all six and still be out of view, so the callback may receive asteroids that are not
          // visible.
          if (dot(n, centre) - plane.offset < -spread) {
            near = false;
            break;
          }
        }
        if (!near) continue;
        for (FieldAsteroid* a = fineHeadAt(x, y, z); a;) {
          // Read before the call, so the walk does not depend on the asteroid still existing
          // afterwards.
          FieldAsteroid* next = a->next;
          callback(*a, data);
          a = next;
        }
      }
    }
  }
}

}  // namespace karvossa
