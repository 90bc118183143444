// The program-lifetime collision scratch objects that the AI pilots' mesh sweeps share.
#pragma once

namespace karvossa {

// Builds them at start-up, replacing any earlier ones.
void createSharedColliders();
// Deletes them and the program-wide scratch lists.
void destroySharedColliders();

}  // namespace karvossa
