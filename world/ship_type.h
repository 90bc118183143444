// The ship types of ships.cfg and their use counts: a type in use has its data, model and race loaded.
#pragma once

namespace karvossa {

// Reads ships.cfg; errors are logged and the entry skipped.
void loadShipTypes();
// Counts one more user of the type; the first loads what it needs at the next batch load.
void acquireShipType(int id);
void releaseShipType(int id);
// Frees every type.
void freeShipTypes();

}  // namespace karvossa
