#include "app/program.h"
#include "platform/crash_guard.h"

int main(int, char**) {
  karvossa::installCrashGuard();
  return karvossa::run();
}
