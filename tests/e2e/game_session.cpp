/*
 * Runs the real game as a child process and drives it from outside, as a player would.
 * GameDirectory prepares a working directory, GameProcess starts the program in it and tracks its
 * exit, and the free functions find its window, send input and fetch screenshots through xdotool,
 * xwininfo and the files the game writes. Input goes through runCommand, which blocks until the
 * tool has finished, while waits on the game itself poll with a time limit. A test therefore
 * creates the directory first, then the process, then waits for the window before it sends keys.
 */
#include "game_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

// The result points into the strings of texts, which must outlive it and stay unchanged. The exec
// functions find the end of the list by the closing null.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (std::string& text : texts) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

// Follows the shell's convention, so a death by signal can be told from a normal exit: SIGKILL,
// number 9, gives 137.
int exitStatus(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  return 128 + WTERMSIG(waitStatus);
}

}  // namespace

CommandResult runCommand(const std::vector<std::string>& argv) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
  std::vector<std::string> arguments = argv;
  // Prepared before the fork, so that the child has nothing to allocate between fork and exec.
  std::vector<char*> args = pointers(arguments);
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    execvp(args[0], args.data());
    // Reached when exec fails. _exit skips the exit handlers and the flushing of buffers copied
    // from the parent, which exit would run a second time.
    _exit(127);
  }
  // While the parent holds a write end, read would not report end of file and the loop below would
  // not finish. The output is drained before waitpid because a child blocked on a full pipe could
  // not exit.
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

GameDirectory::GameDirectory(const std::string& settings) {
  std::filesystem::create_directory_symlink(std::string(KARVOSSA_GAME_DIR) + "/Data", file("Data"));
  std::ofstream(file("settings.cfg")) << settings;
}

std::string GameDirectory::read(const std::string& name) const { return testing::readBytes(file(name)); }

bool GameDirectory::exists(const std::string& name) const { return std::filesystem::exists(file(name)); }

void GameDirectory::damageDataFile(const std::string& name, const std::optional<std::string>& bytes) {
  namespace fs = std::filesystem;
  const fs::path data = file("Data");
  // The first call swaps the single link for real directories holding one link per file, so that
  // one file can be changed without touching the shared game data. Later calls find a directory
  // here and keep earlier damage.
  if (fs::is_symlink(data)) {
    const fs::path source = std::string(KARVOSSA_GAME_DIR) + "/Data";
    fs::remove(data);
    fs::create_directory(data);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source)) {
      const fs::path copy = data / fs::relative(entry.path(), source);
      if (entry.is_directory()) {
        fs::create_directory(copy);
      } else {
        fs::create_symlink(entry.path(), copy);
      }
    }
  }
  // The link goes first, since writing through it would change the file it points to. Without
  // bytes the file simply stays missing.
  fs::remove(data / name);
  if (bytes) testing::writeBytes((data / name).string(), *bytes);
}

GameProcess::GameProcess(const GameDirectory& directory, const std::vector<std::string>& extraEnvironment,
                         const std::vector<std::string>& leakCheckedCommand)
    : errorPath_(directory.file("stderr.txt")) {
  // The first of two equal names wins in getenv: the extra entries come first, then the defaults, which replace
  // the inherited sanitizer options and sound driver.
  std::vector<std::string> environment = extraEnvironment;
  // A leak-checked command gets no such default, so leak detection is left as the sanitizer has it
  // unless extraEnvironment says otherwise.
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
    // A signal ignored by the parent stays ignored across exec, as in a background job, so the
    // game is given the default handling back.
    signal(SIGINT, SIG_DFL);
    signal(SIGHUP, SIG_DFL);
    execve(args[0], args.data(), env.data());
    _exit(127);
  }
}

GameProcess::~GameProcess() {
  if (isRunning()) {
    // Killing is followed by a wait so that the child is reaped and leaves no zombie.
    kill(pid_, SIGKILL);
    waitForExit(std::chrono::seconds(10));
  }
}

void GameProcess::terminate() { sendSignal(SIGTERM); }

void GameProcess::sendSignal(int signal) {
  if (isRunning()) kill(pid_, signal);
}

bool GameProcess::isRunning() {
  // waitpid hands out an exit status once, so it is kept in status_. After that the pid may belong
  // to another process and must not be asked about or signalled again.
  if (status_ || pid_ <= 0) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    status_ = exitStatus(status);
    return false;
  }
  return true;
}

