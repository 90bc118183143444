// The run log: one output stream fanned out by level. Level 1 (status, information) goes to run.log; level 16
// (errors, warnings) goes to run.log and to the on-screen message list, and flushes both. Main thread only.
#pragma once

#include <ctime>
#include <deque>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace karvossa {

enum LogLevel : int { LogInfo = 1, LogError = 16 };

struct LogTarget {
  std::ostream* stream;  // not owned
  int mask;              // levels written to the stream
  int syncMask;          // levels at which the stream is flushed (a subset of mask)
};

// Collects up to 255 characters, then writes them to every target whose mask holds the current level.
class LogStreamBuf : public std::streambuf {
 public:
  LogStreamBuf();
  ~LogStreamBuf() override;

  void addTarget(std::ostream* stream, int mask, int syncMask);
  void removeTarget(std::ostream* stream);
  void setLevel(int level);
  int level() const { return level_; }
  void writeOut();

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  static constexpr int kThreshold = 16;
  char area_[256];
  int level_ = LogError;
  std::vector<LogTarget> targets_;
};

// Each sync (end of line) or full 511-character area becomes one screen message.
class ScreenLogBuf : public std::streambuf {
 public:
  ScreenLogBuf();
  ~ScreenLogBuf() override;

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  char area_[512];
};

// run.log's own buffer: what it holds goes to the file when the log flushes or the buffer fills. A write the file
// refuses (a full disk) drops what it held, and only that: the next write that gets through first says, in a line
// of its own, how many lines were lost. It never fails its stream, so the log never goes silent for the rest of
// the run.
class RunLogBuf : public std::streambuf {
 public:
  RunLogBuf();
  ~RunLogBuf() override;  // writes out and closes
  RunLogBuf(const RunLogBuf&) = delete;
  RunLogBuf& operator=(const RunLogBuf&) = delete;

  // Creates or truncates the regular file, without waiting on whatever else stands there. When it cannot be had,
  // says why on stderr and writes there instead; false when stderr is closed too.
  bool open(const char* path);
  void close();

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  void writeOut();  // leaves errno as it was
  void writePending();
  // Writes as much as the file takes; the count of bytes written.
  size_t writeToFile(std::string_view text);

  char area_[4096];
  int fd_ = -1;
  long lostLines_ = 0;
  bool fileEndsLine_ = true;  // the last byte that reached the file ended a line
};

class Log : public std::ostream {
 public:
  Log();
  ~Log() override;

  // Opens (truncates) run.log in the working directory, or stderr when it cannot be had; before this, nothing
  // reaches the file.
  // Called by start-up once the single-instance check has passed.
  void openRunLog();
  void setLevel(int level) { buffer_.setLevel(level); }
  std::ostream& error();    // time stamp, "ERROR: "
  std::ostream& warning();  // time stamp, "WARNING: "
  std::ostream& status();   // level 1 with a time stamp
  std::ostream& info();     // level 1 without a time stamp
  LogStreamBuf& buffer() { return buffer_; }

 private:
  LogStreamBuf buffer_;
  RunLogBuf runLogBuffer_;
  std::ostream runLog_;
  ScreenLogBuf screenBuffer_;
  std::ostream screen_;
};

extern Log log;

// "[hh:mm:ss] " in local time: the hour padded with a blank, minutes and seconds with zeros.
std::ostream& writeTimestamp(std::ostream& out);
std::ostream& writeTimestamp(std::ostream& out, const std::tm& localTime);

struct ScreenMessage {
  std::string text;
  float expiry = 0;
  bool isNew = true;
};

inline constexpr size_t kMaxScreenMessages = 10;
extern std::deque<ScreenMessage> screenMessages;

void postScreenMessage(const std::string& text);
// Starts the five seconds of messages shown for the first time and drops expired ones (the renderer draws
// the rest each frame, see render/screen_messages.h).
void expireScreenMessages(float t);

}  // namespace karvossa
