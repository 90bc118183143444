/*
 * Installs a do-nothing, process-wide X error handler and later restores the saved one, so nested
 * traps must end in reverse order.
 */
#include "platform/x_error_trap.h"

namespace karvossa {

namespace {

int ignoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

XErrorTrap::XErrorTrap(Display* display) : display_(display), previous_(XSetErrorHandler(ignoreXError)) {}

XErrorTrap::~XErrorTrap() {
  // False keeps the queued events for their reader.
  XSync(display_, False);
  XSetErrorHandler(previous_);
}

}  // namespace karvossa
