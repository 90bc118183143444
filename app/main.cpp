/*
 * Sets up crash, hang-up and broken pipe handling before the game itself runs.
 */
#include "app/program.h"
#include "platform/broken_pipe.h"
#include "platform/crash_guard.h"
#include "platform/hang_up.h"

int main(int, char**) {
  karvossa::installCrashGuard();
  karvossa::treatHangUpAsTermination();
  karvossa::ignoreBrokenPipes();
  return karvossa::run();
}
