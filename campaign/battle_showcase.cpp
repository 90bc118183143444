#include "campaign/battle.h"

namespace karvossa {

// The parade is still empty.
void Battle::startShowcase() {}

}  // namespace karvossa
