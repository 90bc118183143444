#include <AL/al.h>
#include <AL/alc.h>

#include "audio/audio_system.h"
#include "core/log.h"

namespace karvossa {

namespace {

constexpr int kMaxReportedErrors = 16;
int reportedErrors = 0;

}  // namespace

std::string alErrorText(ALenum code) {
  const ALchar* text = alGetString(code);
  if (text != nullptr && *text != '\0') return text;
  return "Unknown (" + std::to_string(code) + ")";
}

void checkAlError(const char* where) {
  // Without a context alGetError reports an invalid operation of its own: nothing of ours to read.
  if (alcGetCurrentContext() == nullptr) return;
  const ALenum code = alGetError();
  if (code == AL_NO_ERROR || reportedErrors >= kMaxReportedErrors) return;
  ++reportedErrors;
  log.error() << "OpenAL error " << where << ": " << alErrorText(code) << std::endl;
  if (reportedErrors == kMaxReportedErrors) log << "No more OpenAL errors will be reported." << std::endl;
}

}  // namespace karvossa
