/*
 * Redirects SIGHUP to whatever SIGTERM does, unless SIGHUP is already ignored.
 */
#include "platform/hang_up.h"

#include <signal.h>

namespace karvossa {

namespace {

void onHangUp(int) { raise(SIGTERM); }

}  // namespace

void treatHangUpAsTermination() {
  struct sigaction current = {};
  // With a null new action, sigaction only reads the current one.
  if (sigaction(SIGHUP, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;
  struct sigaction action = {};
  action.sa_handler = onHangUp;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGHUP, &action, nullptr);
}

}  // namespace karvossa
