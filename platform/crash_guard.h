// The guard of the main thread against fatal signals (SIGSEGV, SIGBUS, SIGILL, SIGFPE; SIGABRT is left alone,
// an abort is deliberate). The handler runs on an alternate stack, so a stack overflow still reports; on the main
// thread it writes error.log once (writeCrashReport with "main thread") and ends the process with status 255
// without any clean-up. A fault on another thread gets the default action.
#pragma once

#include <string>

namespace karvossa {

// Call first thing in main, on the main thread: gathers what the report needs and installs the handlers.
// The report goes next to the executable.
void installCrashGuard();

// The same with the report written to reportPath.
void installCrashGuard(const std::string& reportPath);

}  // namespace karvossa
