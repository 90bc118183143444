// The HUD frame: its two canvases and sub-pass order, warnings, wing and rank lines, fades, crosshair, pointer.
#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "campaign/battle.h"
#include "campaign/hud.h"
#include "campaign/hud_atlas_layout.h"
#include "campaign/hud_local.h"
#include "core/input_bindings.h"
#include "render/font.h"
#include "render/gl_caps.h"
#include "render/shared_media.h"
#include "render/texture.h"
#include "weapons/weapon.h"
#include "weapons/weapon_specs.h"
#include "world/collidable.h"
#include "world/combat_pilot.h"
#include "world/player_controller.h"
#include "world/ship.h"
#include "world/team.h"
#include "world/world.h"

namespace karvossa {

// False leaves texturing off, so a caller that draws anyway, as drawAtlasQuad does, gets a plain
// quad in the current colour.
bool bindHudAtlas() {
  const Texture* atlas = hudBitsTexture.get();
  if (!atlas || atlas->name == 0 || atlas->width <= 0 || atlas->height <= 0) {
    glDisable(GL_TEXTURE_2D);
    return false;
  }
  glEnable(GL_TEXTURE_2D);
  atlas->applySampling();
  return true;
}

// Divides by the loaded texture's own size: pixel 64 of a 256-wide atlas gives 0.25. Without a
// usable size it returns the default instead of dividing by zero.
Vector2 hudAtlasCoordinate(Vector2 pixel) {
  const Texture* atlas = hudBitsTexture.get();
  if (!atlas || atlas->width <= 0 || atlas->height <= 0) return {};
  return {pixel.x / static_cast<float>(atlas->width), pixel.y / static_cast<float>(atlas->height)};
}

void drawAtlasQuad(Vector2 topLeft, Vector2 bottomRight, Vector2 atlasTopLeft, Vector2 atlasBottomRight) {
  bindHudAtlas();
  const Vector2 t0 = hudAtlasCoordinate(atlasTopLeft), t1 = hudAtlasCoordinate(atlasBottomRight);
  glBegin(GL_QUADS);
  glTexCoord2f(t0.x, t0.y);
  glVertex2f(topLeft.x, topLeft.y);
  glTexCoord2f(t1.x, t0.y);
  glVertex2f(bottomRight.x, topLeft.y);
  glTexCoord2f(t1.x, t1.y);
  glVertex2f(bottomRight.x, bottomRight.y);
  glTexCoord2f(t0.x, t1.y);
  glVertex2f(topLeft.x, bottomRight.y);
  glEnd();
  glDisable(GL_TEXTURE_2D);
}

void drawCircle(float x, float y, float radius, int n) {
  // One sine and cosine serve the whole circle, each vertex being the last one turned by the step;
  // 32 vertices turn 11.25 degrees each.
  const float step = -2 * 3.14159265f / static_cast<float>(n);
  const float c = std::cos(step), s = std::sin(step);
  float dx = radius, dy = 0;
  glBegin(GL_LINE_LOOP);
  for (int i = 0; i < n; ++i) {
    glVertex2f(x + dx, y + dy);
    // The new dy still needs the old dx, so the new dx waits here.
    const float nx = dx * c - dy * s;
    dy = dx * s + dy * c;
    dx = nx;
  }
  glEnd();
}

// Needs the matrix that draw stores for the frame. Its first two rows already hold the canvas
// scaling, so dividing by w gives canvas units directly.
Vector3 Hud::projectToCanvas(Vector3 point) const {
  const auto row = [&](int r) {
    return state.viewProjection.at(r, 0) * point.x + state.viewProjection.at(r, 1) * point.y +
           state.viewProjection.at(r, 2) * point.z + state.viewProjection.at(r, 3);
  };
  Vector3 p(row(0), row(1), row(3));
  // A negative w is divided too and gives a mirrored point, so callers must check z before using x
  // and y.
  if (p.z != 1 && p.z != 0) p = Vector3(p.x / p.z, p.y / p.z, p.z);
  return p;
}

void Hud::draw(float t) {
  Ship* ship = battle.playerShip.objectAs<Ship>();
  if (!ship) return;
  const float now = world.renderTime;
  // The render time's lead over the simulation time, not the length of a frame.
  const float dt = world.renderTime - world.time();
  // Swings between 0.4 and 1, so the red of a warning never goes out.
  state.warningPulse = std::sin(12 * t) * 0.3f + 0.7f;
  Matrix4 projection, modelView;
  // Read before beginOverlay2D, while the 3D view's matrices are still current.
  glGetFloatv(GL_PROJECTION_MATRIX, projection.m);
  glGetFloatv(GL_MODELVIEW_MATRIX, modelView.m);
  state.viewProjection = projection * modelView;
  for (int c = 0; c < 4; ++c) {
    const float r0 = state.viewProjection.at(0, c), r1 = state.viewProjection.at(1, c),
                r3 = state.viewProjection.at(3, c);
    // Folds the step from clip space to the canvas into the matrix: after the divide, x is (x + 1)
    // * 512 and y is (1 - y) * 384, so the middle of the view lands on (512, 384) and y grows
    // downwards.
    state.viewProjection.at(0, c) = (r0 + r3) * 512;
    state.viewProjection.at(1, c) = (r3 - r1) * 384;
  }
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  beginOverlay2D(1024, 768);
  drawThreatMarkers(now, dt);
  drawTarget(now, dt);
  drawGauges(now, dt);
  drawRadar(now, dt);
  drawMousePointer();
  drawCrosshair(now);
  drawWarnings(*ship, now);
  endOverlay2D();
  beginOverlay2D(1280, 960);
  drawWingLines(now);
  // Last, so that its full-canvas rectangle covers the rest of the HUD as well.
  drawFades(now);
  endOverlay2D();
  glDisable(GL_BLEND);
  glColor4f(1, 1, 1, 1);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}

void Hud::drawWarnings(const Ship& ship, float now) {
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (now < state.explosionWarningEnd) {
    glColor4f(state.warningPulse, 0, 0, 1);
    largeFont.drawText("Warning: Explosion Imminent", {0, 90}, {1024, 90}, AlignCentre);
  } else if (now < state.enginesWarningEnd) {
    // The first frame of the warning stamps the start of its fade. The flag drops only when
    // neither warning is due, so an explosion warning in between does not restart the fade.
    if (!state.enginesWarningShown) {
      state.enginesWarningShown = true;
      state.enginesWarningStart = now;
    }
    // Below 0 for the first 0.1 seconds, then rising to full at 1.1.
    glColor4f(state.warningPulse, 0, 0, std::min(1.0f, now - state.enginesWarningStart - 0.1f));
    largeFont.drawText("Warning: Engines Powering", {0, 90}, {1024, 90}, AlignCentre);
  } else {
    state.enginesWarningShown = false;
  }
  // A frozen ship or a single disabled weapon is enough.
  bool malfunction = now < ship.frozenUntil();
  for (const auto& mounted : ship.weapons()) {
    const auto* weapon = dynamic_cast<const Weapon*>(mounted.get());
    if (weapon && now < weapon->disabledUntil) malfunction = true;
  }
  if (malfunction) {
    glColor4f(state.warningPulse, 0, 0, 1);
    largeFont.drawText("Control Malfunction", {0, 90 + 4 * standardFont.lineHeight()}, {1024, 90}, AlignCentre);
  }
}

void Hud::drawWingLines(float) {
  // Takes positions on the 1024 x 768 canvas to this pass's 1280 x 960; the integer division
  // truncates, so 215 becomes 268.
  const auto scaled = [](int x, int y) { return Vector2i(x * 5 / 4, y * 5 / 4); };
  glColor4f(0.5f, 0.5f, 0.5f, 1);
  standardFont.drawText("Wingmen: " + std::to_string(wingmenCount()), scaled(215, 0), scaled(1024, 726), AlignBottom);
  const int rank = squadRank();
  if (rank == 1) glColor4f(1, 0.9f, 0.65f, 1);
  standardFont.drawText("Rank: " + std::to_string(rank), scaled(739, 0), scaled(1024, 726), AlignBottom);
}

int Hud::wingmenCount() {
  const std::vector<Ship*>& members = battle.friendlyTeam.members();
  const auto* carrier = battle.carrier.objectAs<Ship>();
  const bool carrierAmong = carrier && carrier->team() == &battle.friendlyTeam;
  const size_t others = members.size() - (carrierAmong ? 1 : 0);
  // Five members with the carrier among them leave 4 others and 3 wingmen. The test keeps an
  // unsigned 0 from wrapping round when the player is taken off.
  return static_cast<int>(others > 0 ? others - 1 : 0);
}

int Hud::squadRank() {
  const float playerScore =
      battle.playerScore(battle.playerController ? battle.playerController->stats.enemyDamage : 0);
  int rank = 1;
  // Bounded by both lists as well as by nine, so that j is a valid index into friendlyPilots.
  const size_t compared = std::min<size_t>({9, battle.friendlyShips.size(), battle.friendlyPilots.size()});
  for (size_t j = 0; j < compared; ++j) {
    const PilotStats* stats = battle.friendlyPilots[j] ? battle.friendlyPilots[j]->pilotStats() : nullptr;
    // A player score of 50 against wingmen with 70, 50 and 20 gives rank 3.
    if (stats && stats->enemyDamage >= playerScore) ++rank;
  }
  return rank;
}

void Hud::drawFades(float now) {
  const float sinceFadeIn = now - state.fadeInStart;
  // Nothing is drawn between the end of the one-second fade-in and the blackout.
  if (sinceFadeIn >= 1 && now < state.blackoutTime) return;
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_TEXTURE_2D);
  const float sinceBlackout = now - state.blackoutTime;
  // White grows to full over 0.1 seconds. setBlackoutTime has moved the time 0.1 earlier, so black
  // begins at the moment its caller gave.
  if (now >= state.blackoutTime && sinceBlackout < 0.1f) {
    glColor4f(1, 1, 1, sinceBlackout / 0.1f);
  } else if (now >= state.blackoutTime) {
    glColor4f(0, 0, 0, 1);
  } else {
    glColor4f(0, 0, 0, 1 - sinceFadeIn);
  }
  glRecti(0, 0, 1280, 960);
}

