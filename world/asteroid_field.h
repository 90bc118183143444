// The battle's asteroid field: a sphere (centre, radius) of static asteroids that exist only in the coarse cells
// of 256 units near bodies that keep a field region and near the camera. Owned by the World for the current
// battle.
//
// Each coarse cell of a window over the lattice keeps a count of the regions that touch it; a cell fills when
// its count goes from 0 to 1 and empties when it falls back to 0. A cell's asteroids come from a generator
// seeded by the field seed and the cell's lattice coordinates alone. A new asteroid is kept clear of the cell's
// earlier asteroids, then given up when it overlaps one that the seed of a neighbouring cell earlier in lattice
// order gives (whether that cell is filled or not), so a cell always fills alike whatever was filled before it:
// one seed gives one field, and no two of its asteroids overlap. It is also given up when it overlaps an asteroid
// filed near the cell, such as a rock that came to rest and rejoined the field. Each cell's seed plan is kept once
// made, for its neighbours' fills and its own refills; past a bound, only the plans next to a counted cell stay.
// Asteroids are filed in fine cells of 64 units (4 x 4 x 4 per coarse cell), lists newest first, for the sphere,
// segment and view queries. Asteroids come from the field's own block pool and go back with it. Asteroid radii up to
// one fine cell are found by every query. Nothing is reported.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "base/block_pool.h"
#include "base/geometry.h"
#include "base/matrix.h"
#include "base/vector.h"

namespace karvossa {

class FieldAsteroid;
class World;
struct AsteroidType;

class AsteroidField {
 public:
  static constexpr float kCoarseCellSize = 256;
  static constexpr float kFineCellSize = 64;

  // Inclusive lattice coordinates of cells, per axis.
  struct CellRange {
    std::array<int, 3> low{};
    std::array<int, 3> high{};
  };
  // Cursor of a sphere query. Between the calls of one query only removeCurrent may change the field.
  struct SphereQuery {
    FieldAsteroid* current = nullptr;  // the asteroid last returned; null once removed
    FieldAsteroid** link = nullptr;    // the link that holds `current` (or, after a removal, what followed it)
    Sphere sphere;
    CellRange cells;  // fine cells of the window
    std::array<int, 3> cell{};
    bool done = true;
  };
  using VisibleCallback = void (*)(FieldAsteroid& asteroid, void* data);

  explicit AsteroidField(World& world);
  ~AsteroidField();
  AsteroidField(const AsteroidField&) = delete;
  AsteroidField& operator=(const AsteroidField&) = delete;

  // The World whose field-asteroid body stands in for this field's asteroids.
  World& world() const { return *world_; }

  // Each setter forgets the seed plans it changes.
  void setSeed(uint32_t seed) {
    seed_ = seed;
    plans_.clear();
  }
  void setAsteroidsPerCell(int32_t count) {
    asteroidsPerCell_ = count;
    plans_.clear();
  }
  void setCentre(Vector3 centre) {
    centre_ = centre;
    plans_.clear();
  }
  void setRadius(float radius) {
    radius_ = radius;
    plans_.clear();
  }
  uint32_t seed() const { return seed_; }
  int32_t asteroidsPerCell() const { return asteroidsPerCell_; }
  Vector3 centre() const { return centre_; }
  float radius() const { return radius_; }

  // True when the point's coarse cell is counted in.
  bool isActive(Vector3 point) const;
  // Counts in (out) the coarse cells within one fine cell of the sphere that touch the field's cube.
  void activateRegion(const Sphere& region);
  void deactivateRegion(const Sphere& region);
  // The cells both spheres cover keep their asteroids.
  void moveRegion(const Sphere& from, const Sphere& to);
  // Removes every asteroid whose bounding sphere overlaps the sphere.
  void removeInSphere(const Sphere& sphere);

  void beginSphereQuery(SphereQuery& query, const Sphere& sphere);
  // The next asteroid whose bounding sphere overlaps the query sphere, or null.
  FieldAsteroid* nextInSphere(SphereQuery& query);
  // Removes the asteroid last returned; the query continues with the one after it.
  void removeCurrent(SphereQuery& query);

