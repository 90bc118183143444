/*
 * Checks how a document reaches an outside program: a spawned program gets its arguments
 * unchanged, a file name becomes an absolute path, and the viewer receives that path alone. The
 * fixture puts a shell script called xdg-open in a scratch folder at the front of PATH, so a
 * lookup by that name finds the script, which writes its arguments to a file that the tests read
 * back.
 */
#include "platform/document_opener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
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
    // The temporary stream closes at the end of this statement, so the script is completely
    // written before it is made executable and run.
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
  // A shell would change these: the space would split the first name, the semicolon would start
  // touch, and the star would expand to file names.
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

TEST(DocumentArgument, AFileBecomesItsAbsolutePathAndAWebAddressStaysAsItIs) {
  testing::ScratchDirectory directory;
  // The name begins with a hyphen, but its absolute path begins with a slash and so cannot be read
  // as an option.
  const std::string file = directory.at("-a b;$(x).html");
  std::ofstream(file) << "<html></html>";
  char resolved[PATH_MAX];
  ASSERT_NE(realpath(file.c_str(), resolved), nullptr);
  EXPECT_EQ(documentArgument(file), resolved);
  EXPECT_EQ(documentArgument(directory.at("missing.html")), "");
  EXPECT_EQ(documentArgument(""), "");
  for (const char* address : {"http://example.org/a", "HTTPS://example.org/b"}) {
    EXPECT_EQ(documentArgument(address), address);
  }
}

TEST_F(DocumentOpenerTest, TheViewerGetsTheDocumentAsItsOnlyArgument) {
  const std::string document = directory_.at("a b;$(x).html");
  std::ofstream(document) << "<html></html>";
  ASSERT_TRUE(startDocumentViewer(documentArgument(document)));
  // There is no process id to wait for here, so the file is polled up to 500 times, 10 ms apart,
  // about five seconds.
  for (int i = 0; i < 500 && recordedArguments().empty(); ++i) usleep(10000);
  const std::vector<std::string> recorded = recordedArguments();
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0], documentArgument(document));
}

}  // namespace
}  // namespace karvossa
