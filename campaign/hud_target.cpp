// The HUD target: its choice, its brackets and lead indicator; the mine markers.
#include <GL/gl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "base/fast_inverse_sqrt.h"
#include "campaign/battle.h"
#include "campaign/hud.h"
#include "campaign/hud_local.h"
#include "render/model.h"
#include "weapons/weapon.h"
#include "weapons/weapon_specs.h"
#include "world/collidable.h"
#include "world/intercept_point.h"
#include "world/ship.h"
#include "world/ship_type.h"
#include "world/team.h"
#include "world/world.h"

namespace karvossa {

namespace {

// Head start of the current target over its rivals, which keeps the choice from flickering between
// two ships at similar angles.
constexpr float kFavourAngle = 0.0872665f;  // five degrees
// Half angle of about 18 degrees around the nose, outside which a new target is not picked up by
// angle.
constexpr float kConeCosine = 0.95f;
// Seconds for which a new target is held before another may replace it.
constexpr float kKeepTime = 0.5f;
// In steady motion the lead ring trails the lead by this time, four frames at 60 frames a second, at every frame
// rate: over a frame of dt the old ring keeps kLeadTrail / (kLeadTrail + dt) of its weight, 0.8 at 60.
constexpr float kLeadTrail = 1 / 15.0f;
// Drawn frames of a flight are at most eight steps apart; a longer gap means the ring was not shown in between.
constexpr float kLeadRestartGap = 0.5f;

bool isClearTo(Vector3 from, const RigidBody& body) {
  return world.isSegmentClear(Segment(from, body.position()), &body);
}

bool isTargetCandidate(RigidBody& body, Vector3 hitPoint, Vector3 from) {
  const TeamMember* member = body.teamMember();
  if (!member) return false;
  const bool enemy = member->team() == &battle.enemyTeam;
  const bool carrier = &body == battle.carrier.object();
  // Reach grows with size: a body of radius 5 can be targeted up to 500 units away. Squares are
  // compared to save the root.
  const float reach = 100 * body.radius();
  return (enemy || carrier) && lengthSquared(hitPoint - from) < reach * reach;
}

// The body in the boresight nearest its far end, when the line to it is clear.
RigidBody* boresightCandidate(const Ship& ship) {
  const Vector3 from = ship.position();
  const Segment boresight(from, from - ship.orientation().c2 * 1000);
  RigidBody* candidate = nullptr;
  Vector3 lastHit;
  SphereTreeCursor cursor;
  while (SphereTreeLeaf* leaf = world.collisionTree.nextLeafOnSegment(cursor, boresight)) {
    Collidable* collidable = static_cast<Collidable*>(leaf->user);
    RigidBody& body = collidable->body();
    Vector3 hit;
    // The order matters: segmentHit fills in the hit point that isTargetCandidate then measures.
    if (&body == &ship || !collidable->segmentHit(boresight, hit) || !isTargetCandidate(body, hit, from)) continue;
    candidate = &body;
    lastHit = hit;
  }
  // The line is tested to the point of the hit, not to the body's centre, which can lie off the
  // boresight.
  if (candidate && !world.isSegmentClear(Segment(from, lastHit), candidate)) return nullptr;
  return candidate;
}

void setColour(Vector3 colour, float alpha = 1) { glColor4f(colour.x, colour.y, colour.z, alpha); }

}  // namespace

void Hud::updateTarget(Ship& ship, float now) {
  RigidBody* current = dynamic_cast<RigidBody*>(state.target.object());
  // A locked target is never exchanged here while it exists, and an unlocked one is safe from
  // exchange for the first half second.
  if (current && (state.targetLocked || now - state.targetAcquiredTime < kKeepTime)) return;
  const Vector3 from = ship.position();
  const Vector3 forward = -ship.orientation().c2;
  const float radius = ship.radius();
  RigidBody* best = nullptr;
  float bestCos = -1;
  if (current) {
    const Vector3 u = (current->position() - from).normalized();
    // The line starts at the edge of the ship's own bounding sphere, so that it does not begin
    // inside the ship. A current target that is hidden stays out of the running and is lost unless
    // it is chosen anew below.
    if (isClearTo(from + u * radius, *current)) {
      best = current;
      // The current target is scored as if it were five degrees nearer to the nose: at 12 degrees
      // off it counts as 7, so a rival must be closer than that. The max stops an angle under five
      // degrees from turning negative, which would lower the score again.
      bestCos = std::cos(std::max(0.0f, std::acos(std::clamp(dot(u, forward), -1.0f, 1.0f)) - kFavourAngle));
    }
  }
  // A target that vanished while locked would otherwise hand its lock to the next one.
  state.targetLocked = false;
  // A body right in the boresight wins over any angle score, including the current target's.
  if (RigidBody* sighted = boresightCandidate(ship)) {
    best = sighted;
  } else {
    const auto consider = [&](RigidBody& body) {
      const Vector3 d = body.position() - from;
      const float reach = 100 * body.radius();
      const float distanceSquared = lengthSquared(d);
      // A zero distance is refused as well, since it gives no direction to normalise.
      if (distanceSquared >= reach * reach || distanceSquared <= 0) return;
      const Vector3 u = d * fastInverseSqrt(distanceSquared);
      const float c = dot(u, forward);
      // The line test comes last, so it runs only for a body that would actually win.
      if (c > bestCos && c > kConeCosine && isClearTo(from + u * radius, body)) {
        best = &body;
        bestCos = c;
      }
    };
    for (Ship* member : battle.enemyTeam.members()) consider(*member);
    if (auto* carrier = battle.carrier.objectAs<RigidBody>()) consider(*carrier);
  }
  if (best != current) {
    state.target.reset(best);
    // Makes the next elapsed time exceed kLeadRestartGap, so the ring starts at the new target's
    // lead and does not glide over from the old one.
    state.leadUpdateTime = -FLT_MAX;
    state.targetAcquiredTime = now;
  } else if (!current) {
    // Nothing was chosen and no usable body was held, so whatever the reference still contains is
    // cleared.
    state.target.reset();
  }
}

void Hud::drawTarget(float now, float dt) {
  Ship* player = battle.playerShip.objectAs<Ship>();
  if (!player) return;
  updateTarget(*player, now);
  RigidBody* body = dynamic_cast<RigidBody*>(state.target.object());
  if (!body) return;
  Vector3 q;
  Matrix3 r;
  body->predictPose(dt, q, r);
  const float rho = body->radius();
  const Vector3 eye = world.camera.position();
  const Matrix3& view = world.camera.orientation();
  // The camera looks along -c2, so a dot product of zero or more means the target is not in front.
  // Within 1.8 radii it is too close for a sensible box: with radius 10, nothing is drawn nearer
  // than 18 units.
  if (dot(q - eye, view.c2) >= 0 || (1.8f * rho) * (1.8f * rho) >= lengthSquared(q - eye)) return;
  const Vector3 centre = projectToCanvas(q);
  float x0 = centre.x, x1 = centre.x, y0 = centre.y, y1 = centre.y;
  const auto* ship = dynamic_cast<Ship*>(body);
  if (ship && ship->type().model) {
    const Model& model = *ship->type().model;
    // The bounds are given in model space, while the predicted pose refers to the centre of mass,
    // so that offset is taken out before turning.
    const Vector3 offset = ship->type().shape ? ship->type().shape->centreOfMass() : Vector3();
    for (int corner = 0; corner < 8; ++corner) {
      // The three bits of the index choose minimum or maximum per axis: corner 5 takes the maximum
      // x, minimum y and maximum z.
      const Vector3 local((corner & 1) ? model.boundsMaximum.x : model.boundsMinimum.x,
                          (corner & 2) ? model.boundsMaximum.y : model.boundsMinimum.y,
                          (corner & 4) ? model.boundsMaximum.z : model.boundsMinimum.z);
      const Vector3 p = projectToCanvas(q + r.transform(local - offset));
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
  }
  // Limits the box to the projected extent of the bounding sphere, since the corners of a turned
  // box can reach beyond it. Canvas y grows downward, so the camera's up axis limits y0.
  x1 = std::min(x1, projectToCanvas(q + view.c0 * rho).x);
  y1 = std::min(y1, projectToCanvas(q - view.c1 * rho).y);
  x0 = std::max(x0, projectToCanvas(q - view.c0 * rho).x);
  y0 = std::max(y0, projectToCanvas(q + view.c1 * rho).y);

  glDisable(GL_TEXTURE_2D);
  glLineWidth(1.5f);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  setColour(body == battle.carrier.object() ? kHudCarrierColour : kHudHostileColour);
  glBegin(GL_LINES);
  // A side of 32 or more gets a 16 unit piece at each end, so 40 leaves a gap of 8. On a shorter
  // side the pieces would overlap, so one line covers it whole.
  const bool wide = x1 - x0 >= 32, tall = y1 - y0 >= 32;
  for (const float y : {y0, y1}) {
    glVertex2f(x0, y), glVertex2f(wide ? x0 + 16 : x1, y);
    if (wide) glVertex2f(x1, y), glVertex2f(x1 - 16, y);
  }
  for (const float x : {x0, x1}) {
    glVertex2f(x, y0), glVertex2f(x, tall ? y0 + 16 : y1);
    if (tall) glVertex2f(x, y1), glVertex2f(x, y1 - 16);
  }
  glEnd();

  if (!ship || !(ship->type().hasFlag(ShipFighter) || ship->type().hasFlag(ShipSmallCruiser))) return;
  const Weapon* gun = nullptr;
  for (const auto& mounted : player->weapons()) {
    // Only the first weapon that is not secondary counts. If it is not a Weapon, no ring is drawn.
    if (!mounted->isSecondary()) {
      gun = dynamic_cast<const Weapon*>(mounted.get());
      break;
    }
  }
  if (!gun || &gun->getSpec() == findWeaponSpec("FighterBeam")) return;
  const Vector3 playerDrawn = player->position() + player->velocity() * dt;
  const Vector3 lead =
      player->position() + interceptPoint(q - playerDrawn, ship->velocity(), gun->getSpec().BulletSpeed);
  const float elapsed = std::max(0.0f, now - state.leadUpdateTime);
  const float kept = kLeadTrail / (kLeadTrail + elapsed);
  // The ring is smoothed in world space and updated before the visibility test, so it keeps
  // following while its point is out of view. A frame of 1/15 s would mix old and new evenly.
  state.leadPoint = elapsed > kLeadRestartGap ? lead : state.leadPoint * kept + lead * (1 - kept);
  state.leadUpdateTime = now;
  const Vector3 l = projectToCanvas(state.leadPoint);
  if (l.z <= 0) return;
  drawCircle(l.x, l.y, 14, 32);
  const Vector3 top = projectToCanvas(q + view.c1 * rho);
  // Turns the two arcs so that they flank the line from the ring to the target's top edge. With
  // the ring straight below it the arcs lie left and right. Each has 12 points at 7.5 degree
  // steps, 82.5 degrees in all.
  const float start = -std::atan2(l.x - top.x, l.y - top.y) - 3.14159265f / 4;
  for (const float first : {start, start + 3.14159265f}) {
    glBegin(GL_LINE_STRIP);
    for (int k = 0; k < 12; ++k) {
      const float a = first + 0.1309f * static_cast<float>(k);
      glVertex2f(l.x + 18 * std::cos(a), l.y + 18 * std::sin(a));
    }
    glEnd();
  }
}

void Hud::drawThreatMarkers(float, float dt) {
  Ship* player = battle.playerShip.objectAs<Ship>();
  if (!player) return;
  const Vector3 eye = world.camera.position();
  const Vector3 cameraForward = -world.camera.orientation().c2;
  glDisable(GL_TEXTURE_2D);
  glLineWidth(1.5f);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  setColour(kHudMineColour);
  for (auto it = state.nearbyMines.begin(); it != state.nearbyMines.end();) {
    RigidBody& mine = **it;
    const Vector3 p = mine.position() + mine.velocity() * dt;
    const Vector3 d = p - eye;
    const float distanceSquared = lengthSquared(d);
    const Vector3 u = distanceSquared > 0 ? d / std::sqrt(distanceSquared) : Vector3();
    // Mines beyond 200 units or out of sight are removed from the shared list, so the radar stops
    // showing them too.
    if (distanceSquared > 40000 ||
        !world.isSegmentClear(Segment(player->position() + u * player->radius(), p), &mine)) {
      it = state.nearbyMines.erase(it);
      continue;
    }
    ++it;
    // A mine behind the camera is not drawn but stays in the list.
    if (dot(d, cameraForward) <= 0) continue;
    const Vector3 c = projectToCanvas(p);
    for (const float size : {16.0f, 20.0f}) {
      // The second, larger diamond is added only within 60 units.
      if (size > 16 && distanceSquared >= 3600) break;
      glBegin(GL_LINE_LOOP);
      glVertex2f(c.x - size, c.y), glVertex2f(c.x, c.y - size), glVertex2f(c.x + size, c.y),
          glVertex2f(c.x, c.y + size);
      glEnd();
    }
  }
}

}  // namespace karvossa
