/*
 * Text written to the global log collects in LogStreamBuf, which passes it on at a flush, a full
 * area or a change of level to the targets whose mask holds the current level. One target is
 * run.log, through RunLogBuf and its own descriptor; the other is the screen, through
 * ScreenLogBuf, which queues messages for expireScreenMessages to time out. error, warning, status
 * and info set the level and return the stream, and that level stays until it is set again. Until
 * openRunLog is called, the file's stream carries failbit and drops its share.
 */
#include "core/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iomanip>
#include <sstream>

#include "base/global_order.h"
#include "base/regular_file.h"

namespace karvossa {

// Equal priority leaves the order of definition to decide: the queue is built before the log and
// destroyed after it, as the log's destructor can still post messages.
[[gnu::init_priority(global_order::kLog)]] std::deque<ScreenMessage> screenMessages;
[[gnu::init_priority(global_order::kLog)]] Log log;

// The last byte stays out of the area so that writeOut has room for its terminator when the 255
// others are full.
LogStreamBuf::LogStreamBuf() { setp(area_, area_ + sizeof(area_) - 1); }

LogStreamBuf::~LogStreamBuf() = default;

void LogStreamBuf::writeOut() {
  if (level_ <= kThreshold && pptr() != pbase()) {
    *pptr() = '\0';
    const std::streamsize n = pptr() - pbase();
    for (const LogTarget& target : targets_)
      if (target.mask & level_) target.stream->write(pbase(), n);
  }
  setp(area_, area_ + sizeof(area_) - 1);
}

LogStreamBuf::int_type LogStreamBuf::overflow(int_type c) {
  writeOut();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
  }
  return traits_type::not_eof(c);
}

int LogStreamBuf::sync() {
  writeOut();
  for (const LogTarget& target : targets_) {
    // A target that has already failed is passed over, and one that fails here is marked bad
    // alone; the log's own stream keeps going.
    if (!(target.syncMask & level_) || !target.stream->good()) continue;
    if (target.stream->rdbuf() && target.stream->rdbuf()->pubsync() == -1) target.stream->setstate(std::ios::badbit);
  }
  return 0;
}

void LogStreamBuf::addTarget(std::ostream* stream, int mask, int syncMask) {
  writeOut();
  targets_.push_back({stream, mask, mask & syncMask});
}

void LogStreamBuf::removeTarget(std::ostream* stream) {
  writeOut();
  for (auto it = targets_.begin(); it != targets_.end(); ++it)
    if (it->stream == stream) {
      targets_.erase(it);
      return;
    }
}

// Pending text leaves at the level it was written at: an information line never reaches the screen with the
// error that follows it.
void LogStreamBuf::setLevel(int level) {
  if (level != level_) writeOut();
  level_ = level;
}

ScreenLogBuf::ScreenLogBuf() { setp(area_, area_ + sizeof(area_) - 1); }

ScreenLogBuf::~ScreenLogBuf() { sync(); }

ScreenLogBuf::int_type ScreenLogBuf::overflow(int_type c) {
  sync();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
  }
  return traits_type::not_eof(c);
}

int ScreenLogBuf::sync() {
  postScreenMessage(std::string(pbase(), pptr()));
  setp(area_, area_ + sizeof(area_) - 1);
  return 0;
}

RunLogBuf::RunLogBuf() { setp(area_, area_ + sizeof(area_)); }

RunLogBuf::~RunLogBuf() { close(); }

bool RunLogBuf::open(const char* path) {
  close();
  fd_ = openRegularFile(path, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd_ < 0) {
    const int cause = errno;
    std::fprintf(stderr, "Karvossa: the log cannot be written to \"%s\": %s. It goes to stderr instead.\n", path,
                 cause == ENXIO ? "it is not a regular file" : std::strerror(cause));
    // A duplicate lets close() close fd_ without closing stderr itself.
    fd_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  }
  lostLines_ = 0;
  fileEndsLine_ = true;
  return fd_ >= 0;
}

void RunLogBuf::close() {
  if (fd_ < 0) return;
  writeOut();
  ::close(fd_);
  fd_ = -1;
}

