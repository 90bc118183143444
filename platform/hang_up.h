// A hang-up (the terminal the game was started from closed, a logout) ends the game as SIGTERM does: with the
// save and the clean exit SIGTERM gets, not at once.
#pragma once

namespace karvossa {

// From now on SIGHUP raises SIGTERM, whatever SIGTERM's handler is then (SDL's quit request once SDL is up). A
// hang-up ignored when the program started (nohup) stays ignored.
void treatHangUpAsTermination();

}  // namespace karvossa
