// The batch lists of the massed projectiles (shell bullets per race, bolt bullets per render bucket, sawtooth and
// overheat bullets). A projectile carries its own link and pushes itself at the head of its list while it is
// collected, so a list is drawn newest first; the heads are valid until the effect list's next setView. The
// projectiles and their drawers live above the renderer: the drawer reads each list as its own kind.
#pragma once

namespace karvossa {

struct DrawContext;

struct BatchedProjectile {
  BatchedProjectile* nextInBatch = nullptr;
};

// Draws one list with one call per batch. The sawtooth and overheat drawers are also called with an empty list.
class ProjectileBatchDrawer {
 public:
  // `race` is the race number the list was collected under (0 to 4).
  virtual void drawShellBatch(BatchedProjectile* head, int race, const DrawContext& context) = 0;
  virtual void drawBoltBatch(BatchedProjectile* head, const DrawContext& context) = 0;
  virtual void drawSawtoothBatch(BatchedProjectile* head, const DrawContext& context) = 0;
  virtual void drawOverheatBatch(BatchedProjectile* head, const DrawContext& context) = 0;

 protected:
  ~ProjectileBatchDrawer() = default;
};

}  // namespace karvossa
