// The World's draw lists for one frame: opaque drawables in insertion order, transparent ones with their depth
// along the view direction (sorted, then drawn farthest first) and the batch lists of the massed projectiles,
// drawn after the transparent entries by one call per batch. Filled by the objects' collect operations after
// setView, drawn once for the glow image and once for the scene. The list owns nothing: its pointers are valid
// for the frame they were added in, and setView forgets them (keeping the storage, so a frame allocates nothing
// once the largest scene has been seen).
#pragma once

#include <array>
#include <vector>

#include "base/vector.h"
#include "render/float_radix_sort.h"
#include "render/projectile_batch.h"
#include "render/view.h"

namespace karvossa {

class Drawable;
struct DrawContext;

class EffectList {
 public:
  static constexpr int kShellBatchCount = 5;  // one per race
  static constexpr int kBoltBatchCount = 5;   // one per render bucket

  struct TransparentEntry {
    float depth = 0;  // signed distance from the eye along the view direction
    Drawable* drawable = nullptr;
  };

  // Starts a frame seen from the view (the camera's) with a view cone of the given half angle (strictly between
  // 0 and a right angle): both lists emptied, all batch heads cleared.
  void setView(const View& view, float coneHalfAngle);
  // True when the sphere touches the view cone.
  bool isSphereVisible(Vector3 centre, float radius) const;
  void addOpaque(Drawable* drawable);
  void addTransparent(Drawable* drawable, Vector3 position);
  // Pushes the projectile at the head of its batch list: shells by race number, bolts by render bucket (0 to 4).
  void addShell(int race, BatchedProjectile* projectile);
  void addBolt(int bucket, BatchedProjectile* projectile);
  void addSawtooth(BatchedProjectile* projectile);
  void addOverheat(BatchedProjectile* projectile);
  // Orders the transparent list; nothing may be added to it afterwards until the next setView.
  void sortTransparent();

  // The glow passes: opaque in insertion order, then transparent farthest first (no batches).
  void drawOpaqueGlow(const DrawContext& context);
  void drawTransparentGlow(const DrawContext& context);
  // The scene passes; the transparent pass ends with the batches when a batch drawer is set.
  void drawOpaque(const DrawContext& context);
  void drawTransparent(const DrawContext& context);

  // Not owned; null (the default) draws no batches.
  void setBatchDrawer(ProjectileBatchDrawer* drawer) { batchDrawer_ = drawer; }

  // The eye of the view set for this frame.
  Vector3 eye() const { return eye_; }
  const std::vector<Drawable*>& opaque() const { return opaque_; }
  const std::vector<TransparentEntry>& transparent() const { return transparent_; }
  const FloatRadixSort& sorter() const { return sorter_; }

 private:
  template <class Draw>
  void drawTransparentEntries(Draw draw);

  Vector3 viewDirection_{0, 0, -1};
  float coneHalfAngle_ = 0;
  Vector3 eye_;
  float coneSin_ = 1;
  float coneSinSquared_ = 1;
  float coneCosSquared_ = 0;
  std::vector<Drawable*> opaque_;
  std::vector<TransparentEntry> transparent_;
  std::array<BatchedProjectile*, kShellBatchCount> shellBatches_{};
  std::array<BatchedProjectile*, kBoltBatchCount> boltBatches_{};
  BatchedProjectile* sawtoothBatch_ = nullptr;
  BatchedProjectile* overheatBatch_ = nullptr;
  FloatRadixSort sorter_;
  ProjectileBatchDrawer* batchDrawer_ = nullptr;
};

}  // namespace karvossa
