// A write to a pipe nobody reads any more (a terminal closed under `karvossa | tee`, a launcher's log reader gone)
// fails with EPIPE rather than killing the game: the warning that stderr copies may come in the middle of the
// shutdown's saves.
#pragma once

namespace karvossa {

// From now on SIGPIPE is ignored, so such a write only fails.
void ignoreBrokenPipes();

}  // namespace karvossa
