#include "platform/crash_report.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/crash_guard.h"
#include "tests/support/file_fixtures.h"

namespace karvossa {
namespace {

// Each text must follow the one before it in report.
void expectInOrder(const std::string& report, const std::vector<std::string>& texts) {
  size_t at = 0;
  for (const std::string& text : texts) {
    const size_t found = report.find(text, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << text << "\nin:\n" << report;
    at = found + text.size();
  }
}

std::string hexAddress(const void* address) {
  char text[32];
  std::snprintf(text, sizeof text, "%016lx", static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(address)));
  return text;
}

TEST(ExceptionName, KnownCodesAndTheRest) {
  const std::pair<std::uint32_t, const char*> cases[] = {
      {0xC0000005, "an Access Violation"},
      {0xC00000FD, "a Stack Overflow"},
      {0xC000001D, "an Illegal Instruction"},
      {0xC0000094, "an Integer Divide by Zero"},
      {0x80000002, "a Datatype Misalignment"},
      {0xE06D7363, "a Microsoft C++ Exception"},
      {0x40010005, "a Control-C"},
      {0, "an Unknown exception type"},
      {0xC0000004, "an Unknown exception type"},
  };
  for (const auto& [code, name] : cases) EXPECT_STREQ(exceptionName(code), name) << std::hex << code;
}

TEST(ExceptionCode, FromTheSignal) {
  struct Case {
    int signal;
    int code;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {SIGSEGV, SEGV_MAPERR, 0xC0000005}, {SIGILL, ILL_ILLOPC, 0xC000001D}, {SIGILL, ILL_PRVOPC, 0xC0000096},
      {SIGFPE, FPE_INTDIV, 0xC0000094},   {SIGFPE, FPE_INTOVF, 0xC0000095}, {SIGFPE, FPE_FLTDIV, 0xC000008E},
      {SIGFPE, FPE_FLTINV, 0xC0000090},   {SIGBUS, BUS_ADRALN, 0x80000002}, {SIGBUS, BUS_ADRERR, 0xC0000006},
  };
  for (const Case& c : cases) {
    siginfo_t info = {};
    info.si_signo = c.signal;
    info.si_code = c.code;
    EXPECT_EQ(exceptionCodeFor(info), c.expected) << c.signal << " " << c.code;
  }
}

TEST(DaySuffix, EnglishOrdinals) {
  const std::pair<int, const char*> cases[] = {{1, "st"},  {2, "nd"},  {3, "rd"},  {4, "th"},  {10, "th"},
                                               {11, "th"}, {12, "th"}, {13, "th"}, {20, "th"}, {21, "st"},
                                               {22, "nd"}, {23, "rd"}, {24, "th"}, {30, "th"}, {31, "st"}};
  for (const auto& [day, suffix] : cases) EXPECT_STREQ(daySuffix(day), suffix) << day;
}

TEST(FormatFileTime, DateAndEvenSecondsInLocalTime) {
  struct Case {
    std::int64_t seconds;
    std::int64_t offset;
    const char* expected;
  };
  const Case cases[] = {
      {0, 0, "1st January, 1970 00:00:00"},
      {1766390705, 0, "22nd December, 2025 08:05:04"},  // 08:05:05 rounds down to an even second
      {1766390705, 3600, "22nd December, 2025 09:05:04"},
      {1709164800, 0, "29th February, 2024 00:00:00"},
      {1709251199, 0, "29th February, 2024 23:59:58"},
      {951782400, 0, "29th February, 2000 00:00:00"},
      {1711843200, 0, "31st March, 2024 00:00:00"},
      {1700000000, -18000, "14th November, 2023 17:13:20"},
      {-1, 0, "31st December, 1969 23:59:58"},
      {1234567890, 0, "13th February, 2009 23:31:30"},
      {1705795200, 0, "21st January, 2024 00:00:00"},
      {1706227200, 0, "26th January, 2024 00:00:00"},
      {1706572800, 0, "30th January, 2024 00:00:00"},
      {1704326400, 0, "4th January, 2024 00:00:00"},
      {1704240000, 0, "3rd January, 2024 00:00:00"},
  };
  for (const Case& c : cases) {
    char text[64];
    const std::size_t length = formatFileTime(c.seconds, c.offset, text, sizeof text);
    EXPECT_STREQ(text, c.expected) << c.seconds;
    EXPECT_EQ(length, std::strlen(c.expected));
  }
}

// The faults the guard must report; none of them may be caught by the sanitizers first.
__attribute__((noinline, no_sanitize("address", "undefined"))) void writeThroughNull() {
  volatile int* volatile target = nullptr;
  *target = 1;
}

__attribute__((noinline, no_sanitize("address", "undefined"))) void divideByZero() {
  volatile int dividend = 7;
  volatile int zero = 0;
  volatile int result = dividend / zero;
  static_cast<void>(result);
}

__attribute__((noinline)) void illegalInstruction() { __builtin_trap(); }

volatile bool keepRecursing = true;

__attribute__((noinline, no_sanitize("address", "undefined"))) int recurseForever(int depth) {
  volatile char frame[4096];
  frame[0] = static_cast<char>(depth);
  return keepRecursing ? recurseForever(depth + 1) + frame[0] : frame[0];
}

// The death tests fork in the test body ("fast" style), so parent and child share the fixture's directory.
class CrashGuardTest : public ::testing::Test {
 protected:
  std::string report() const { return testing::readBytes(reportPath_); }