float Hud::crosshairLength(const Ship& ship) {
  if (ship.weapons().empty()) return 0;
  const auto* weapon = dynamic_cast<const Weapon*>(ship.weapons().front().get());
  const WeaponSpec* fighter = findWeaponSpec("Fighter");
  if (!weapon || !fighter) return 0;
  // The flight time comes from the "Fighter" spec whatever the ship carries; only the speed is its
  // own weapon's. A duration of 2 and a speed of 300 reach 600.
  return bulletDuration(*fighter) * weapon->getSpec().BulletSpeed;
}

void Hud::drawCrosshair(float now) {
  Ship* ship = battle.playerShip.objectAs<Ship>();
  if (!ship) return;
  const Vector3 start = ship->position();
  const Segment aim(start, start - ship->orientation().c2 * crosshairLength(*ship));
  bool onObject = false;
  SphereTreeCursor cursor;
  Vector3 hitPoint;
  // Tries the leaves along the aim until one is really hit: a leaf only makes its body a
  // candidate, and segmentHit decides. The player's own ship, where the aim starts, does not
  // count. A length of 0 makes both ends equal and skips the search.
  while (!onObject && aim.start != aim.end) {
    SphereTreeLeaf* leaf = world.collisionTree.nextLeafOnSegment(cursor, aim);
    if (!leaf) break;
    Collidable* collidable = static_cast<Collidable*>(leaf->user);
    onObject = &collidable->body() != ship && collidable->segmentHit(aim, hitPoint);
  }
  if (onObject != state.aimOnObject) {
    state.aimOnObject = onObject;
    // Backdates a change that interrupts another so the rings do not jump: 0.1 seconds in, the
    // blend is 1/3; the new start is now - 0.2, k becomes 2/3, and the reversed blend is 1/3
    // again.
    state.aimChangeTime = now + std::min(0.0f, now - 0.3f - state.aimChangeTime);
  }
  float k = std::min(1.0f, (now - state.aimChangeTime) / 0.3f);
  if (!state.aimOnObject) k = 1 - k;
  const float grey = 0.32f * (1 - k) + 0.7f * k;
  glDisable(GL_TEXTURE_2D);
  glLineWidth(1.5f);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(grey, grey, grey, 0.3f);
  // The rings sit at 23 and 27 when idle and part to 21 and 29 over an object.
  drawCircle(512, 384, 23 * (1 - k) + 21 * k, 32);
  drawCircle(512, 384, 27 * (1 - k) + 29 * k, 32);
}

void Hud::drawMousePointer() {
  // The window size is checked because the mouse position is divided by it below.
  if (!inputBindings || !inputBindings->mouseFlight || windowSize.x <= 0 || windowSize.y <= 0) return;
  int mx = 0, my = 0;
  SDL_GetMouseState(&mx, &my);
  // Scales window pixels to the canvas, then takes off half the drawn size of 40.6 to centre the
  // image: a mouse at 960 of 1920 gives 512 - 20.3.
  const float left = static_cast<float>(mx) * 1024 / static_cast<float>(windowSize.x) - 20.3f;
  const float top = static_cast<float>(my) * 768 / static_cast<float>(windowSize.y) - 20.3f;
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(0.5f, 0.5f, 0.5f, 0.6f);
  drawAtlasQuad({left, top}, {left + 40.6f, top + 40.6f}, kHudPointer.topLeft(), kHudPointer.bottomRight());
}

}  // namespace karvossa
