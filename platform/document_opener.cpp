/*
 * Turns a document into the one argument xdg-open takes and starts that program as a child process
 * without holding up the caller. documentArgument prepares the string; startDocumentViewer hands
 * it to spawnProgram and leaves the returned pid to a detached thread.
 */
#include "platform/document_opener.h"

#include <signal.h>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace karvossa {

namespace {

bool isWebAddress(const std::string& path) {
  return strncasecmp(path.c_str(), "http://", 7) == 0 || strncasecmp(path.c_str(), "https://", 8) == 0;
}

}  // namespace

pid_t spawnProgram(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  // Two slots beyond the arguments: the program's name in front and the null pointer that ends
  // argv. The entries point into the caller's strings, which outlive the spawn.
  argv.reserve(arguments.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // The game ignores broken pipes; an ignored signal would pass through the exec, so the program gets the default.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  const int error = posix_spawnp(&pid, program.c_str(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) {
    // posix_spawnp returns its error instead of setting errno; copying it after the destroy keeps
    // that call from overwriting it.
    errno = error;
    return -1;
  }
  return pid;
}

std::string documentArgument(const std::string& path) {
  if (isWebAddress(path)) return path;
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) return "";
  return resolved;
}

bool startDocumentViewer(const std::string& argument) {
  const pid_t pid = spawnProgram("xdg-open", {argument});
  if (pid < 0) return false;
  // An ended child stays a zombie until it is waited for.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace karvossa
