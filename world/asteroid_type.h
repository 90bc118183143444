// The asteroid types of asteroids.cfg.
#pragma once

namespace karvossa {

// Reads asteroids.cfg silently; a missing or malformed file leaves no types.
void loadAsteroidTypes();
void clearAsteroidTypes();

}  // namespace karvossa
