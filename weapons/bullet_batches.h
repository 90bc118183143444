// Draws the effect list's per-frame lists of shells and bolts, one texture bind and one quad list per list.
// The program installs `bulletBatchDrawer` on the World's effect list.
#pragma once

#include "render/projectile_batch.h"

namespace karvossa {

class BulletBatchDrawer : public ProjectileBatchDrawer {
 public:
  void drawShellBatch(BatchedProjectile* head, int race, const DrawContext& context) override;
  void drawBoltBatch(BatchedProjectile* head, const DrawContext& context) override;
  void drawSawtoothBatch(BatchedProjectile* head, const DrawContext& context) override;
  void drawOverheatBatch(BatchedProjectile* head, const DrawContext& context) override;
};

extern BulletBatchDrawer bulletBatchDrawer;

}  // namespace karvossa
