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
#include <optional>

#include "base/regular_file.h"
#include "platform/message_box.h"
#include "platform/window_services.h"
#include "platform/x_error_trap.h"

namespace karvossa {

const char kInstanceGuid[] = "{3D67437C-04C6-4EF8-8D90-9AE1EB6B027E}";
const char kFolderLockName[] = "karvossa.lock";
const char kRunningInThisFolderText[] =
    "Karvossa is already running from this folder, for another user or on another display.\n"
    "Only one copy at a time may use its files: end that one first.";

PublishedRecord parsePublishedRecord(std::string_view stored) {
  const std::string text(stored.substr(0, kLongestPublishedRecord));
  char* end = nullptr;
  errno = 0;
  PublishedRecord record;
  record.window = std::strtoul(text.c_str(), &end, 0);
  if (errno != 0 || end == text.c_str() || (*end != '\n' && *end != '\0')) return {};
  if (*end == '\n') {
    const char* name = end + 1;
    if (const char* nameEnd = std::strchr(name, '\n')) record.name.assign(name, nameEnd);
  }
  return record;
}

std::string formatPublishedRecord(unsigned long window, std::string_view name) {
  char first[32];
  std::snprintf(first, sizeof first, "0x%lx\n", window);
  std::string text = first;
  if (!name.empty()) text.append(name).append("\n");
  return text;
}

namespace {

constexpr mode_t kFolderLockMode = 0644;

// A directory we own, that is not a link, and that nobody else may enter.
bool isPrivateDirectory(const struct stat& info) {
  return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

// False when there is no such window to tell.
bool sendInstanceMessage(Display* display, Window window, Atom message) {
  // The window id may be stale (a copy that closed its window): the answer is then BadWindow, which only means
  // there is nobody to tell.
  XErrorTrap trap(display);
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) return false;
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = message;
  event.xclient.format = 32;
  XSendEvent(display, window, False, NoEventMask, &event);
  return true;
}

PublishedRecord readPublishedRecord(int fd) {
  char text[kLongestPublishedRecord] = {};
  const ssize_t length = pread(fd, text, sizeof text, 0);
  return length > 0 ? parsePublishedRecord(std::string_view(text, static_cast<std::size_t>(length)))
                    : PublishedRecord{};
}

// Written whole before the old record's tail is cut, so a later copy never reads an empty file.
bool writeRecord(int fd, const std::string& text) {
  return pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()) &&
         ftruncate(fd, static_cast<off_t>(text.size())) == 0;
}

// What became of opening the folder's lock file.
struct FolderLockFile {
  int fd = -1;  // open, when no refusal is due
  // Why a copy must not start although nobody may be seen holding the lock: a lock file that cannot be opened at
  // all (another user's, made private by an older build) would hide a copy that holds it.
  std::string refusal;
};

// The folder's lock file, opened without following a link and without waiting. It may belong to another user (a
// copy started with su or sudo shares the folder): what makes it harmless is that it is a plain file with no other
// name. Made readable by everyone, whatever the umask, for a copy of another user that may not write it opens it
// read-only, which still locks. No descriptor, and a line on stderr, when something else stands there: the copy
// then runs unguarded by the folder, as it does in a folder where no file can be made.
FolderLockFile openFolderLock(const std::string& path) {
  FolderLockFile lock;
  int fd = openRegularFile(path, O_RDWR | O_CREAT | O_NOFOLLOW, kFolderLockMode);
  if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = openRegularFile(path, O_RDONLY | O_NOFOLLOW);
  struct stat info {};
  std::string what = "is not a regular file of its own";
  if (fd < 0) {
    const int cause = errno;
    if (cause == ENOENT) return lock;  // nothing there, and nothing may be made
    if (cause == EACCES && lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
      lock.refusal = "Karvossa cannot open the lock file \"" + path + "\" in this folder: " + std::strerror(cause) +
                     ".\nAnother user's copy may be running from this folder. End it first, or have the file's "
                     "owner remove the file.";
      return lock;
    }
    // A pipe or device (ENXIO), a folder, a link, or something else that may not be opened.
    if (cause != ENXIO && cause != EISDIR && cause != ELOOP && cause != EACCES) {
      what = std::string("cannot be opened (") + std::strerror(cause) + ")";
    }
  } else if (fstat(fd, &info) == 0 && info.st_nlink == 1) {
    constexpr mode_t kReadable = S_IRUSR | S_IRGRP | S_IROTH;
    if (info.st_uid == geteuid() && (info.st_mode & kReadable) != kReadable)
      fchmod(fd, (info.st_mode & 07777) | kReadable);
    lock.fd = fd;
    return lock;
  } else {
    close(fd);
  }
  std::fprintf(stderr, "Karvossa: \"%s\" %s: nothing stops a second copy in this folder.\n", path.c_str(),
               what.c_str());
  return lock;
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

SingleInstance::SingleInstance(std::string lockDirectory, std::string name, std::string folderLockPath)
    : name_(std::move(name)), folderLockPath_(std::move(folderLockPath)) {
  if (!lockDirectory.empty()) lockPath_ = lockDirectory + "/" + name_ + ".lock";
}

SingleInstance::~SingleInstance() {
  if (lockFd_ >= 0) close(lockFd_);
  if (folderLockFd_ >= 0) close(folderLockFd_);
}

// The server forgets its atoms when its last client leaves: when this is the only client, the atom interned
// here lives only until the connection closes.
void SingleInstance::internInstanceMessage(Display* display) {
  instanceMessage_ = display != nullptr ? XInternAtom(display, name_.c_str(), False) : 0;
}

bool SingleInstance::isAnotherInstanceRunning() {
  std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
  internInstanceMessage(display.get());
  if (lockFd_ >= 0 || folderLockFd_ >= 0) return false;
  if (isRunningUnderThisUserAndDisplay(display.get())) return true;
  const std::optional<std::string> refusal = whyNotInThisFolder(display.get());
  if (!refusal) return false;
  // Refused: the other lock, taken on the way, is not this copy's to keep, and not while the player reads why
  // (another start of the same user and display must find it free meanwhile).
  if (lockFd_ >= 0) close(lockFd_);
  lockFd_ = -1;
  if (!refusal->empty()) showMessageBox(*refusal, "Karvossa", 0);
  return true;
}

bool SingleInstance::isRunningUnderThisUserAndDisplay(Display* display) {
  if (lockPath_.empty()) return false;
  const int fd = openRegularFile(lockPath_, O_RDWR | O_CREAT | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  struct stat info;
  if (fstat(fd, &info) != 0 || info.st_uid != geteuid()) {
    close(fd);
    return false;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
    lockFd_ = fd;
    publishWindow(0);  // whatever a crashed copy left there is stale now
    return false;
  }
  const bool taken = errno == EWOULDBLOCK;
  if (taken) bringToFront(display, readPublishedRecord(fd).window);
  close(fd);
  return taken;
}

std::optional<std::string> SingleInstance::whyNotInThisFolder(Display* display) {
  if (folderLockPath_.empty()) return std::nullopt;
  const FolderLockFile lock = openFolderLock(folderLockPath_);
  if (!lock.refusal.empty()) return lock.refusal;
  if (lock.fd < 0) return std::nullopt;
  if (flock(lock.fd, LOCK_EX | LOCK_NB) == 0) {
    folderLockFd_ = lock.fd;
    publishWindow(0);
    return std::nullopt;
  }
  std::optional<std::string> refusal;
  if (errno == EWOULDBLOCK) {
    const PublishedRecord holder = readPublishedRecord(lock.fd);
    // The same user on the same display sees the running copy come to the front, as the other guard shows it;
    // anyone else is told why nothing starts, and so is this copy when no window of that name is there: a copy
    // that may only read the file leaves the last writer's record in it.
    if (holder.name == name_ && bringToFront(display, holder.window)) {
      refusal.emplace();
    } else {
      refusal = kRunningInThisFolderText;
    }
  }
  close(lock.fd);
  return refusal;
}

bool SingleInstance::bringToFront(Display* display, unsigned long window) const {
  return display != nullptr && instanceMessage_ != 0 && window != 0 &&
         sendInstanceMessage(display, window, instanceMessage_);
}

bool SingleInstance::publishWindow(unsigned long window) {
  if (lockFd_ < 0 && folderLockFd_ < 0) return false;
  if (window != 0) {
    // With the window open the game's own connection keeps the server, and so the atom, alive.
    std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (display) internInstanceMessage(display.get());
  }
  bool written = true;
  if (lockFd_ >= 0) written = writeRecord(lockFd_, formatPublishedRecord(window, ""));
  if (folderLockFd_ >= 0) written = writeRecord(folderLockFd_, formatPublishedRecord(window, name_)) && written;
  return written;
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
                          makeInstanceName(logon.high, logon.low), kFolderLockName);
  }();
  return instance;
}

void publishGameWindow() { gameInstance().publishWindow(gameWindowId()); }

bool isInstanceMessage(const SDL_Event& event) { return gameInstance().isInstanceMessage(event); }

}  // namespace karvossa
