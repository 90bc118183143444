// People in the player's seat of the fight report, who fly as a person at the game's controls does: before each
// frame their hands go onto input devices (where the pointer is, which buttons and keys are held), the World's
// poll of the frame reads those devices through their controls, mouse flight included, and a player controller
// turns the actions into the ship's commands in every step of the frame, as the game's frames do for its player.
#pragma once

#include <deque>
#include <vector>

#include "base/matrix.h"
#include "base/vector.h"
#include "core/controls.h"
#include "tests/support/recorded_input_devices.h"
#include "world/controller.h"
#include "world/object_handle.h"
#include "world/player_controller.h"

namespace karvossa::test {

// Where the seats hold the trigger: within 10 degrees of the nose (its cosine).
inline constexpr float kTriggerCone = 0.9848f;
// Farther than this from a target on the nose, the seats boost toward it.
inline constexpr float kBoostDistance = 500;

// What a person's hands do through one frame, on the default controls: the mouse pointer (in window pixels),
// the left button for Fire, the right one for Special and Tab for Boost; W is always held, for full throttle.
struct Hands {
  Vector2i pointer;
  bool fire = false, boost = false, special = false;
  bool operator==(const Hands&) const = default;
};

// The devices as the hands hold them.
void holdDevices(const Hands& hands, testing::RecordedInputDevices& devices);

// A person who holds full throttle and nothing else, the pointer resting at the window's centre; a person who
// does more moves his hands in move(). While he is attached the World polls his controls.
class HandsPilot : public Controller {
 public:
  HandsPilot();

  void attach(Ship& flown) override;
  void detach() override;
  void update(float time) override { player_.update(time); }
  PilotStats* pilotStats() override { return &player_.stats; }

  // Before each frame: the hands for it, put on the devices that the frame's poll reads.
  void beforeFrame();
  const Hands& hands() const { return hands_; }

 protected:
  // What the hands do in the coming frame, as he decides at `time`, the time of the last step.
  virtual void move(float, Hands&) {}

 private:
  testing::RecordedInputDevices devices_;
  Controls controls_;
  PlayerController player_{controls_};
  Hands hands_;
};

// A person new to the game, flying by what the screen showed him kSightLag ago. He knows the HUD's target
// marker, where the HUD draws one (within its cone and reach), and the radar's blips, and nothing else. He puts
// the pointer on the marker as he saw it, or on his target's place on the screen as the radar gives it, and at
// the screen's edge toward its blip when it is off the screen: the game's mouse flight turns that into the
// stick. His target is the marked enemy, or without a marker the nearest blip, kept until it is gone; then he
// takes kSearchTime to pick the next. He holds the trigger while the marker is within kTriggerCone of the nose
// (no lead), holds full throttle, boosts toward a target more than kBoostDistance away on the nose, and swerves
// round nothing. Unbriefed he never presses Special (no shield, no secondary); briefed he presses it when his
// target is within kRamCone of the nose and kRamDistance of his hull, at most once every kRamInterval.
class NewcomerPilot : public HandsPilot {
 public:
  static constexpr float kSightLag = 0.25f;
  static constexpr float kSearchTime = 1.5f;
  static constexpr float kRamCone = 0.9511f;  // cosine of 18 degrees
  static constexpr float kRamDistance = 40;
  static constexpr float kRamInterval = 1;

  explicit NewcomerPilot(bool briefed) : briefed_(briefed) {}

  void update(float time) override;

 protected:
  void move(float time, Hands& hands) override;

 private:
  struct Blip {
    ObjectRef ship;
    Vector3 position;
    float radius;
  };
  // The screen at one step: his ship's pose, what the HUD marked and the radar's hostile blips.
  struct Sight {
    float time;
    Vector3 position;
    Matrix3 orientation;
    ObjectRef marked;
    std::vector<Blip> blips;
  };

  void look(float time);
  static const Blip* find(const Sight& seen, const ObjectRef& ref);
  void decide(const Sight& seen, float time, Hands& hands);
  static Vector2i pointerOn(const Sight& seen, Vector3 point);

  std::deque<Sight> sights_;
  ObjectRef target_;
  float searchUntil_ = 0;
  float lastSpecial_ = -1e9f;
  bool briefed_;
};

}  // namespace karvossa::test
