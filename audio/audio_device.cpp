// The device side of the audio system: the device list, opening a device with its context and sources,
// closing it, the device choice with its fallbacks, and the listener.
#include <AL/al.h>
#include <AL/alc.h>

#include "audio/audio_system.h"
#include "audio/music_stream.h"
#include "audio/sound_buffer.h"
#include "core/log.h"
#include "core/settings.h"

namespace karvossa {

namespace {

// Reading the code also clears it, so call this once per failure. A null device gives the error of
// a failed alcOpenDevice.
std::string alcErrorText(ALCdevice* device) {
  const ALCenum code = alcGetError(device);
  const ALCchar* text = alcGetString(device, code);
  return std::string(text ? text : "Unknown") + " (" + std::to_string(code) + ")";
}

// Streaming a null character pointer is undefined, so a missing text becomes an empty one.
const char* alText(ALenum name) {
  const ALchar* text = alGetString(name);
  return text ? text : "";
}

}  // namespace

// shutdown calls soundsLost after the sources are deleted but while the context is still current,
// so the hook can still delete OpenAL buffers.
void AudioSystem::setResourceHooks(std::function<void()> soundsLost, std::function<void()> loadPending) {
  soundsLost_ = std::move(soundsLost);
  loadPending_ = std::move(loadPending);
}

// Builds the list once and afterwards returns its size. "Default" comes first, so the result is at
// least 1 even without the enumeration extension.
int AudioSystem::listDevices() {
  if (!deviceNames_.empty()) return static_cast<int>(deviceNames_.size());
  deviceNames_.push_back("Default");
  if (alcIsExtensionPresent(nullptr, "ALC_ENUMERATION_EXT") == ALC_TRUE) {
    log.info() << "OpenAL available devices: ";
    const ALCchar* names = alcGetString(nullptr, ALC_DEVICE_SPECIFIER);
    // The names stand one after another, each closed by a zero byte, with an empty name as the
    // end. For "A" and "BC" the steps are 2 and 3 bytes, and the next byte is the closing zero.
    for (const ALCchar* name = names; name != nullptr && *name != '\0'; name += std::string(name).size() + 1) {
      log << (deviceNames_.size() > 1 ? ", " : "") << '"' << name << '"';
      deviceNames_.push_back(name);
    }
    log << std::endl;
  }
  return static_cast<int>(deviceNames_.size());
}

// Closes the device in use first, so after false nothing is open. True does not promise sound: a
// device that gives no sources still counts as opened.
bool AudioSystem::openDevice(const std::string& name) {
  shutdown();
  listDevices();
  const bool isDefault = name.empty() || name == "Default";
  device_ = alcOpenDevice(isDefault ? nullptr : name.c_str());
  if (device_ == nullptr) {
    if (isDefault) {
      log.error() << "Could not open default OpenAL device: " << alcErrorText(nullptr) << std::endl;
    } else {
      log.error() << "Could not open OpenAL device \"" << name << "\": " << alcErrorText(nullptr) << std::endl;
    }
    return false;
  }
  ++deviceGeneration_;
  log.info() << "OpenAL device: \"" << alcGetString(device_, ALC_DEVICE_SPECIFIER) << '"' << std::endl;

  context_ = alcCreateContext(device_, nullptr);
  if (context_ == nullptr || alcGetError(device_) != ALC_NO_ERROR) {
    // Read before shutdown closes the device that holds the error.
    const std::string text = alcErrorText(device_);
    shutdown();
    log.error() << "Failed to create OpenAL context: " << text << std::endl;
    return false;
  }
  alcMakeContextCurrent(context_);
  checkAlError("after init");
  sourceReleaseDelay_ = 40;

  log.info() << "OpenAL renderer: \"" << alText(AL_VENDOR) << "\", \"" << alText(AL_RENDERER) << "\", "
             << alText(AL_VERSION) << "\nOpenAL extensions: \n"
             << alText(AL_EXTENSIONS) << std::endl;
  checkAlError("after driver info");

  listenerPosition_ = Vector3();
  // A factor of 0 turns the Doppler shift off, although voices and the listener still pass their
  // velocities.
  alDopplerFactor(0);
  checkAlError("after doppler disable");

  int count = 0;
  // Sources are requested one by one because the device may refuse before the setting is reached:
  // with maxChannels 32 and a device that gives 16, the loop ends at 16.
  while (static_cast<float>(count) < settings.maxChannels) {
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR || source == 0) break;
    freeSources_.push_back({source, 0});
    ++count;
  }
  log.info() << "OpenAL: " << count << " sources available." << std::endl;
  if (freeSources_.empty()) {
    musicSource_ = -1;
    return true;
  }
  // One source is taken out of the free list for music, so voices cannot claim it; shutdown puts
  // it back to be deleted with the others.
  musicSource_ = static_cast<ALint>(freeSources_.front().source);
  freeSources_.pop_front();
  restartMusic();
  return true;
}

