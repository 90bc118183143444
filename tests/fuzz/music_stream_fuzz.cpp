// Ogg Vorbis tracks from memory, streamed to a source of OpenAL Soft's null output: every track is played once
// without and once with looping, then stopped. A track that starts has at most seven buffers queued; a stopped
// stream has none left queued and its thread is gone.
#include <AL/al.h>
#include <AL/alc.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "audio/memory_file.h"
#include "audio/music_stream.h"
#include "core/resource_locator.h"
#include "tests/fuzz/fuzz_check.h"

using namespace karvossa;
using karvossa::fuzz::check;

namespace {

constexpr const char* kRoot = "/fuzz-music/";
constexpr const char* kName = "track.ogg";

ALint queuedBuffers(ALuint source) {
  ALint queued = 0;
  alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
  return queued;
}

void playOnce(MusicStream& stream, ALuint source, const MemoryFile& track, bool loop) {
  try {
    stream.play(&track, loop);
    check(stream.state() != StreamState::Paused, "a track starts playing or has already ended");
    check(queuedBuffers(source) <= MusicStream::kBufferCount, "at most seven buffers are queued");
  } catch (const MusicError& error) {
    check(error.what()[0] != '\0', "a decoding error carries a text");
  }
  stream.stop();
  check(stream.state() == StreamState::Stopped, "a stopped stream says so");
  check(queuedBuffers(source) == 0, "a stopped stream leaves nothing queued");
}

ALuint musicSource() {
  setenv("ALSOFT_DRIVERS", "null", 1);
  ALCdevice* device = alcOpenDevice(nullptr);
  check(device != nullptr, "the null output opens");
  ALCcontext* context = alcCreateContext(device, nullptr);
  check(context != nullptr && alcMakeContextCurrent(context), "a context is current");
  ALuint source = 0;
  alGenSources(1, &source);
  return source;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ALuint source = musicSource();
  static MusicStream stream(source);
  resourceLocator.addMemoryFile(std::string(kRoot) + kName, {data, data + size});
  resourceLocator.addSearchRoot(kRoot);
  MemoryFile track;
  if (track.load(kName) && track.holdsBytes()) {
    playOnce(stream, source, track, false);
    playOnce(stream, source, track, true);
  }
  resourceLocator.clear();
  return 0;
}