RunLogBuf::int_type RunLogBuf::overflow(int_type c) {
  writeOut();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int RunLogBuf::sync() {
  writeOut();
  return 0;
}

void RunLogBuf::writeOut() {
  // A failure is often logged with strerror(errno) read after the first part of its line is written out: the
  // log's own writes must leave errno to the call that failed.
  const int savedErrno = errno;
  writePending();
  errno = savedErrno;
}

void RunLogBuf::writePending() {
  const std::string_view pending(pbase(), static_cast<size_t>(pptr() - pbase()));
  std::string text;
  if (lostLines_ > 0) {
    std::ostringstream note;
    // The last write stopped inside a line, so the note needs a line break first to stand alone.
    if (!fileEndsLine_) note << '\n';
    writeTimestamp(note) << "WARNING: " << lostLines_ << " log lines lost\n";
    text = note.str();
  }
  const size_t noteSize = text.size();
  text.append(pending);
  setp(area_, area_ + sizeof(area_));
  if (fd_ < 0 || text.empty()) return;
  const size_t written = writeToFile(text);
  if (written > 0) fileEndsLine_ = text[written - 1] == '\n';
  if (written >= noteSize) lostLines_ = 0;
  // Every line of which a part stayed behind is lost, a line cut short included.
  const std::string_view lost = std::string_view(text).substr(std::max(written, noteSize));
  // Only text behind the note counts, even if the note was cut short: with "a", "b" and an unended
  // "c" all unwritten, 2 is added here and 1 below.
  lostLines_ += std::count(lost.begin(), lost.end(), '\n');
  if (!lost.empty() && lost.back() != '\n') ++lostLines_;
}

size_t RunLogBuf::writeToFile(std::string_view text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
    if (n > 0) {
      // A short write goes on from where it stopped; an interrupted one is repeated.
      done += static_cast<size_t>(n);
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  return done;
}

Log::Log() : std::ostream(&buffer_), runLog_(&runLogBuffer_), screen_(&screenBuffer_) {
  runLog_.setstate(std::ios::failbit);
  std::ios::sync_with_stdio(false);
  // 23 is 16+4+2+1 and 20 is 16+4: both levels are written to the file's buffer, but only 16
  // flushes it, so a level 1 line waits there for an error, a full buffer or the close.
  buffer_.addTarget(&runLog_, 23, 20);
  // 28 is 16+8+4, which leaves level 1 off the screen.
  buffer_.addTarget(&screen_, 28, 28);
}

Log::~Log() {
  buffer_.pubsync();
  buffer_.removeTarget(&runLog_);
  buffer_.removeTarget(&screen_);
  screen_.flush();
  runLogBuffer_.close();
}

void Log::openRunLog() {
  // On the first call this text still meets the failbit, so what was logged earlier stays out of
  // the file.
  buffer_.writeOut();
  runLog_.clear();
  if (!runLogBuffer_.open("run.log")) runLog_.setstate(std::ios::failbit);
}

std::ostream& Log::error() {
  setLevel(LogError);
  return writeTimestamp(*this) << "ERROR: ";
}

std::ostream& Log::warning() {
  setLevel(LogError);
  return writeTimestamp(*this) << "WARNING: ";
}

std::ostream& Log::status() {
  setLevel(LogInfo);
  return writeTimestamp(*this);
}

std::ostream& Log::info() {
  setLevel(LogInfo);
  return *this;
}

std::ostream& writeTimestamp(std::ostream& out) {
  const int savedErrno = errno;  // the time zone may be read here; the line may end in strerror(errno)
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  errno = savedErrno;
  return writeTimestamp(out, local);
}

std::ostream& writeTimestamp(std::ostream& out, const std::tm& local) {
  // The fill stays set on a stream, so the blank is chosen anew each time: 7:05:09 gives "[
  // 7:05:09] ".
  out << "[" << std::setfill(' ') << std::setw(2) << local.tm_hour << ":" << std::setfill('0') << std::setw(2)
      << local.tm_min << ":" << std::setw(2) << local.tm_sec << "] ";
  return out;
}

void postScreenMessage(const std::string& text) {
  if (text.empty()) return;
  screenMessages.push_back({text, 0, true});
  while (screenMessages.size() > kMaxScreenMessages) screenMessages.pop_front();
}

void expireScreenMessages(float t) {
  for (ScreenMessage& message : screenMessages)
    if (message.isNew) {
      // A message first seen at t = 12 stays until a call with t above 17. Stamping runs before
      // the dropping below, so the initial expiry of 0 does not count as expired.
      message.expiry = t + 5;
      message.isNew = false;
    }
  while (!screenMessages.empty() && screenMessages.front().expiry < t) screenMessages.pop_front();
}

}  // namespace karvossa
