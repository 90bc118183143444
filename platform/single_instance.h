// One copy of the game per user and X display, and one per game folder whoever starts it.
// The first copy holds an flock on "<name>.lock" in a private per-user directory for its whole life (the kernel
// drops it when the process ends, after a crash too) and records its X window id in that file. A later copy finds
// the lock taken, reads the id and sends that window a ClientMessage of the atom interned under the instance name;
// the running copy receives it as an SDL_SYSWMEVENT (isInstanceMessage) and brings its window to the front.
// The game folder's own lock, "karvossa.lock", is held the same way and records the window and the instance name:
// a copy started from su, sudo, ssh or another display, which the private directory does not see, would write
// the same files. It is refused there too: brought to the front when it has the same name, told why otherwise.
// That file is readable by everyone, so that the copy of any user can lock it, and only a regular file is used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

union SDL_Event;
struct _XDisplay;

namespace karvossa {

// The product's fixed GUID in its 38-character registry form; every copy must build the same name from it.
extern const char kInstanceGuid[];
// The game folder's lock file, in the working directory.
extern const char kFolderLockName[];
// What a copy refused by the folder's lock is told (in a message box, and on stderr).
extern const char kRunningInThisFolderText[];

// What a running copy leaves in a lock file: its window id ("0x…") on the first line and, in the folder's lock,
// its instance name on the second. Another copy reads it back, and the folder is anyone's to write in.
struct PublishedRecord {
  unsigned long window = 0;
  std::string name;
};
// A record is read from at most this many leading bytes of its file.
inline constexpr std::size_t kLongestPublishedRecord = 127;
// The record of a lock file's leading bytes: the window 0 and no name when the first line is no number, no name
// when the second line is missing or unended.
PublishedRecord parsePublishedRecord(std::string_view text);
// The text that parsePublishedRecord reads back (the second line only for a name that is not empty).
std::string formatPublishedRecord(unsigned long window, std::string_view name);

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
  // No folder lock when its path is empty.
  SingleInstance(std::string lockDirectory, std::string name, std::string folderLockPath = {});
  ~SingleInstance();  // drops the locks
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True when another copy holds either lock; that copy has then been sent the message (a stale window id is
  // ignored), or, when it holds only the folder's lock under another name or with no window of its name to raise,
  // this copy has shown why it does not start. True as well, with the reason shown, when the folder's lock file is
  // there but may not be opened at all (another user's copy may hold it). False when this copy now holds the locks, and
  // also when a lock file cannot be had (a read-only folder, or something other than a regular file of that name, which
  // stderr names): the game then runs unguarded by it rather than not at all. Interns the message atom on the way. Ask
  // once.
  bool isAnotherInstanceRunning();

  // Records the running copy's top-level window for later copies (0: none) in each lock it holds. Call after
  // every window (re)open. Interns the message atom again: an X server that had no other client at the check has
  // forgotten it since. False when this copy holds no lock or a file cannot be written (a later copy then raises
  // nothing).
  bool publishWindow(unsigned long window);

  // The interned atom of the instance message; 0 when no display could be opened.
  unsigned long instanceMessage() const { return instanceMessage_; }

  // True for an SDL_SYSWMEVENT carrying the instance message.
  bool isInstanceMessage(const SDL_Event& event) const;

  const std::string& lockPath() const { return lockPath_; }

 private:
  void internInstanceMessage(_XDisplay* display);
  bool isRunningUnderThisUserAndDisplay(_XDisplay* display);
  // Nothing when this copy may run as far as the folder is concerned (it may then hold the folder's lock); else
  // what it is to be told, empty when the running copy was brought to the front instead.
  std::optional<std::string> whyNotInThisFolder(_XDisplay* display);
  // False when no window was there to be told.
  bool bringToFront(_XDisplay* display, unsigned long window) const;

  std::string lockPath_;
  std::string name_;
  std::string folderLockPath_;
  int lockFd_ = -1;
  int folderLockFd_ = -1;
  unsigned long instanceMessage_ = 0;
};

// The game's guard: the name from currentLogonId(), the lock in privateRuntimeDirectory($XDG_RUNTIME_DIR), the
// folder's lock kFolderLockName in the working directory.
SingleInstance& gameInstance();

// Publishes gameWindowId() through gameInstance().
void publishGameWindow();

// gameInstance().isInstanceMessage(event).
bool isInstanceMessage(const SDL_Event& event);

}  // namespace karvossa
