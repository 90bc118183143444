// One copy of the game per user and X display.
// The first copy holds an flock on "<name>.lock" in a private per-user directory for its whole life (the kernel
// drops it when the process ends, after a crash too) and records its X window id in that file. A later copy finds
// the lock taken, reads the id and sends that window a ClientMessage of the atom interned under the instance name;
// the running copy receives it as an SDL_SYSWMEVENT (isInstanceMessage) and brings its window to the front.
#pragma once

#include <cstdint>
#include <string>

union SDL_Event;
struct _XDisplay;

namespace karvossa {

// The product's fixed GUID in its 38-character registry form; every copy must build the same name from it.
extern const char kInstanceGuid[];

// "<GUID>-%08x%08x" with the two halves of the logon id, high half first.
std::string makeInstanceName(std::uint32_t logonHigh, std::uint32_t logonLow);

// The logon id on Linux: the uid as the high half and a hash of the X display (host and display number; the
// screen does not count) as the low half, 0 without a display. Two users, or two displays, each run their copy.
struct LogonId {
  std::uint32_t high = 0;
  std::uint32_t low = 0;
};
LogonId logonIdFor(std::uint32_t uid, const char* display);
LogonId currentLogonId();

// The private directory for the lock file: xdgRuntimeDir when it is an absolute path to a directory of ours that
// nobody else may enter, else "<tmpRoot>/karvossa-<uid>", created 0700 when missing. A planted symbolic link, a
// directory of another owner or one open to others is refused. Empty when no safe directory can be had.
std::string privateRuntimeDirectory(const char* xdgRuntimeDir, const std::string& tmpRoot = "/tmp");

class SingleInstance {
 public:
  SingleInstance(std::string lockDirectory, std::string name);
  ~SingleInstance();  // drops the lock
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True when another copy holds the lock; that copy has then been sent the message (a stale window id is
  // ignored). False when this copy now holds the lock, and also when no lock file can be made: the game then runs
  // unguarded rather than not at all. Interns the message atom on the way. Ask once.
  bool isAnotherInstanceRunning();

  // Records the running copy's top-level window for later copies (0: none). Call after every window (re)open.
  // Interns the message atom again: an X server that had no other client at the check has forgotten it since.
  // False when this copy holds no lock or the file cannot be written (a later copy then raises nothing).
  bool publishWindow(unsigned long window);

  // The interned atom of the instance message; 0 when no display could be opened.
  unsigned long instanceMessage() const { return instanceMessage_; }

  // True for an SDL_SYSWMEVENT carrying the instance message.
  bool isInstanceMessage(const SDL_Event& event) const;

  const std::string& lockPath() const { return lockPath_; }

 private:
  void internInstanceMessage(_XDisplay* display);

  std::string lockPath_;
  std::string name_;
  int lockFd_ = -1;
  unsigned long instanceMessage_ = 0;
};

// The game's guard: the name from currentLogonId(), the lock in privateRuntimeDirectory($XDG_RUNTIME_DIR).
SingleInstance& gameInstance();

// Publishes gameWindowId() through gameInstance().
void publishGameWindow();

// gameInstance().isInstanceMessage(event).
bool isInstanceMessage(const SDL_Event& event);

}  // namespace karvossa
