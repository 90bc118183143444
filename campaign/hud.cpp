#include "campaign/hud.h"

#include "base/global_order.h"

namespace karvossa {

[[gnu::init_priority(global_order::kCampaign)]] Hud hud;

void Hud::reset() {}

void Hud::draw(float) {}

void Hud::drawOverlay(float) {}

bool Hud::launchOver() const { return true; }

void Hud::showNotice(const char*) {}

void Hud::setBlackoutTime(float) {}

void Hud::setAutopilotEnd(float) {}

void Hud::warnEnginesPowering(RigidBody*, float) {}

}  // namespace karvossa
