#include "platform/document_opener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/file_fixtures.h"

namespace karvossa {
namespace {

// A fake xdg-open first on PATH that records its arguments, one a line.
class DocumentOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    output_ = directory_.at("arguments");
    const std::string script = directory_.at("xdg-open");
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << output_ << "'\n";
    ASSERT_EQ(chmod(script.c_str(), 0700), 0);
    const char* path = std::getenv("PATH");
    savedPath_ = path != nullptr ? path : "";
    setenv("PATH", (directory_.path() + ":" + savedPath_).c_str(), 1);
  }
  void TearDown() override { setenv("PATH", savedPath_.c_str(), 1); }

  std::vector<std::string> recordedArguments() const {
    std::ifstream in(output_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  testing::ScratchDirectory directory_;
  std::string output_;
  std::string savedPath_;
};

TEST_F(DocumentOpenerTest, ArgumentsReachTheProgramUntouchedWithoutAShell) {
  const std::vector<std::string> arguments = {"Manual/a b.html", "x; touch pwned", "$(id)", "`id`", "*"};
  const pid_t pid = spawnProgram("xdg-open", arguments);
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(recordedArguments(), arguments);
  EXPECT_NE(access("pwned", F_OK), 0);
}

TEST_F(DocumentOpenerTest, AMissingProgramDoesNotStart) {
  EXPECT_EQ(spawnProgram("karvossa-no-such-program", {"x"}), -1);
}

TEST(DocumentArgument, APathIsNeverReadAsAnOption) {
  const std::pair<std::string, std::string> cases[] = {
      {"Manual/index.html", "Manual/index.html"},
      {"-e evil", "./-e evil"},
      {"--help", "./--help"},
      {"/abs/-x", "/abs/-x"},
      {"", ""},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(documentArgument(path), expected) << path;
}

}  // namespace
}  // namespace karvossa
