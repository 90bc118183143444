#include "platform/single_instance.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/window_services.h"
#include "platform/x_error_trap.h"

namespace karvossa {

const char kInstanceGuid[] = "{3D67437C-04C6-4EF8-8D90-9AE1EB6B027E}";

namespace {

// A directory we own, that is not a link, and that nobody else may enter.
bool isPrivateDirectory(const struct stat& info) {
  return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

void sendInstanceMessage(Display* display, Window window, Atom message) {
  // The window id may be stale (a copy that closed its window): the answer is then BadWindow, which only means
  // there is nobody to tell.
  XErrorTrap trap(display);
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = message;
  event.xclient.format = 32;
  XSendEvent(display, window, False, NoEventMask, &event);
}

unsigned long readPublishedWindow(int fd) {
  char text[32] = {};
  const ssize_t length = pread(fd, text, sizeof text - 1, 0);
  if (length <= 0) return 0;
  char* end = nullptr;
  errno = 0;
  const unsigned long window = std::strtoul(text, &end, 0);
  if (errno != 0 || end == text || (*end != '\n' && *end != '\0')) return 0;
  return window;
}

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};

}  // namespace

std::string makeInstanceName(std::uint32_t logonHigh, std::uint32_t logonLow) {
  char halves[17];
  std::snprintf(halves, sizeof halves, "%08x%08x", logonHigh, logonLow);
  return std::string(kInstanceGuid) + "-" + halves;
}

LogonId logonIdFor(std::uint32_t uid, const char* display) {
  LogonId id;
  id.high = uid;
  if (display == nullptr || display[0] == '\0') return id;
  // The screen after the display number names the same server: leave it out. "unix:N" is the local ":N".
  std::string name = display;
  const size_t colon = name.rfind(':');
  if (colon != std::string::npos) {
    const size_t dot = name.find('.', colon);
    if (dot != std::string::npos) name.erase(dot);
    if (name.compare(0, colon, "unix") == 0 && colon == 4) name.erase(0, 4);
  }
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (const unsigned char c : name) {
    hash ^= c;
    hash *= 16777619u;
  }
  id.low = hash;
  return id;
}

LogonId currentLogonId() { return logonIdFor(static_cast<std::uint32_t>(getuid()), std::getenv("DISPLAY")); }

std::string privateRuntimeDirectory(const char* xdgRuntimeDir, const std::string& tmpRoot) {
  struct stat info;
  if (xdgRuntimeDir != nullptr && xdgRuntimeDir[0] == '/' && lstat(xdgRuntimeDir, &info) == 0 &&
      isPrivateDirectory(info)) {
    return xdgRuntimeDir;
  }
  const std::string path = tmpRoot + "/karvossa-" + std::to_string(geteuid());
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return "";
  // Whether we made it or found it, it must be ours and closed to others; lstat never follows a planted link.
  if (lstat(path.c_str(), &info) != 0 || !isPrivateDirectory(info)) return "";
  return path;
}

SingleInstance::SingleInstance(std::string lockDirectory, std::string name) : name_(std::move(name)) {
  if (!lockDirectory.empty()) lockPath_ = lockDirectory + "/" + name_ + ".lock";
}

SingleInstance::~SingleInstance() {
  if (lockFd_ >= 0) close(lockFd_);
}

// The server forgets its atoms when its last client leaves: when this is the only client, the atom interned
// here lives only until the connection closes.
void SingleInstance::internInstanceMessage(Display* display) {
  instanceMessage_ = display != nullptr ? XInternAtom(display, name_.c_str(), False) : 0;
}

bool SingleInstance::isAnotherInstanceRunning() {
  std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
  internInstanceMessage(display.get());
  if (lockPath_.empty() || lockFd_ >= 0) return false;

  const int fd = open(lockPath_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
    close(fd);
    return false;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
    lockFd_ = fd;
    publishWindow(0);  // whatever a crashed copy left there is stale now
    return false;
  }
  const bool taken = errno == EWOULDBLOCK;
  if (taken && display && instanceMessage_ != 0) {
    const unsigned long window = readPublishedWindow(fd);
    if (window != 0) sendInstanceMessage(display.get(), window, instanceMessage_);
  }
  close(fd);
  return taken;
}

bool SingleInstance::publishWindow(unsigned long window) {
  if (lockFd_ < 0) return false;
  if (window != 0) {
    // With the window open the game's own connection keeps the server, and so the atom, alive.
    std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (display) internInstanceMessage(display.get());
  }
  char text[32];
  const int length = std::snprintf(text, sizeof text, "0x%lx\n", window);
  return ftruncate(lockFd_, 0) == 0 && pwrite(lockFd_, text, static_cast<size_t>(length), 0) == length;
}

bool SingleInstance::isInstanceMessage(const SDL_Event& event) const {
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr || instanceMessage_ == 0) return false;
  const SDL_SysWMmsg& message = *event.syswm.msg;
  if (message.subsystem != SDL_SYSWM_X11) return false;
  const XEvent& xevent = message.event.xevent;
  return xevent.type == ClientMessage && xevent.xclient.message_type == instanceMessage_;
}

SingleInstance& gameInstance() {
  static SingleInstance instance = [] {
    const LogonId logon = currentLogonId();
    return SingleInstance(privateRuntimeDirectory(std::getenv("XDG_RUNTIME_DIR")),
                          makeInstanceName(logon.high, logon.low));
  }();
  return instance;
}

void publishGameWindow() { gameInstance().publishWindow(gameWindowId()); }

bool isInstanceMessage(const SDL_Event& event) { return gameInstance().isInstanceMessage(event); }

}  // namespace karvossa
