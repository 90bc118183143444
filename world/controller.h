// A link of the chain of pilots that flies a ship. Only the head of the chain is updated in each step and
// receives the messages the ship does not handle itself; it may pass them down. Ship::attachController and
// Ship::detachController keep the chain and call attach and detach. A controller marked owned deletes itself
// when it is detached; any other controller belongs to whoever made it.
#pragma once

#include "world/damage_info.h"
#include "world/pilot_stats.h"

namespace karvossa {

class Ship;
struct Message;

class Controller {
 public:
  Controller() = default;
  // A controller still attached first takes itself out of its ship's chain.
  virtual ~Controller();
  Controller(const Controller&) = delete;
  Controller& operator=(const Controller&) = delete;

  // Steers the ship for the step at time t.
  virtual void update(float time) = 0;
  virtual void attach(Ship& ship);
  // May delete the controller (when owned).
  virtual void detach();
  // Passes the message down the chain; false at its end.
  virtual bool handleMessage(const Message& message);
  virtual void onHit(const DamageInfo& info);
  // The statistics of the first controller down the chain that keeps them, or null.
  virtual PilotStats* pilotStats();
  virtual Ship* currentTarget();

  Ship* ship = nullptr;
  Controller* next = nullptr;
  bool owned = false;
};

}  // namespace karvossa
