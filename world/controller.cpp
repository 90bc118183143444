/*
 * Default behaviour for a link in a pilot chain: messages and statistics requests pass to the next
 * link until one answers or the chain ends, while hits are ignored and no target is reported.
 */
#include "world/controller.h"

#include "world/ship.h"

namespace karvossa {

Controller::~Controller() {
  if (ship) {
    owned = false;  // already being deleted
    ship->detachController(this);
  }
}

void Controller::attach(Ship& flown) { ship = &flown; }

void Controller::detach() {
  ship = nullptr;
  if (owned) delete this;
}

bool Controller::handleMessage(const Message& message) { return next ? next->handleMessage(message) : false; }

void Controller::onHit(const DamageInfo&) {}

PilotStats* Controller::pilotStats() { return next ? next->pilotStats() : nullptr; }

Ship* Controller::currentTarget() { return nullptr; }

}  // namespace karvossa