// The music stream goes first because it plays on one of the sources deleted below. Sources go
// before the sounds, since OpenAL refuses to delete a buffer still attached to a source.
void AudioSystem::shutdown() {
  deleteMusicStream();
  if (context_ != nullptr) {
    log.info() << "Shutting down OpenAL" << std::endl;
    for (Voice* voice : activeVoices_) {
      if (voice->holdsSource()) cutSource(voice);
      // Voices outlive the device: a looping one can get a source again after the next openDevice,
      // while one-shots are dropped by the next update.
      waitingVoices_.push_back(voice);
    }
    activeVoices_.clear();
    if (musicSource_ >= 0) freeSources_.push_back({static_cast<ALuint>(musicSource_), 0});
    musicSource_ = -1;
    for (const FreeSource& free : freeSources_) alDeleteSources(1, &free.source);
    freeSources_.clear();
    if (soundsLost_) soundsLost_();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    context_ = nullptr;
  }
  if (device_ != nullptr) {
    alcCloseDevice(device_);
    device_ = nullptr;
  }
}

void AudioSystem::setListener(Vector3 position, Vector3 velocity, const Matrix3& orientation) {
  // Kept even without a context, because computeAudibility measures distances from it.
  listenerPosition_ = position;
  if (context_ == nullptr) return;
  alcSuspendContext(context_);
  alListener3f(AL_POSITION, position.x, position.y, position.z);
  alListener3f(AL_VELOCITY, velocity.x, velocity.y, velocity.z);
  // The listener looks along its negative z axis, so the third column is negated.
  const Vector3 at = -orientation.column(2);
  const Vector3 up = orientation.column(1);
  const ALfloat frame[6] = {at.x, at.y, at.z, up.x, up.y, up.z};
  alListenerfv(AL_ORIENTATION, frame);
  alcProcessContext(context_);
}

// Tries the wanted device, then the one in the settings, then the default. With "B" wanted and "A"
// set, the order is B, A, default. The setting changes only when the wanted or the default device
// opens.
void selectAudioDevice(const std::string& wanted) {
  const std::string name = wanted.empty() ? "Default" : wanted;
  const std::string current = settings.audioDevice.empty() ? "Default" : settings.audioDevice;
  if (audioSystem.isDeviceOpen() && name == current) return;
  bool opened = audioSystem.openDevice(name);
  if (opened) {
    settings.audioDevice = name;
  } else {
    if (name != current) {
      log.error() << "OpenAL: Trying \"" << current << "\" device." << std::endl;
      // openDevice has already closed the former device, so it must be opened again.
      opened = audioSystem.openDevice(current);
    }
    if (!opened) {
      log.error() << "OpenAL: Trying default device." << std::endl;
      opened = audioSystem.openDevice("");
      if (opened) settings.audioDevice.clear();
    }
  }
  if (!opened) {
    log.warning() << "No sound device could be opened: the game runs without sound and music." << std::endl;
    return;
  }
  audioSystem.loadPendingSounds();
}

}  // namespace karvossa
