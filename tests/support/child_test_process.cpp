/*
 * Starts the running test binary again with a gtest filter and one extra environment variable,
 * waits for it to end, and hands back the scratch file it wrote.
 */
#include "tests/support/child_test_process.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <vector>

#include "tests/support/file_fixtures.h"

extern char** environ;

namespace karvossa::testing {

std::string runChildTest(const std::string& filter, const std::string& variable) {
  ScratchDirectory scratch;
  const std::string output = scratch.at("output");
  const std::string assignment = variable + "=" + output;
  // The new variable goes in front, so that getenv finds it before an inherited one of the same
  // name.
  std::vector<char*> environment{const_cast<char*>(assignment.c_str())};
  for (char** entry = environ; *entry; ++entry) environment.push_back(*entry);
  environment.push_back(nullptr);
  std::string filterArgument = "--gtest_filter=" + filter;
  char* arguments[] = {const_cast<char*>("/proc/self/exe"), filterArgument.data(), nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, arguments, environment.data()) != 0) {
    ADD_FAILURE() << "the child process did not start";
    return "";
  }
  int status = 0;
  // A child killed by a signal fails too. The status printed is the raw wait status: exit code 1
  // shows as 256.
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ADD_FAILURE() << "the child process failed: " << status;
    return "";
  }
  return readBytes(output);
}

}  // namespace karvossa::testing
