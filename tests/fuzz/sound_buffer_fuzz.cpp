// Sound files from memory, loaded as the game loads a sound by name into a buffer of OpenAL Soft's null output.
// The first byte chooses the files: a .wav alone, a .sound twin alone or both under a .wav name, or a .sound
// name; the rest are the bytes of each. A .wav name loads when its .sound twin reads or else the .wav itself
// does, a .sound name when it reads; a loaded sound holds a buffer of no more bytes than its file, a refused
// one holds none.
#include <AL/al.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/audio_system.h"
#include "audio/sample_formats.h"
#include "audio/sound_buffer.h"
#include "core/resource_locator.h"
#include "tests/fuzz/fuzz_check.h"

using namespace karvossa;
using karvossa::fuzz::check;

namespace {

constexpr const char* kRoot = "/fuzz-sound/";

bool openNullDevice() {
  setenv("ALSOFT_DRIVERS", "null", 1);
  return audioSystem.openDevice("");
}

bool readsAsSound(std::vector<std::uint8_t> bytes) { return readSoundFile(bytes).error.empty(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool opened = openNullDevice();
  check(opened, "the null output opens");
  if (size == 0) return 0;
  const int choice = data[0] % 4;
  const std::vector<std::uint8_t> bytes(data + 1, data + size);
  const bool wavFile = choice == 0 || choice == 2;
  const bool soundFile = choice != 0;
  if (wavFile) resourceLocator.addMemoryFile(std::string(kRoot) + "Sounds/fuzz.wav", bytes);
  if (soundFile) resourceLocator.addMemoryFile(std::string(kRoot) + "Sounds/fuzz.sound", bytes);
  resourceLocator.addSearchRoot(kRoot);
  SoundBuffer buffer;
  const bool loaded = buffer.load(choice == 3 ? "Sounds/fuzz.sound" : "Sounds/fuzz.wav", false);
  const bool readable = (soundFile && readsAsSound(bytes)) || (wavFile && readWavFile(bytes).error.empty());
  check(loaded == readable, "a sound loads exactly when the file it is read from reads");
  if (loaded) {
    check(buffer.id != -1 && alIsBuffer(static_cast<ALuint>(buffer.id)), "a loaded sound holds a buffer");
    ALint stored = -1;
    alGetBufferi(static_cast<ALuint>(buffer.id), AL_SIZE, &stored);
    check(stored >= 0 && static_cast<std::size_t>(stored) <= bytes.size(), "no more samples than the file held");
  } else {
    check(buffer.id == -1, "a refused sound holds no buffer");
  }
  buffer.release();
  resourceLocator.clear();
  return 0;
}