  // Files a rejoining asteroid when its coarse cell is active (its type must have a shape); otherwise nothing.
  void addAsteroid(const AsteroidType& type, Vector3 position, const Matrix3& base, Vector3 spin);

  // False when an asteroid, posed at `time`, meets the segment.
  bool isSegmentClear(const Segment& segment, float time) const;
  // The hit nearest the segment's start among the asteroids posed at `time`.
  bool raycast(const Segment& segment, float time, Vector3& hitPoint) const;
  // Calls `callback` for each asteroid near the view pyramid (apex at the eye, far rectangle of half extents
  // w x h at `distance` along the camera's forward axis).
  void forEachVisible(Vector3 eye, const Matrix3& orientation, float halfWidth, float halfHeight, float distance,
                      VisibleCallback callback, void* data);

  int asteroidCount() const { return pool_.liveCount(); }

 private:
  using Cell = std::array<int, 3>;

  CellRange regionCells(const Sphere& region) const;
  bool clampToCube(CellRange& range) const;
  void acquireCells(CellRange range);
  void releaseCells(CellRange range);
  // Makes the window hold the range: shifted when no counted cell falls out, else rebuilt around the counted
  // cells and the range.
  void holdInWindow(const CellRange& range);
  void relocateWindow(Cell offset, Cell dims);
  // An asteroid as a cell's seed gives it, before it is made.
  struct PlannedAsteroid {
    const AsteroidType* type;
    Sphere bounds;
    Matrix3 base;
    Vector3 spin;
  };
  // The cell's asteroids from its seed alone, each clear of the earlier ones.
  std::vector<PlannedAsteroid> planCell(Cell cell) const;
  // The cell's plan, kept for the fills of its later neighbours and its own refills.
  const std::vector<PlannedAsteroid>& seedPlan(Cell cell);
  // Forgets the plans no counted cell or its neighbours need once there are too many.
  void trimPlans();
  bool nearCountedCell(Cell coarse) const;
  // Window fine cells from the one holding `low` to the one holding `high`, with one spare on every side.
  CellRange fineCellsAround(Vector3 low, Vector3 high) const;
  // Calls visit(asteroid) for the filed asteroids that may come within `reach` of the box from low to high.
  template <class Visit>
  void forEachFiledNear(Vector3 low, Vector3 high, float reach, Visit visit) const;
  void populateCell(Cell cell);
  void emptyCell(Cell cell);

  CellRange windowCells() const;
  bool inWindow(Cell coarse) const;
  int coarseIndex(Cell coarse) const;
  // The fine cell's list head; the fine cell must lie in the window.
  FieldAsteroid*& fineHead(Cell fine);
  FieldAsteroid* fineHeadAt(int x, int y, int z) const;
  void file(FieldAsteroid* asteroid, Cell fine);
  void destroy(FieldAsteroid* asteroid);

  // Calls visit(list head) for every window fine cell within about one cell of the segment's part from its
  // start up to the fraction `reach` of it, which the visitor may shorten.
  template <class Visit>
  void walkSegment(const Segment& segment, float& reach, Visit visit) const;

  World* world_;
  uint32_t seed_ = 0;
  int32_t asteroidsPerCell_ = 250;
  Vector3 centre_;
  float radius_ = 700;

  BlockPool pool_;
  // Lattice coordinates of the window's first coarse cell, and its size in coarse cells.
  Cell windowOffset_{};
  Cell coarseDims_{};
  std::vector<int32_t> coarseCounts_;
  std::vector<FieldAsteroid*> fineCells_;
  std::vector<int32_t> spareCounts_;
  std::vector<FieldAsteroid*> spareCells_;
  // Seed plans by lattice cell; trimmed when they pass planLimit_.
  std::map<Cell, std::vector<PlannedAsteroid>> plans_;
  size_t planLimit_ = kPlanLimit;
  static constexpr size_t kPlanLimit = 512;
};

}  // namespace karvossa
