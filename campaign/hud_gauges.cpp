// The HUD gauge cluster: ready indicators, frame lines, throttle and special arcs, health column, the target's
// health and name, and the status texts.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "campaign/battle.h"
#include "campaign/hud.h"
#include "campaign/hud_atlas_layout.h"
#include "campaign/hud_local.h"
#include "render/font.h"
#include "render/shared_media.h"
#include "world/player_controller.h"
#include "world/ship.h"
#include "world/ship_type.h"
#include "world/world.h"

namespace karvossa {

namespace {

// Centre of the gauge cluster on the canvas. Canvas y grows downward, so kCy - 100 is the top of
// the outer ring and a fuller health column ends at a smaller y.
constexpr float kCx = 896, kCy = 640;
constexpr float kDegree = 3.14159265f / 180;
constexpr float kArcHalf = kHudArcGauge.width / 2.0f;

// Quad-strip pairs of the arc, in degrees: 8 steps to 45, 16 to 135, 8 to 156.
float arcSample(int i) {
  // The step width changes at 45 and 135 degrees so that samples fall exactly on the corners of
  // the square: i = 8 gives 45, i = 24 gives 135 and i = 32 gives 156. Without a sample there the
  // strip would cut the corner off.
  if (i <= 8) return 24 + 2.625f * static_cast<float>(i);
  if (i <= 24) return 45 + 5.625f * static_cast<float>(i - 8);
  return 135 + 2.625f * static_cast<float>(i - 24);
}
constexpr int kArcSamples = 33;

// Where the ray from the centre at angle a (from straight down, toward -x for a positive side) leaves the
// 191 x 191 square.
Vector2 arcEdge(Vector2 centre, float side, float a) {
  // The side argument is the half width with a sign, and a negative one mirrors the result.
  // Neighbouring branches give the same corner at 45 and 135 degrees, so rounding at the limits
  // does no harm.
  if (a <= 45 * kDegree) return {centre.x - side * std::tan(a), centre.y + kArcHalf};
  if (a <= 135 * kDegree) return {centre.x - side, centre.y - kArcHalf * std::tan(a - 90 * kDegree)};
  return {centre.x - side * std::tan(180 * kDegree - a), centre.y - kArcHalf};
}

void setColour(Vector3 colour, float alpha = 1) { glColor4f(colour.x, colour.y, colour.z, alpha); }

// Emits one line's two vertices, so it must be called between glBegin(GL_LINES) and glEnd. The
// angle is measured from straight down, and a positive sine leads to the left.
void radialLine(Vector2 centre, float sine, float cosine, float inner, float outer) {
  glVertex2f(centre.x - inner * sine, centre.y + inner * cosine);
  glVertex2f(centre.x - outer * sine, centre.y + outer * cosine);
}

// The fade of a ready state: its flag and change time follow the state, k runs 0 to 1 over 0.2 s.
float readyFade(bool state, bool& flag, float& changeTime, float now) {
  // A flip in the middle of a fade backdates the change so that the opacity does not jump. Turned
  // off 0.05 s into a fade-in, at 0.25, the change time becomes now - 0.15, k is 0.75 and 1 - k is
  // again 0.25. After a finished fade the formula would give a time in the future, which the min
  // cuts to now.
  if (state != flag) {
    flag = state;
    changeTime = std::min(now, now - (0.2f - (now - changeTime)));
  }
  const float k = std::min(1.0f, (now - changeTime) * 5);
  return flag ? k : 1 - k;
}

float healthFraction(const Ship& ship) {
  // A ship without a positive maximum counts as empty, which avoids a division by zero.
  const float maximum = ship.maxHealth();
  return maximum > 0 ? ship.health() / maximum : 0;
}

}  // namespace

// In degrees this is 24 + 132 * value: 0 gives 24, 0.5 gives 90 (straight to the side) and 1 gives
// 156, the same span that arcSample covers.
float Hud::arcGaugeAngle(float value) { return 0.41887903f + 2.3038347f * value; }

void Hud::drawGauges(float now, float) {
  Ship* ship = battle.playerShip.objectAs<Ship>();
  if (!ship) return;
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  drawReadyIndicators(*ship, now);
  drawFrameLines();
  // Shifts the throttle so that full reverse is 0 and full ahead is 1, with the marker at
  // standstill. For Reverse = 0.25 a throttle of -0.25 gives 0, 0 gives 0.2 and 1 gives 1. With
  // Reverse = 0 the marker is 0 and is left out.
  const float reverse = ship->type().params.Reverse;
  drawArcGauge({kCx, kCy}, kHudThrottleColour, false, (ship->throttle() + reverse) / (reverse + 1),
               reverse / (reverse + 1));
  drawArcGauge({kCx, kCy}, kHudSpecialColour, true, ship->specialCharge(), 0);
  drawHealthColumn(*ship);
  // The bar is plain coloured geometry and relies on drawHealthColumn having switched texturing
  // off.
  if (const Ship* targetShip = state.target.objectAs<Ship>()) drawTargetHealth(*targetShip);
  drawStatusTexts(now);
}

void Hud::drawReadyIndicators(const Ship& ship, float now) {
  // Both fades are evaluated on every draw, even when nothing is visible, because readyFade also
  // records the moment at which a state changes.
  const float boost = readyFade(ship.canSpeedBoost(), state.boostReady, state.boostChangeTime, now);
  const bool special = ship.canTeleport() || ship.canShield() || ship.hasReadyWeapon() || ship.canRepair();
  const float specialFade = readyFade(special, state.specialReady, state.specialChangeTime, now);
  if (boost > 0.000001f) {
    setColour(kHudThrottleColour, boost);
    drawAtlasQuad({kCx - 33, kCy - 100}, {kCx, kCy - 72}, kHudReadyIndicator.topLeft(),
                  kHudReadyIndicator.bottomRight());
  }
  if (specialFade > 0.000001f) {
    setColour(kHudSpecialColour, specialFade);
    // The same sector mirrored about the gauge's vertical.
    const Vector2 topLeft = kHudReadyIndicator.topLeft(), bottomRight = kHudReadyIndicator.bottomRight();
    drawAtlasQuad({kCx, kCy - 100}, {kCx + 33, kCy - 72}, {bottomRight.x, topLeft.y}, {topLeft.x, bottomRight.y});
  }
}

void Hud::drawFrameLines() {
  glDisable(GL_TEXTURE_2D);
  glLineWidth(1.5f);
  glColor4f(0.32f, 0.32f, 0.32f, 1);
  drawCircle(kCx, kCy, 100, 64);
  drawCircle(kCx, kCy, 76, 64);
  glBegin(GL_LINES);
  // The negated cosine turns the angle to count from straight up, which puts three ticks across
  // the top of the ring between radius 76 and 100.
  for (const float a : {-19 * kDegree, 0.0f, 19 * kDegree}) radialLine({kCx, kCy}, std::sin(a), -std::cos(a), 100, 76);
  // The verticals end exactly on the inner circle: the root of 76 * 76 - 24 * 24 is 72.111.
  for (const float x : {kCx - 24, kCx + 24}) glVertex2f(x, kCy - 72.11102f), glVertex2f(x, kCy + 72.11102f);
  glEnd();
  if (state.target.object()) {
    glBegin(GL_LINE_LOOP);
    glVertex2i(384, 706), glVertex2i(640, 706), glVertex2i(640, 730), glVertex2i(384, 730);
    glEnd();
  }
}

void Hud::drawArcGauge(Vector2 centre, Vector3 colour, bool mirrored, float value, float marker) {
  const float theta = arcGaugeAngle(value);
  // Only the screen positions take the sign. The texture coordinates below always use the positive
  // half width, so the mirrored gauge shows the same picture flipped.
  const float side = mirrored ? -kArcHalf : kArcHalf;
  const Vector2 pictureCentre = kHudArcGaugeCentre;
  const auto pair = [&](float a) {
    // Opacity grows with the angle, from about 0.22 at 24 degrees to 0.88 at 156.
    glColor4f(colour.x, colour.y, colour.z, a / 3.14159265f * 0.9f + 0.1f);
    const Vector2 c = hudAtlasCoordinate(pictureCentre);
    glTexCoord2f(c.x, c.y);
    glVertex2f(centre.x, centre.y);
    const Vector2 t = hudAtlasCoordinate(arcEdge(pictureCentre, kArcHalf, a));
    const Vector2 e = arcEdge(centre, side, a);
    glTexCoord2f(t.x, t.y);
    glVertex2f(e.x, e.y);
  };
  bindHudAtlas();
  // Mirroring reverses the winding of the strip, so with culling on one of the two gauges would
  // vanish.
  glDisable(GL_CULL_FACE);
  glBegin(GL_QUAD_STRIP);
  // Draws the fixed samples below the value's angle, then one closing pair exactly on it, so the
  // fill moves smoothly between samples. A value of 0.25 ends at 57 degrees: samples 0 to 10 reach
  // 56.25 and the last pair adds the rest.
  for (int i = 0; i < kArcSamples && arcSample(i) * kDegree < theta; ++i) pair(arcSample(i) * kDegree);
  pair(theta);
  glEnd();
  glEnable(GL_CULL_FACE);
  glDisable(GL_TEXTURE_2D);
  const float sine = mirrored ? -std::sin(theta) : std::sin(theta);
  glLineWidth(2.5f);
  setColour(colour);
  glBegin(GL_LINES);
  radialLine(centre, sine, std::cos(theta), 80, 96);
  glEnd();
  glLineWidth(1);
  // Zero means that the gauge has no marker, as for the special gauge.
  if (marker != 0) {
    const float thetaMarker = arcGaugeAngle(marker);
    glColor4f(0.5f, 0.5f, 0.5f, 0.5f);
    glBegin(GL_LINES);
    radialLine(centre, mirrored ? -std::sin(thetaMarker) : std::sin(thetaMarker), std::cos(thetaMarker), 76, 100);
    glEnd();
  }
}

void Hud::drawHealthColumn(const Ship& ship) {
  const float h = healthFraction(ship);
  // Height of the fill's upper edge above the centre: -71.5 when empty, 0 at half health, 71.5
  // when full. The column is built from two end caps of 5 units and a middle part that stretches,
  // so the rounded ends keep their shape.
  const float top = (2 * h - 1) * 71.5f;
  const bool low = h < 0.3f;
  constexpr float kStripTop = kHudHealthStrip.topLeft().y, kStripBottom = kHudHealthStrip.bottomRight().y;
  const auto section = [&](float y0, float alpha0, float v0, float y1, float alpha1, float v1) {
    const Vector2 t0 = hudAtlasCoordinate({kHudHealthStrip.topLeft().x, v0});
    const Vector2 t1 = hudAtlasCoordinate({kHudHealthStrip.bottomRight().x, v1});
    const auto colour = [&](float alpha) {
      // Below 30 percent the whole column turns an opaque pulsing red, and the opacity passed in
      // is ignored.
      if (low) {
        glColor4f(state.warningPulse, 0, 0, 1);
      } else {
        setColour(kHudHealthColour, alpha);
      }
    };
    colour(alpha0);
    glTexCoord2f(t0.x, t0.y), glVertex2f(kCx - 20.5f, y0);
    glTexCoord2f(t1.x, t0.y), glVertex2f(kCx + 20.5f, y0);
    colour(alpha1);
    glTexCoord2f(t1.x, t1.y), glVertex2f(kCx + 20.5f, y1);
    glTexCoord2f(t0.x, t1.y), glVertex2f(kCx - 20.5f, y1);
  };
  bindHudAtlas();
  glBegin(GL_QUADS);
  // The upper cap appears only above about 96.5 percent health and grows with the remainder.
  if (top > 66.5f) section(kCy - top, h, kStripBottom - (top - 66.5f), kCy - 66.5f, 0.972028f, kStripBottom);
  if (top > -66.5f) {
    const float middleTop = std::min(top, 66.5f);
    // The middle takes a single atlas row, so its length does not distort the picture. Its opacity
    // is linear in height and meets the constants at the caps: 0.972 at +66.5 and 0.228 at -66.5.
    section(kCy - middleTop, 0.6f + 0.005594406f * middleTop, kStripBottom - 1, kCy + 66.5f, 0.22797205f,
            kStripBottom - 1);
  }
  // With the fill above the lower cap this is -66.5 and the cap is drawn whole. At zero health it
  // is -71.5 and the quad has no height.
  const float bottomTop = std::min(top, -66.5f);
  section(kCy - bottomTop, 0.6f + 0.005594406f * bottomTop, kStripBottom + (bottomTop + 66.5f), kCy + 71.5f, 0.1f,
          kStripTop);
  glEnd();
  glDisable(GL_TEXTURE_2D);
}

void Hud::drawTargetHealth(const Ship& targetShip) {
  const float h = healthFraction(targetShip);
  glBegin(GL_QUADS);
  setColour(kHudHealthColour, 0.3f);
  glVertex2f(388, 726), glVertex2f(388, 710);
  // Both the width and the right end's opacity follow the health: at half health the bar ends at x
  // = 512 with 0.65. A full bar ends at 636, 4 units inside the frame.
  setColour(kHudHealthColour, 0.3f + 0.7f * h);
  glVertex2f(388 + 248 * h, 710), glVertex2f(388 + 248 * h, 726);
  glEnd();
  const bool hostileLock = state.targetLocked && targetShip.team() == &battle.enemyTeam;
  if (hostileLock) {
    glColor4f(1, 0, 0, 1);
  } else {
    glColor4f(0.5f, 0.5f, 0.5f, 1);
  }
  standardFont.drawText(targetShip.type().displayName, {512, 734}, {512, 734}, AlignCentre);
}

void Hud::drawStatusTexts(float now) {
  const int lh = standardFont.lineHeight();
  glColor4f(0.5f, 0.5f, 0.5f, 1);
  if (now < state.announceUntil) standardFont.drawText(state.announceText, {32, 0}, {300, 490}, AlignBottom);
  if (state.missionComplete)
    standardFont.drawText("Mission complete", {0, 530}, {1024, 530 - lh}, AlignCentre | AlignBottom);
  // The flag latches, so the cue sounds once while the text stays for every later draw.
  if (!state.returnShown && now >= state.returnTime) {
    state.returnShown = true;
    playHudCue(hudMessageSound);
  }
  if (state.returnShown)
    standardFont.drawText("Return to the Varorove", {0, 530}, {1024, 530}, AlignCentre | AlignBottom);
  if (now < state.autopilotEnd) {
    std::string text = "Autopilot active";
    // The countdown line joins the text only for second 3 and below.
    if (state.countdownSecond < 4) text += "\nDisengage in " + std::to_string(state.countdownSecond);
    standardFont.drawText(text, {0, 530}, {1024, 530}, AlignCentre);
  }
  if (now < state.noticeUntil) standardFont.drawText(state.noticeText, {792, 0}, {992, 530}, AlignCentre | AlignBottom);
  if (battle.playerController && !battle.playerController->weaponsAllowed(now)) {
    // One line higher than the notice, so that both can be read at once.
    standardFont.drawText("Weapons disabled", {792, 0}, {992, 530 - lh}, AlignCentre | AlignBottom);
  }
}

}  // namespace karvossa
