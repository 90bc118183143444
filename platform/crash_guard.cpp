#include "platform/crash_guard.h"

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/crash_report.h"

namespace karvossa {

namespace {

constexpr int kGuardedSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};

// Large enough for the report writer even in instrumented builds; static, so a broken heap does not matter.
constexpr std::size_t kAlternateStackSize = 256 * 1024;
alignas(64) char alternateStack[kAlternateStackSize];

long mainThread = 0;

void crashFilter(int signal, siginfo_t* info, void* context) {
  if (syscall(SYS_gettid) != mainThread) {
    // Only the main thread is guarded: elsewhere the signal takes its default course. A fault repeats by itself
    // when the handler returns; a signal that was sent is sent again.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    if (info->si_code <= 0) raise(signal);
    return;
  }
  writeCrashReport(*info, *static_cast<const ucontext_t*>(context), "main thread");
  _exit(255);
}

}  // namespace

void installCrashGuard() { installCrashGuard(std::string()); }

void installCrashGuard(const std::string& reportPath) {
  CrashReportSetup setup;
  setup.reportPath = reportPath.empty() ? nullptr : reportPath.c_str();
  prepareCrashReport(setup);
  mainThread = syscall(SYS_gettid);

  stack_t stack = {};
  stack.ss_sp = alternateStack;
  stack.ss_size = sizeof alternateStack;
  sigaltstack(&stack, nullptr);

  struct sigaction action = {};
  action.sa_sigaction = crashFilter;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  // A second fault while the report is written ends the process at once.
  for (const int signal : kGuardedSignals) sigaddset(&action.sa_mask, signal);
  for (const int signal : kGuardedSignals) sigaction(signal, &action, nullptr);
}

}  // namespace karvossa
