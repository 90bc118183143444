// The controller through which the player flies: in every step it turns the actions of the player's Controls,
// as the World polled them for the frame, into the ship's throttle, steering, fire, boosts, specials and drift.
// It keeps the player's statistics, blocks firing for 3 s after the nose line passed through the carrier and
// scrambles the steering while the ship is frozen. The controls must outlive the controller.
#pragma once

#include "world/controller.h"
#include "world/ship.h"

namespace karvossa {

class Controls;

class PlayerController : public Controller {
 public:
  static constexpr float kCarrierBlock = 3;

  explicit PlayerController(const Controls& controls);

  void update(float time) override;
  // Only AvoidBody messages, which become the HUD's engine warning for that body.
  bool handleMessage(const Message& message) override;
  PilotStats* pilotStats() override { return &stats; }
  // Firing allowed at `now`: the weapons are enabled and 3 s have passed since the nose line crossed the carrier.
  bool weaponsAllowed(float now) const;

  bool weaponsEnabled = true;
  PilotStats stats;
  Steering jitter;
  float lastCarrierAim = -1000000000.0f;

 private:
  void checkCarrierAim(float time);

  const Controls* controls_;
  // The World's poll whose presses have been acted on.
  uint32_t actedPoll_ = ~0u;
};

}  // namespace karvossa
