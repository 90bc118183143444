// Gives each test process an X server of its own, so that tests running side by side never see, query or close
// each other's windows. Xvfb picks a free display number itself and writes it once it accepts connections. It
// stops when the test process ends, however it ends: libraries still talk to the display in their exit
// handlers, after the tests. Listing the tests starts no server.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kDisplayNumberFd = 3;

class PrivateDisplay : public ::testing::Environment {
 public:
  void SetUp() override {
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    const pid_t parent = getpid();
    const std::string fd = std::to_string(kDisplayNumberFd);
    const char* const argv[] = {"Xvfb",        "-displayfd", fd.c_str(), "-screen",  "0",
                                "1024x768x24", "-nolisten",  "tcp",      "-noreset", nullptr};
    const pid_t server = fork();
    ASSERT_GE(server, 0);
    if (server == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != parent) _exit(1);
      const int quiet = open("/dev/null", O_RDWR);
      dup2(quiet, STDIN_FILENO);
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
      dup2(ends[1], kDisplayNumberFd);
      execvp(argv[0], const_cast<char* const*>(argv));
      _exit(127);
    }
    close(ends[1]);
    std::string number;
    char digit = 0;
    while (read(ends[0], &digit, 1) == 1 && digit != '\n') number += digit;
    close(ends[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    setenv("DISPLAY", (":" + number).c_str(), 1);
  }
};

[[maybe_unused]] const ::testing::Environment* const display = ::testing::AddGlobalTestEnvironment(new PrivateDisplay);

}  // namespace
