#include "platform/broken_pipe.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/document_opener.h"

namespace karvossa {
namespace {

constexpr int kWriteFailedWithBrokenPipe = 7;

TEST(BrokenPipeTest, AWriteToAPipeNobodyReadsFailsAndTheProcessGoesOn) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGPIPE, SIG_DFL);
    ignoreBrokenPipes();
    int ends[2];
    if (pipe(ends) != 0) _exit(1);
    close(ends[0]);
    const bool failed = write(ends[1], "x", 1) < 0 && errno == EPIPE;
    _exit(failed ? kWriteFailedWithBrokenPipe : 2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), kWriteFailedWithBrokenPipe);
}

// A program the game starts (the document viewer) gets a broken pipe's usual end: an ignored signal would pass
// through the exec, and a shell cannot take back a signal ignored when it starts.
TEST(BrokenPipeTest, AProgramTheGameStartsIsEndedByABrokenPipeAsUsual) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ignoreBrokenPipes();
    const pid_t shell = spawnProgram("sh", {"-c", "kill -PIPE $$; exit 3"});
    int status = 0;
    if (shell < 0 || waitpid(shell, &status, 0) != shell) _exit(1);
    _exit(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the shell went on past its broken pipe";
}

}  // namespace
}  // namespace karvossa
