#include "campaign/hud.h"

namespace karvossa {

Hud hud;

void Hud::reset() {}

void Hud::draw(float) {}

void Hud::drawOverlay(float) {}

bool Hud::launchOver() const { return true; }

void Hud::showNotice(const char*) {}

void Hud::setBlackoutTime(float) {}

void Hud::setAutopilotEnd(float) {}

void Hud::warnEnginesPowering(RigidBody*, float) {}

}  // namespace karvossa
