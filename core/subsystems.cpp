/*
 * Hands out the installed Subsystems, or the live ones while the installed pointer is null.
 */
#include "core/subsystems.h"

namespace karvossa {

Subsystems& liveSubsystems();

namespace {
Subsystems* installed = nullptr;
}

Subsystems& subsystems() { return installed ? *installed : liveSubsystems(); }

void setSubsystems(Subsystems* replacement) { installed = replacement; }

}  // namespace karvossa
