/*
 * Collects what a frame draws and plays it back in passes. setView comes first, since it empties
 * the lists and stores the eye and cone that culling and depths use. sortTransparent must follow
 * the last addTransparent and precede the transparent passes, which index the entries by its
 * ranks. The passes leave the lists filled, so glow and normal drawing share them.
 */
#include "render/effect_list.h"

#include <GL/gl.h>

#include <cmath>
#include <cstddef>

#include "render/draw_context.h"
#include "render/drawable.h"

namespace karvossa {

namespace {

// The link lives in the projectile itself, so it can be in only one batch at a time, and the
// latest one added comes first.
void push(BatchedProjectile*& head, BatchedProjectile* projectile) {
  projectile->nextInBatch = head;
  head = projectile;
}

// Blended, unculled and without depth writes; undone by endTransparentState.
void beginTransparentState() {
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
}

void endTransparentState() {
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

}  // namespace

void EffectList::setView(const View& view, float coneHalfAngle) {
  viewDirection_ = -view.orientation.c2;
  coneHalfAngle_ = coneHalfAngle;
  eye_ = view.position;
  coneSin_ = std::sin(coneHalfAngle);
  coneSinSquared_ = coneSin_ * coneSin_;
  coneCosSquared_ = 1 - coneSinSquared_;
  opaque_.clear();
  transparent_.clear();
  shellBatches_.fill(nullptr);
  boltBatches_.fill(nullptr);
  sawtoothBatch_ = nullptr;
  overheatBatch_ = nullptr;
}

// Tests the centre against the view cone with its apex moved back by radius / sin, then treats
// spheres behind the eye separately. With radius 1 and a half angle of 30 degrees the apex moves
// back 2; a centre 1.5 straight behind the eye passes the cone test, but 2.25 > 1 rejects it at
// the end. The half angle must lie between 0 and 90 degrees, exclusive.
bool EffectList::isSphereVisible(Vector3 centre, float radius) const {
  const Vector3 d = centre - eye_;
  const Vector3 u = d + viewDirection_ * (radius / coneSin_);
  const float t = dot(u, viewDirection_);
  if (!(t > 0)) return false;
  if (lengthSquared(u) * coneCosSquared_ > t * t) return false;
  const float e = dot(d, viewDirection_);
  if (e > 0) return true;
  if (lengthSquared(d) * coneSinSquared_ > e * e) return true;
  return lengthSquared(d) <= radius * radius;
}

void EffectList::addOpaque(Drawable* drawable) { opaque_.push_back(drawable); }

void EffectList::addTransparent(Drawable* drawable, Vector3 position) {
  // The depth is measured along the view direction, not as distance from the eye.
  transparent_.push_back({dot(position - eye_, viewDirection_), drawable});
}

void EffectList::addShell(int race, BatchedProjectile* projectile) { push(shellBatches_[race], projectile); }

void EffectList::addBolt(int bucket, BatchedProjectile* projectile) { push(boltBatches_[bucket], projectile); }

void EffectList::addSawtooth(BatchedProjectile* projectile) { push(sawtoothBatch_, projectile); }

void EffectList::addOverheat(BatchedProjectile* projectile) { push(overheatBatch_, projectile); }

void EffectList::sortTransparent() {
  // The sorter gets only a base address and a stride, so the key must open each entry.
  static_assert(offsetof(TransparentEntry, depth) == 0);
  sorter_.resize(static_cast<uint32_t>(transparent_.size()));
  sorter_.sort(reinterpret_cast<const std::byte*>(transparent_.data()), sizeof(TransparentEntry));
}

template <class Draw>
void EffectList::drawTransparentEntries(Draw draw) {
  const uint32_t* ranks = sorter_.ranks();
  // Walks the ranks backwards so that, with ranks in ascending depth, depths 5, 20, 10 draw as 20,
  // 10, 5 and nearer surfaces blend over farther ones.
  for (size_t i = transparent_.size(); i-- > 0;) draw(*transparent_[ranks[i]].drawable);
}

void EffectList::drawOpaqueGlow(const DrawContext& context) {
  for (Drawable* drawable : opaque_) drawable->drawGlow(context);
}

void EffectList::drawTransparentGlow(const DrawContext& context) {
  beginTransparentState();
  drawTransparentEntries([&context](Drawable& drawable) { drawable.drawGlow(context); });
  endTransparentState();
}

void EffectList::drawOpaque(const DrawContext& context) {
  // Restores only the enable flags; a blend function or depth mask set by a drawable stays in
  // force.
  glPushAttrib(GL_ENABLE_BIT);
  for (Drawable* drawable : opaque_) drawable->draw(context);
  glPopAttrib();
}

void EffectList::drawTransparent(const DrawContext& context) {
  beginTransparentState();
  drawTransparentEntries([&context](Drawable& drawable) { drawable.draw(context); });
  if (batchDrawer_) {
    for (int race = 0; race < kShellBatchCount; ++race) {
      if (shellBatches_[race]) batchDrawer_->drawShellBatch(shellBatches_[race], race, context);
    }
    for (BatchedProjectile* head : boltBatches_) {
      if (head) batchDrawer_->drawBoltBatch(head, context);
    }
    // Unlike shells and bolts, these two are handed over even when the head is null, so the batch
    // drawer has to accept an empty batch.
    batchDrawer_->drawSawtoothBatch(sawtoothBatch_, context);
    batchDrawer_->drawOverheatBatch(overheatBatch_, context);
  }
  endTransparentState();
}

}  // namespace karvossa
