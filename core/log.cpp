#include "core/log.h"

#include <ctime>
#include <iomanip>

#include "base/global_order.h"

namespace karvossa {

[[gnu::init_priority(global_order::kLog)]] std::deque<ScreenMessage> screenMessages;
[[gnu::init_priority(global_order::kLog)]] Log log;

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

Log::Log() : std::ostream(&buffer_), screen_(&screenBuffer_) {
  runLog_.setstate(std::ios::failbit);
  std::ios::sync_with_stdio(false);
  buffer_.addTarget(&runLog_, 23, 20);
  buffer_.addTarget(&screen_, 28, 28);
}

Log::~Log() {
  buffer_.pubsync();
  buffer_.removeTarget(&runLog_);
  buffer_.removeTarget(&screen_);
  screen_.flush();
  runLog_.close();
}

void Log::openRunLog() {
  buffer_.writeOut();
  runLog_.close();
  runLog_.clear();
  runLog_.open("run.log", std::ios::out | std::ios::trunc);
  if (!runLog_.is_open()) runLog_.setstate(std::ios::failbit);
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
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return writeTimestamp(out, local);
}

std::ostream& writeTimestamp(std::ostream& out, const std::tm& local) {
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
      message.expiry = t + 5;
      message.isNew = false;
    }
  while (!screenMessages.empty() && screenMessages.front().expiry < t) screenMessages.pop_front();
}

}  // namespace karvossa