std::optional<int> GameProcess::waitForExit(std::chrono::seconds limit) {
  // isRunning stores the status as it reaps the child, so on a timeout the result is empty.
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
    // Reads the number right after the label: "  Width: 800" gives 800. The label must be in the
    // line, which the callers below check first.
    const auto value = [&line](const char* label) {
      return std::atoi(line.c_str() + line.find(label) + std::strlen(label));
    };
    if (line.find("  Width: ") != std::string::npos) info.width = value("Width: ");
    if (line.find("  Height: ") != std::string::npos) info.height = value("Height: ");
    if (line.find("Map State: IsViewable") != std::string::npos) info.viewable = true;
  }
  return info;
}

// One xdotool run for the whole hold: starting a second one for the release can take half a second on a loaded
// machine, and a key held that long repeats.
void holdKeys(unsigned long window, const std::vector<std::string>& keys, std::chrono::milliseconds time) {
  std::vector<std::string> command = {"xdotool", "windowfocus", "--sync", std::to_string(window)};
  for (const std::string& key : keys) command.insert(command.end(), {"keydown", key});
  // xdotool's sleep takes seconds, so 100 ms becomes 0.100000.
  command.insert(command.end(), {"sleep", std::to_string(time.count() / 1000.0)});
  for (const std::string& key : keys) command.insert(command.end(), {"keyup", key});
  runCommand(command);
}

void pressKey(unsigned long window, const std::string& key) { holdKeys(window, {key}, std::chrono::milliseconds(100)); }

void pressKeys(unsigned long window, const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    pressKey(window, key);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
  }
}

void movePointer(unsigned long window, int x, int y) {
  runCommand({"xdotool", "mousemove", "--window", std::to_string(window), std::to_string(x), std::to_string(y)});
}

void clickAt(unsigned long window, int x, int y) {
  movePointer(window, x, y);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  runCommand({"xdotool", "click", "1"});
}

void pressButton() { runCommand({"xdotool", "mousedown", "1", "sleep", "0.1", "mouseup", "1"}); }

Picture screenshotPicture(const std::string& bmp) {
  constexpr size_t kHeaderSize = 54;
  if (bmp.size() < kHeaderSize || bmp.compare(0, 2, "BM") != 0) return {};
  const auto little32 = [&bmp](size_t at) {
    uint32_t value = 0;
    std::memcpy(&value, bmp.data() + at, 4);
    return value;
  };
  const int width = static_cast<int>(little32(18));
  const int height = static_cast<int>(little32(22));
  // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 and takes 16.
  const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  // A file still being written is too short and gives an empty picture, which takeScreenshot takes
  // as a sign to keep waiting.
  if (width <= 0 || height <= 0 || bmp[28] != 24 || bmp.size() < kHeaderSize + rowBytes * height) return {};
  Picture picture(width, height, 3);
  for (int y = 0; y < height; ++y) {
    // Rows are stored bottom up and pixels as blue, green, red, so both orders are reversed here.
    const char* row = bmp.data() + kHeaderSize + static_cast<size_t>(height - 1 - y) * rowBytes;
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < 3; ++c) picture.at(x, y)[c] = static_cast<uint8_t>(row[x * 3 + 2 - c]);
    }
  }
  return picture;
}

void savePicture(const Picture& picture, const std::string& path) {
  const std::vector<uint8_t> png = encodePng(picture);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
}

Picture takeScreenshot(const GameDirectory& directory, unsigned long window, std::chrono::seconds limit) {
  int next = 1;
  while (directory.exists("ScreenShot" + std::to_string(next) + ".bmp")) ++next;
  // Fixed before F8 is pressed, so an older screenshot cannot be taken for the new one.
  const std::string name = "ScreenShot" + std::to_string(next) + ".bmp";
  constexpr std::chrono::seconds kPressAgainAfter(10);
  Picture picture;
  const auto written = [&] {
    picture = screenshotPicture(directory.read(name));
    return picture.width > 0;
  };
  const auto end = std::chrono::steady_clock::now() + limit;
  do {
    pressKey(window, "F8");
    const auto left = std::chrono::duration_cast<std::chrono::seconds>(end - std::chrono::steady_clock::now());
    // With a limit of 25 seconds F8 is pressed at about 0, 10 and 20 seconds, and the last wait is
    // cut to the time left, but not below one second.
    if (eventually(written, std::clamp(left, std::chrono::seconds(1), kPressAgainAfter))) break;
  } while (std::chrono::steady_clock::now() < end);
  // A key that does nothing anywhere ends a repeat of F8 should its release have been lost.
  pressKey(window, "shift");
  return picture;
}

}  // namespace karvossa::e2e
