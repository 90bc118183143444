// The HUD radar: a disc where distance from the centre is the angle off the nose, with blips and markers.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "campaign/battle.h"
#include "campaign/hud.h"
#include "campaign/hud_local.h"
#include "world/ship.h"
#include "world/ship_type.h"
#include "world/team.h"
#include "world/world.h"

namespace karvossa {

namespace {

void setColour(Vector3 colour) { glColor4f(colour.x, colour.y, colour.z, 1); }

// Adds one vertex to the GL_POINTS batch that the caller has open.
void drawBlip(const RadarFrame& frame, Vector3 position) {
  const RadarPoint p = Hud::radarPosition(frame, position);
  glVertex2f(p.x, p.y);
}

bool isFighter(const Ship& ship) { return ship.type().hasFlag(ShipFighter); }

}  // namespace

RadarPoint Hud::radarPosition(const RadarFrame& frame, Vector3 point) {
  // Splits the offset along the ship's axes. The nose points along -c2, so -c / distance is the
  // cosine of the angle off the nose. The clamp keeps rounding from pushing it past 1, where acos
  // would return NaN.
  const Vector3 d = point - frame.position;
  const float a = dot(d, frame.orientation.c0), b = dot(d, frame.orientation.c1), c = dot(d, frame.orientation.c2);
  const float distance = length(d);
  const float theta = distance < 0.000001f ? 0 : std::acos(std::clamp(-c / distance, -1.0f, 1.0f));
  // The radius is a fraction of a full turn: 0 dead ahead, 0.25 abeam and 0.5 straight behind,
  // before the frame's scale is applied.
  const float r = theta / (2 * 3.14159265f);
  const float l = std::sqrt(a * a + b * b);
  // Straight ahead or behind there is no sideways direction, so a fixed one is used. A point
  // exactly astern thus still lands at the full radius instead of collapsing to the centre.
  const float ux = l >= 0.000001f ? a / l : 0, uy = l >= 0.000001f ? b / l : 1;
  return {frame.centre.x + frame.scale.x * r * ux, frame.centre.y + frame.scale.y * r * uy, distance};
}

void Hud::drawRadar(float now, float dt) {
  Ship* ship = battle.playerShip.objectAs<Ship>();
  if (!ship) return;
  RadarFrame frame;
  frame.now = now;
  // The ship's pose is carried forward by dt, as the blips' positions are, so that both belong to
  // the same drawn moment.
  frame.position = ship->position() + ship->velocity() * dt;
  frame.orientation = ship->predictOrientation(dt);
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (launchOver()) {
    drawRadarBlips(frame, now, dt);
    drawRadarMarkers(frame, now, dt);
  }
  // The rings come after the blips and markers and so lie over them.
  glLineWidth(1.5f);
  glColor4f(0.32f, 0.32f, 0.32f, 1);
  drawCircle(frame.centre.x, frame.centre.y, 100, 64);
  glColor4f(0.8f, 0.8f, 0.8f, 0.2f);
  drawCircle(frame.centre.x, frame.centre.y, 50, 64);
}

void Hud::drawRadarBlips(const RadarFrame& frame, float, float dt) {
  Ship* player = battle.playerShip.objectAs<Ship>();
  const WorldObject* current = state.target.object();
  const auto drawn = [dt](const RigidBody& body) { return body.position() + body.velocity() * dt; };
  // Point size cannot change between glBegin and glEnd, so each size and colour gets a batch of
  // its own.
  const auto points = [](float size, Vector3 colour, auto each) {
    glPointSize(size);
    setColour(colour);
    glBegin(GL_POINTS);
    each();
    glEnd();
  };
  const auto hostiles = [&](bool fighters) {
    if (!player) return;
    for (const Team* team : player->team()->hostiles()) {
      for (const Ship* member : team->members()) {
        // The current target is left out here and among the friendly ships, because an enemy
        // target gets its own colour at the end, on top of the others.
        if (member != current && isFighter(*member) == fighters) drawBlip(frame, drawn(*member));
      }
    }
  };
  glEnable(GL_POINT_SMOOTH);
  points(1.5f, kHudFriendlyColour, [&] {
    for (const ObjectRef& ref : battle.friendlyShips) {
      const auto* ship = ref.objectAs<Ship>();
      if (ship && ship != current) drawBlip(frame, drawn(*ship));
    }
  });
  points(1.5f, kHudMineColour, [&] {
    for (const RigidBody* mine : state.nearbyMines) drawBlip(frame, drawn(*mine));
  });
  // Larger ships go first, so the small fighter points stay visible over them.
  points(4, kHudHostileColour, [&] { hostiles(false); });
  points(1.5f, kHudHostileColour, [&] { hostiles(true); });
  if (const auto* carrier = battle.carrier.objectAs<RigidBody>()) {
    points(4, kHudCarrierColour, [&] { drawBlip(frame, drawn(*carrier)); });
  }
  const auto* targetShip = state.target.objectAs<Ship>();
  if (targetShip && targetShip->team() == &battle.enemyTeam) {
    points(isFighter(*targetShip) ? 1.5f : 4, state.targetLocked ? Vector3(1, 1, 1) : Vector3(0.95f, 0.8f, 0.8f),
           [&] { drawBlip(frame, drawn(*targetShip)); });
  }
  glDisable(GL_POINT_SMOOTH);
  glPointSize(1);
}

void Hud::drawRadarMarkers(const RadarFrame& frame, float now, float) {
  glLineWidth(1.5f);
  for (auto it = state.timedMarkers.begin(); it != state.timedMarkers.end();) {
    const auto* body = it->second.object.objectAs<RigidBody>();
    // A marker is dropped when its time is up or its object is gone. Erasing already yields the
    // next entry, so the loop must not advance again.
    if (!body || it->second.until <= now) {
      it = state.timedMarkers.erase(it);
      continue;
    }
    const TimedMarker& marker = it->second;
    // Advancing before the blink test lets a hidden marker skip the drawing without stalling the
    // loop.
    ++it;
    // Blinks with 0.15 s on and 0.15 s off: 0.4 s after the start the remainder is 0.1 and the
    // diamond shows, at 0.2 s it is hidden.
    if (std::fmod(now - marker.start, 0.3f) >= 0.15f) continue;
    const TeamMember* member = const_cast<RigidBody*>(body)->teamMember();
    // An object that belongs to no team is shown in the hostile colour.
    const bool friendly = member && member->team() == &battle.friendlyTeam;
    setColour(friendly ? kHudFriendlyColour : kHudHostileColour);
    const RadarPoint p = radarPosition(frame, body->position());
    glBegin(GL_LINE_LOOP);
    glVertex2f(p.x, p.y - 5), glVertex2f(p.x + 5, p.y), glVertex2f(p.x, p.y + 5), glVertex2f(p.x - 5, p.y);
    glEnd();
  }
}

}  // namespace karvossa