  // The report of a child that installed the guard and then ran fault; the child must end with status 255.
  std::string reportOfCrash(void (*fault)()) {
    EXPECT_EXIT(
        {
          installCrashGuard(reportPath_);
          fault();
        },
        ::testing::ExitedWithCode(255), "");
    return report();
  }

  testing::ScratchDirectory directory_;
  const std::string reportPath_ = directory_.at("error.log");
};

TEST_F(CrashGuardTest, AWriteThroughNullGivesTheReportAndStatus255) {
  const std::string text = reportOfCrash(writeThroughNull);
  expectInOrder(text, {
                          "platform_tests caused an Access Violation (0xc0000005) \r\nin module platform_tests at ",
                          ".\r\n\r\nException handler called in main thread.\r\n",
                          "Error occurred at ",
                          ", run by ",
                          "Operating system:  Linux (",
                          " processor(s), type ",
                          "% memory in use.\r\n",
                          " MBytes physical memory.\r\n",
                          " MBytes physical memory free.\r\n",
                          " MBytes paging file.\r\n",
                          " MBytes paging file free.\r\n",
                          " MBytes user address space.\r\n",
                          " MBytes user address space free.\r\n",
                          "Write to location 0000000000000000 caused an access violation.\r\n",
                          "\r\nContext:\r\n",
                          "RDI:    0x",
                          "RBX:    0x",
                          "RIP:    0x",
                          "EFlags: 0x",
                          "\r\nBytes at CS:EIP:\r\n",
                          "\r\n\r\nStack:\r\n0x",
                          "\r\nModule 1\r\n",
                          "platform_tests\r\nImage Base: 0x",
                          "Version Information:\r\n",
                          "   ProdVer:    0.0.0.0\r\n",
                          "\r\n===== [end of error.log] =====\r\n",
                      });
  EXPECT_TRUE(text.ends_with("\r\n===== [end of error.log] =====\r\n"));
  EXPECT_GT(text.size(), 8192u) << "long enough to have been written in pieces";
  // Only the code bytes: the stack's character column may show "??" for bytes that are question marks.
  const std::size_t bytesStart = text.find("Bytes at CS:EIP:\r\n");
  const std::size_t bytesEnd = text.find("\r\n\r\nStack:", bytesStart);
  ASSERT_NE(bytesEnd, std::string::npos);
  EXPECT_EQ(text.substr(bytesStart, bytesEnd - bytesStart).find("??"), std::string::npos)
      << "the code bytes at the fault are readable";
}

TEST_F(CrashGuardTest, EachGuardedFaultIsNamed) {
  const std::pair<void (*)(), const char*> faults[] = {
      {divideByZero, "caused an Integer Divide by Zero (0xc0000094) \r\nin module platform_tests at "},
      {illegalInstruction, "caused an Illegal Instruction (0xc000001d) \r\nin module platform_tests at "},
  };
  for (const auto& [fault, header] : faults) {
    expectInOrder(reportOfCrash(fault), {header, "Exception handler called in main thread.",
                                         "Context:", "Bytes at CS:EIP:", "Stack:", "===== [end of error.log] ====="});
  }
}

TEST_F(CrashGuardTest, AFaultOnAnotherThreadTakesTheDefaultCourse) {
  EXPECT_EXIT(
      {
        installCrashGuard(reportPath_);
        std::thread(writeThroughNull).join();
      },
      ::testing::KilledBySignal(SIGSEGV), "");
  EXPECT_NE(access(reportPath_.c_str(), F_OK), 0) << "only the main thread reports";
}

TEST_F(CrashGuardTest, TheStackDumpIsContiguousUpToTheStackBase) {
  const std::string text = reportOfCrash(writeThroughNull);
  const size_t begin = text.find("\r\n\r\nStack:\r\n");
  ASSERT_NE(begin, std::string::npos);
  std::istringstream lines(text.substr(begin + 12));
  std::vector<std::string> dump;
  for (std::string line; std::getline(lines, line) && line.starts_with("0x");) dump.push_back(line);
  ASSERT_FALSE(dump.empty());
  EXPECT_LE(dump.size(), 3072u / 4);
  for (size_t i = 0; i < dump.size(); ++i) {
    const unsigned long address = std::stoul(dump[i].substr(2, 16), nullptr, 16);
    if (i > 0) {
      EXPECT_EQ(address, std::stoul(dump[i - 1].substr(2, 16), nullptr, 16) + 16) << dump[i];
    }
    // Address, four words and their characters, and the carriage return; the last line may lack words.
    if (i + 1 < dump.size()) {
      EXPECT_EQ(dump[i].size(), 2u + 16 + 2 + 4 * 9 + 16 + 1) << dump[i];
    }
  }
}

TEST_F(CrashGuardTest, AStackOverflowIsReportedFromTheAlternateStack) {
  rlimit limit;
  ASSERT_EQ(getrlimit(RLIMIT_STACK, &limit), 0);
  if (limit.rlim_cur == RLIM_INFINITY) GTEST_SKIP() << "no stack limit, no overflow";
  const std::string text = reportOfCrash([] { recurseForever(0); });
  expectInOrder(text, {"caused a Stack Overflow (0xc00000fd)", "Exception handler called in main thread.",
                       "\r\nContext:\r\n", "Stack:", "===== [end of error.log] ====="});
  EXPECT_EQ(text.find("caused an access violation"), std::string::npos);
}

#if defined(__x86_64__)
// A stack of six known words whose base is given: two full groups are not there, so the second line is short.
alignas(16) std::uint32_t fakeStack[6] = {0x64636261, 0x68676665, 0x00017f20, 0x41424344, 0x7e7d7c7b, 0xffffff31};

siginfo_t fakeFault() {
  siginfo_t info = {};
  info.si_signo = SIGSEGV;
  info.si_code = SEGV_MAPERR;
  info.si_addr = reinterpret_cast<void*>(0x10);
  return info;
}

ucontext_t fakeContext() {
  ucontext_t context = {};
  context.uc_mcontext.gregs[REG_RSP] = reinterpret_cast<greg_t>(&fakeStack[0]);
  context.uc_mcontext.gregs[REG_RIP] = 1;  // unreadable: the code bytes print as "??"
  return context;
}

TEST_F(CrashGuardTest, AShortLastStackLineIsPaddedAndUnreadableBytesShowAsQuestionMarks) {
  EXPECT_EXIT(
      {
        CrashReportSetup setup;
        setup.reportPath = reportPath_.c_str();
        setup.stackTop = reinterpret_cast<std::uintptr_t>(&fakeStack[6]);
        prepareCrashReport(setup);
        writeCrashReport(fakeFault(), fakeContext(), "test thread");
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  const std::string text = report();
  const std::string expectedStack = "\r\n\r\nStack:\r\n0x" + hexAddress(&fakeStack[0]) +
                                    ": 64636261 68676665 00017f20 41424344 abcdefgh ...DCBA\r\n0x" +
                                    hexAddress(&fakeStack[4]) + ": 7e7d7c7b ffffff31 " + std::string(18, ' ') +
                                    "{|}~1...\r\n\r\n";
  EXPECT_NE(text.find(expectedStack), std::string::npos) << text;
  EXPECT_NE(text.find("Bytes at CS:EIP:\r\n" + std::string() + "?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? "),
            std::string::npos);
  expectInOrder(text, {"in module Unknown at 0000:0000000000000001.", "Exception handler called in test thread.",
                       "Read from location 0000000000000010"});
}

TEST_F(CrashGuardTest, OnlyTheFirstReportIsWritten) {
  EXPECT_EXIT(
      {
        CrashReportSetup setup;
        setup.reportPath = reportPath_.c_str();
        prepareCrashReport(setup);
        writeCrashReport(fakeFault(), fakeContext(), "main thread");
        const bool first = access(reportPath_.c_str(), F_OK) == 0;
        unlink(reportPath_.c_str());
        writeCrashReport(fakeFault(), fakeContext(), "main thread");
        _exit(first && access(reportPath_.c_str(), F_OK) != 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(CrashReportLocation, TheDefaultIsNextToTheExecutable) {
  char executable[PATH_MAX] = {};
  ASSERT_GT(readlink("/proc/self/exe", executable, sizeof executable - 1), 0);
  const std::string expected = std::filesystem::path(executable).parent_path() / "error.log";
  if (access(expected.c_str(), F_OK) == 0) GTEST_SKIP() << "an earlier report is in the way: " << expected;
  EXPECT_EXIT(
      {
        prepareCrashReport();
        writeCrashReport(fakeFault(), fakeContext(), "main thread");
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(testing::readBytes(expected).ends_with("===== [end of error.log] =====\r\n"));
  unlink(expected.c_str());
}

TEST_F(CrashGuardTest, AReportThatCannotBeCreatedSaysSoOnStderr) {
  EXPECT_EXIT(
      {
        CrashReportSetup setup;
        const std::string path = directory_.at("missing/error.log");
        setup.reportPath = path.c_str();
        prepareCrashReport(setup);
        writeCrashReport(fakeFault(), fakeContext(), "main thread");
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "Error creating exception report");
}
#endif

}  // namespace
}  // namespace karvossa
