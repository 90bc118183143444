// error.log: what happened and where, on which machine, the registers, the code bytes at the fault, a dump of the
// stack and every loaded module. It is written from a signal handler, so it uses only system calls, a fixed
// buffer and values gathered at start-up (prepareCrashReport); memory is read through the kernel, so an unreadable
// address prints as such instead of faulting again.
#pragma once

#include <signal.h>
#include <ucontext.h>

#include <cstddef>
#include <cstdint>

namespace karvossa {

// What prepareCrashReport gathers; the defaults come from the running process. Exposed for tests.
struct CrashReportSetup {
  const char* reportPath = nullptr;  // null: "error.log" next to the executable
  std::uintptr_t stackTop = 0;       // 0: the main thread's stack base
};

// Gathers the start-up values (paths, user, system name, processors, time zone, stack bounds).
void prepareCrashReport(const CrashReportSetup& setup = {});

// Writes the report for the fault described by info and context, once per process; later calls do nothing.
// Returns 0.
int writeCrashReport(const siginfo_t& info, const ucontext_t& context, const char* threadName);

// The exception code standing for a signal: 0xC0000005 access violation (0xC00000FD when the address lies in the
// guard area below the main stack), 0xC000001D illegal instruction, the float and integer codes for SIGFPE,
// 0x80000002 for SIGBUS.
std::uint32_t exceptionCodeFor(const siginfo_t& info);

// The text of an exception code ("an Access Violation"); "an Unknown exception type" for others.
const char* exceptionName(std::uint32_t code);

// English ordinal suffix of a day of the month: "st", "nd", "rd" or "th".
const char* daySuffix(int day);

// "%d%s %s, %d %02d:%02d:%02d" (day, suffix, month name, year, hour, minute, second rounded down to even) of
// unixSeconds shifted by utcOffset seconds. Writes at most size bytes with the terminator; returns the length.
std::size_t formatFileTime(std::int64_t unixSeconds, std::int64_t utcOffset, char* out, std::size_t size);

}  // namespace karvossa
