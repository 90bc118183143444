/*
 * Draws linked lists of bullets as streaks in a single glBegin per list. The lists are threaded
 * through the bullets' nextInBatch, and each bullet supplies the alpha, draw position and velocity
 * stored in it. Texture, width and length factor are set once per list, so a list must hold one
 * kind of look.
 */
#include "weapons/bullet_batches.h"

#include <GL/gl.h>

#include "render/draw_context.h"
#include "weapons/bolt_bullet.h"
#include "weapons/effect_drawing.h"
#include "weapons/shell_bullet.h"
#include "weapons/streak_quad.h"
#include "world/race.h"

namespace karvossa {

BulletBatchDrawer bulletBatchDrawer;

namespace {

// Every bullet of a list is of the kind the list was collected for.
template <class Kind>
void drawStreaks(BatchedProjectile* head, const TextureHandle& texture, float halfWidth, float lengthFactor,
                 const View& eye) {
  useAdditiveBlend();
  bindEffectTexture(texture);
  glBegin(GL_QUADS);
  for (BatchedProjectile* link = head; link; link = link->nextInBatch) {
    // The cast is unchecked: a bullet of another kind in the list would be read as the wrong type.
    const Kind& bullet = static_cast<const Kind&>(*link);
    glColor4f(1, 1, 1, bullet.alpha);
    emitStreak(streakQuad(eye, bullet.drawPosition, bullet.velocity, halfWidth, lengthFactor));
  }
  glEnd();
  unbindEffectTexture();
}

void drawBolts(BatchedProjectile* head, const DrawContext& context) {
  if (!head) return;
  const BoltBullet& first = static_cast<const BoltBullet&>(*head);
  // The head speaks for the whole list. That works for bucket 1, which takes four kinds of bolt,
  // because their rows in kLooks share race and sizes.
  const BoltLook& look = first.getLook();
  drawStreaks<BoltBullet>(head, first.texture(), look.halfWidth, look.lengthFactor, context.view);
}

}  // namespace

void BulletBatchDrawer::drawShellBatch(BatchedProjectile* head, int race, const DrawContext& context) {
  // The race indexes the races table, so a value out of range draws nothing.
  if (!head || race < 0 || race >= kRaceCount) return;
  drawStreaks<ShellBullet>(head, races[static_cast<size_t>(race)].projectileTexture, ShellBullet::kHalfWidth,
                           ShellBullet::kLengthFactor, context.view);
}

void BulletBatchDrawer::drawBoltBatch(BatchedProjectile* head, const DrawContext& context) { drawBolts(head, context); }

void BulletBatchDrawer::drawSawtoothBatch(BatchedProjectile* head, const DrawContext& context) {
  drawBolts(head, context);
}

void BulletBatchDrawer::drawOverheatBatch(BatchedProjectile* head, const DrawContext& context) {
  drawBolts(head, context);
}

}  // namespace karvossa
