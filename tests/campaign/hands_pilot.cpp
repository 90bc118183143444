/*
 * Turns simulated people's decisions into a pointer, held buttons and held keys, the newcomer's
 * decisions resting on what he saw a moment earlier. Every update() stores a sight before the
 * player controller acts, and beforeFrame(), run ahead of the frame's poll, decides from a stored
 * one. The target, the end of a search and the last Special press carry over between frames, while
 * the hands start afresh, so whatever is not decided again is let go.
 */
#include "tests/campaign/hands_pilot.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "campaign/battle.h"
#include "campaign/hud.h"
#include "render/gl_caps.h"
#include "render/render_parameters.h"
#include "world/ship.h"
#include "world/world.h"

namespace karvossa::test {

void holdDevices(const Hands& hands, testing::RecordedInputDevices& devices) {
  devices.mouseAt = hands.pointer;
  devices.mouseButtons =
      (hands.fire ? SDL_BUTTON(SDL_BUTTON_LEFT) : 0u) | (hands.special ? SDL_BUTTON(SDL_BUTTON_RIGHT) : 0u);
  // Replacing the whole set also releases the Tab of an earlier frame.
  devices.keys = {SDLK_w};
  if (hands.boost) devices.keys.insert(SDLK_TAB);
}

HandsPilot::HandsPilot() {
  controls_.setInputDevices(devices_);
  controls_.loadDefaults();
}

void HandsPilot::attach(Ship& flown) {
  Controller::attach(flown);
  player_.attach(flown);
  flown.world().setInputBindings(&controls_);
}

void HandsPilot::detach() {
  // The World holds a pointer to this pilot's own controls_, so it is cleared here, while ship is
  // still there to reach the World through.
  ship->world().setInputBindings(nullptr);
  player_.detach();
  Controller::detach();
}

void HandsPilot::beforeFrame() {
  Hands hands{windowSize.dividedBy(2)};
  if (ship) move(ship->world().time(), hands);
  hands_ = hands;
  holdDevices(hands_, devices_);
}

void NewcomerPilot::update(float time) {
  look(time);
  HandsPilot::update(time);
}

// Leaves in front the newest sight that is at least kSightLag old. At time 1.0 with sights of
// 0.70, 0.73 and 0.77, the first is dropped and 0.73 is used; until one is old enough the hands
// stay at rest.
void NewcomerPilot::move(float time, Hands& hands) {
  while (sights_.size() > 1 && sights_[1].time <= time - kSightLag) sights_.pop_front();
  if (!sights_.empty() && sights_.front().time <= time - kSightLag) decide(sights_.front(), time, hands);
}

void NewcomerPilot::look(float time) {
  Sight& sight = sights_.emplace_back();
  sight.time = time;
  sight.position = ship->position();
  sight.orientation = ship->orientation();
  const auto* marked = dynamic_cast<Ship*>(hud.currentTarget());
  if (marked && marked->team() == &battle.enemyTeam) sight.marked.reset(hud.currentTarget());
  for (const Team* team : ship->team()->hostiles()) {
    for (Ship* member : team->members())
      sight.blips.push_back({ObjectRef(member), member->position(), member->radius()});
  }
}

const NewcomerPilot::Blip* NewcomerPilot::find(const Sight& seen, const ObjectRef& ref) {
  for (const Blip& blip : seen.blips)
    if (!ref.empty() && blip.ship.handle() == ref.handle()) return &blip;
  return nullptr;
}

void NewcomerPilot::decide(const Sight& seen, float time, Hands& hands) {
  // Judged by the old sight, so a ship gone at 10 s is missed at about 10.25 and the search lasts
  // until about 11.75, with the pointer centred and nothing fired.
  if (!target_.empty() && !find(seen, target_)) {
    target_.reset();
    searchUntil_ = time + kSearchTime;
  }
  if (time < searchUntil_) return;
  // A marked enemy replaces even a target that is still there; the nearest blip is taken only when
  // there is no target.
  if (find(seen, seen.marked)) {
    target_ = seen.marked;
  } else if (target_.empty()) {
    const Blip* nearest = nullptr;
    for (const Blip& blip : seen.blips) {
      if (!nearest || lengthSquared(blip.position - seen.position) < lengthSquared(nearest->position - seen.position))
        nearest = &blip;
    }
    if (nearest) target_ = nearest->ship;
  }
  const Blip* target = find(seen, target_);
  if (!target) return;
  hands.pointer = pointerOn(seen, target->position);
  const Vector3 toTarget = target->position - seen.position;
  const float facing = dot(-seen.orientation.c2, toTarget.normalized());
  const bool onNose = facing > kTriggerCone;
  // A target picked from the radar alone is steered and boosted toward, but not fired at until it
  // is the marked one.
  hands.fire = onNose && seen.marked.handle() == target_.handle();
  hands.boost = onNose && length(toTarget) > kBoostDistance;
  if (briefed_ && facing > kRamCone && length(toTarget) - target->radius < kRamDistance &&
      time >= lastSpecial_ + kRamInterval) {
    hands.special = true;
    lastSpecial_ = time;
  }
}

// Where the point showed on the screen of the sight, or beyond the screen's edge toward its radar blip.
Vector2i NewcomerPilot::pointerOn(const Sight& seen, Vector3 point) {
  const Vector3 d = point - seen.position;
  const float depth = -dot(d, seen.orientation.c2);
  const float halfHeight = static_cast<float>(windowSize.y) / 2, halfWidth = static_cast<float>(windowSize.x) / 2;
  // Pixels per unit of sideways offset over depth: in an 800 x 600 window at 90 degrees it is 300,
  // so a point 10 to the right and 20 ahead shows at x = 550.
  const float scale = halfHeight / std::tan(verticalFieldOfView() * 3.14159265f / 360);
  if (depth > 0) {
    const float x = halfWidth + scale * dot(d, seen.orientation.c0) / depth;
    const float y = halfHeight - scale * dot(d, seen.orientation.c1) / depth;
    if (x >= 0 && x < 2 * halfWidth && y >= 0 && y < 2 * halfHeight) return {static_cast<int>(x), static_cast<int>(y)};
  }
  RadarFrame frame;
  frame.position = seen.position;
  frame.orientation = seen.orientation;
  const RadarPoint blip = Hud::radarPosition(frame, point);
  const float dx = blip.x - frame.centre.x, dy = blip.y - frame.centre.y;
  // Stretches the blip's offset to one window height, 600 pixels in an 800 x 600 window, whose
  // corners are 500 from the centre. The lower bound avoids dividing by zero for a blip at the
  // radar's centre.
  const float reach = 2 * halfHeight / std::max(std::sqrt(dx * dx + dy * dy), 1e-6f);
  return {static_cast<int>(halfWidth + reach * dx), static_cast<int>(halfHeight + reach * dy)};
}

}  // namespace karvossa::test
