/*
 * Sets a process-wide disposition, which child programs inherit even across exec.
 */
#include "platform/broken_pipe.h"

#include <signal.h>

namespace karvossa {

void ignoreBrokenPipes() { signal(SIGPIPE, SIG_IGN); }

}  // namespace karvossa
