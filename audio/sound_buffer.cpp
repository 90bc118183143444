/*
 * Turns a sample file into an OpenAL buffer: load reads the whole file, decodes it in memory and
 * hands the samples to OpenAL. It drops any earlier buffer first, and failures after the name is
 * generated go through release, which leaves id at -1. OpenAL holds an error until it is read, so
 * stale ones are cleared before the calls whose result matters.
 */
#include "audio/sound_buffer.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <vector>

#include "audio/audio_system.h"
#include "audio/sample_formats.h"
#include "core/file_paths.h"
#include "core/log.h"
#include "core/resource_file.h"

namespace karvossa {

SoundBuffer::~SoundBuffer() { release(); }

void SoundBuffer::release() {
  if (id == -1) return;
  alGetError();
  const ALuint name = static_cast<ALuint>(id);
  alDeleteBuffers(1, &name);
  const ALenum code = alGetError();
  if (code != AL_NO_ERROR) log.error() << "Failed to delete sound buffer: " << alErrorText(code) << std::endl;
  id = -1;
}

bool SoundBuffer::fail(const std::string& name, const std::string& reason) {
  log.error() << "Sound \"" << name << "\" failed to load: " << reason << std::endl;
  release();
  return false;
}

bool SoundBuffer::load(const std::string& name, bool quiet) {
  release();
  const std::string extension = fileExtension(name);
  // The inner call sees the extension "sound" and so goes no deeper. Its quiet flag hides only an
  // unreadable twin; a damaged one is still logged before the .wav is tried.
  if (extension == "wav" && load(replaceExtension(name, "sound"), true)) return true;
  if (alcGetCurrentContext() == nullptr) return false;

  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  const ALenum genError = alGetError();
  // Set before the file is read, so that release can delete the name on the failure paths below.
  if (genError == AL_NO_ERROR) id = static_cast<int32_t>(buffer);

  std::vector<uint8_t> bytes;
  if (!readWholeFile(name, bytes)) {
    if (!quiet) log.error() << "Sound \"" << name << "\" could not be opened." << std::endl;
    release();
    return false;
  }
  const SampleData samples = extension == "sound" ? readSoundFile(bytes) : readWavFile(bytes);
  if (!samples.error.empty()) return fail(name, samples.error);
  if (isStereoFormat(samples.format)) log.warning() << "Sound \"" << name << "\" is stereo." << std::endl;
  if (genError != AL_NO_ERROR) return fail(name, "OpenAL error " + alErrorText(genError));

  // The samples point into bytes, which dies on return; alBufferData copies them before that.
  alBufferData(buffer, samples.format, samples.samples, static_cast<ALsizei>(samples.size), samples.frequency);
  const ALenum uploadError = alGetError();
  if (uploadError != AL_NO_ERROR) return fail(name, "OpenAL error " + alErrorText(uploadError));
  return true;
}

}  // namespace karvossa
