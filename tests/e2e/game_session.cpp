#include "game_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

extern char** environ;

namespace karvossa::e2e {

namespace {

std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (std::string& text : texts) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

int exitStatus(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  return 128 + WTERMSIG(waitStatus);
}

}  // namespace

CommandResult runCommand(const std::vector<std::string>& argv) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
  std::vector<std::string> arguments = argv;
  std::vector<char*> args = pointers(arguments);
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    execvp(args[0], args.data());
    _exit(127);
  }
  close(pipeEnds[1]);
  CommandResult result;
  char buffer[4096];
  ssize_t n;
  while ((n = read(pipeEnds[0], buffer, sizeof(buffer))) > 0) result.output.append(buffer, n);
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  result.status = exitStatus(status);
  return result;
}

GameDirectory::GameDirectory() {
  std::filesystem::create_directory_symlink(std::string(KARVOSSA_GAME_DIR) + "/Data", file("Data"));
  std::ofstream(file("settings.cfg")) << "Ren.FullScreen = no\n";
}

std::string GameDirectory::read(const std::string& name) const { return testing::readBytes(file(name)); }

bool GameDirectory::exists(const std::string& name) const { return std::filesystem::exists(file(name)); }

GameProcess::GameProcess(const GameDirectory& directory, const std::vector<std::string>& extraEnvironment,
                         const std::vector<std::string>& leakCheckedCommand)
    : errorPath_(directory.file("stderr.txt")) {
  // The first of two equal names wins in getenv: the extra entries come first, then the defaults, which replace
  // the inherited sanitizer options and sound driver.
  std::vector<std::string> environment = extraEnvironment;
  if (leakCheckedCommand.empty()) environment.emplace_back("ASAN_OPTIONS=detect_leaks=0");
  environment.emplace_back("ALSOFT_DRIVERS=null");
  for (char** entry = environ; *entry; ++entry)
    if (!std::string_view(*entry).starts_with("ASAN_OPTIONS=")) environment.emplace_back(*entry);
  std::vector<std::string> arguments = leakCheckedCommand;
  if (arguments.empty()) arguments = {KARVOSSA_BINARY};
  std::vector<char*> args = pointers(arguments);
  std::vector<char*> env = pointers(environment);
  pid_ = fork();
  if (pid_ == 0) {
    const int error = open(errorPath_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    dup2(error, STDERR_FILENO);
    if (chdir(directory.path().c_str()) != 0) _exit(126);
    execve(args[0], args.data(), env.data());
    _exit(127);
  }
}

GameProcess::~GameProcess() {
  if (isRunning()) {
    kill(pid_, SIGKILL);
    waitForExit(std::chrono::seconds(10));
  }
}

void GameProcess::terminate() {
  if (isRunning()) kill(pid_, SIGTERM);
}

bool GameProcess::isRunning() {
  if (status_ || pid_ <= 0) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    status_ = exitStatus(status);
    return false;
  }
  return true;
}

std::optional<int> GameProcess::waitForExit(std::chrono::seconds limit) {
  eventually([this] { return !isRunning(); }, limit);
  return status_;
}

std::string GameProcess::errorOutput() const { return testing::readBytes(errorPath_); }

std::vector<unsigned long> findWindows(const std::string& title) {
  const CommandResult result = runCommand({"xdotool", "search", "--name", "^" + title + "$"});
  std::vector<unsigned long> windows;
  std::istringstream lines(result.output);
  unsigned long id = 0;
  while (lines >> id) windows.push_back(id);
  return windows;
}

unsigned long waitForWindow(const std::string& title, std::chrono::seconds limit) {
  unsigned long found = 0;
  eventually(
      [&] {
        const std::vector<unsigned long> windows = findWindows(title);
        if (!windows.empty()) found = windows.front();
        return found != 0;
      },
      limit);
  return found;
}

WindowInfo windowInfo(unsigned long window) {
  const CommandResult result = runCommand({"xwininfo", "-id", std::to_string(window)});
  WindowInfo info;
  std::istringstream lines(result.output);
  std::string line;
  while (std::getline(lines, line)) {
    const auto value = [&line](const char* label) {
      return std::atoi(line.c_str() + line.find(label) + std::strlen(label));
    };
    if (line.find("  Width: ") != std::string::npos) info.width = value("Width: ");
    if (line.find("  Height: ") != std::string::npos) info.height = value("Height: ");
    if (line.find("Map State: IsViewable") != std::string::npos) info.viewable = true;
  }
  return info;
}

void pressKey(unsigned long window, const std::string& key) {
  runCommand({"xdotool", "windowfocus", "--sync", std::to_string(window)});
  runCommand({"xdotool", "key", key});
}

}  // namespace karvossa::e2e
