// The one audio system, `audioSystem`: the OpenAL device and context, every source, the listener, the effect
// and music volumes and the music stream. Clients create Voices; once per frame update() decides which voices
// hold one of the limited sources (five are kept free, louder and more important voices take sources from
// quieter ones, a one-shot that gets none in its first update is dropped, a looping one waits). Everything runs
// on the main thread; the music stream's thread touches only the music source. OpenAL failures are logged
// (at most 16 through checkAlError), never thrown. Without a device every operation still works on voices.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/voice.h"
#include "base/matrix.h"
#include "base/vector.h"

namespace karvossa {

class MemoryFile;
class MusicStream;

struct FreeSource {
  ALuint source;
  uint32_t releaseTick;  // SDL milliseconds when it was cut; 0 = reusable at once
};

class AudioSystem {
 public:
  AudioSystem();
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // A new waiting voice from the voice pool; null for a null buffer (a sound that was never named).
  Voice* createVoice(SoundBuffer* buffer, uint8_t priority, uint32_t groupMask);
  // The owner lets go: a looping voice ends now, a one-shot plays to its end.
  void releaseVoice(Voice* voice);
  // The owner stops the sound and lets go.
  void stopVoice(Voice* voice);

  void pauseGroup(uint32_t mask);
  void resumeGroup(uint32_t mask);
  // Frees every voice of the groups whatever their owners hold: only once the owners are gone.
  void stopGroup(uint32_t mask);
  void stopAll();
  // Window focus lost (true) or regained (false): the music and the playing looping voices pause or resume.
  // While paused, update starts nothing: no waiting voice gets a source and the playlist does not advance.
  void pauseAll(bool pause);
  void setEffectsVolume(float gain);
  float effectsVolume() const { return effectsVolume_; }

  // Once per frame: reap ended voices, hand out sources, drop one-shots left without one, then the music step.
  void update();

  // The device side. listDevices builds the list once ("Default" first).
  int listDevices();
  const std::vector<std::string>& deviceNames() const { return deviceNames_; }
  // Closes what is open, then opens the named device ("" or "Default": the default one) with its context and
  // sources; false, logged and everything closed, when it fails.
  bool openDevice(const std::string& name);
  bool isDeviceOpen() const { return device_ != nullptr; }
  // Counts the devices opened so far: a sound buffer loaded under another count belongs to a closed device.
  uint32_t deviceGeneration() const { return deviceGeneration_; }
  // Stops the music thread, cuts every source (owners keep their voices) and closes the device.
  void shutdown();
  void setListener(Vector3 position, Vector3 velocity, const Matrix3& orientation);
  // What the device side asks of the resource cache, which lives above audio: forget every sound buffer when
  // the device closes, batch-load the pending ones when one has opened.
  void setResourceHooks(std::function<void()> soundsLost, std::function<void()> loadPending);
  // The batch load that follows a device opening.
  void loadPendingSounds() {
    if (loadPending_) loadPending_();
  }

  // Music (the stream plays on the music source). A null file stops the music. A track that cannot be decoded
  // is logged once and leaves the music silent (false); it is not tried again until another one is played.
  bool playMusic(const MemoryFile* file, bool loop);
  // The file last handed to playMusic (null: none), so that its owner stops the music before freeing it.
  const MemoryFile* music() const { return musicFile_; }
  void setMusicLoop(bool loop);
  void fadeMusic(float target, float seconds);
  void setMusicVolume(float volume);
  float musicVolume() const { return musicVolume_; }

  // For tests and diagnostics.
  const std::vector<Voice*>& activeVoices() const { return activeVoices_; }
  const std::vector<Voice*>& waitingVoices() const { return waitingVoices_; }
  size_t freeSourceCount() const { return freeSources_.size(); }
  ALint musicSource() const { return musicSource_; }
  const MusicStream* musicStream() const { return musicStream_.get(); }
  // Replaces SDL_GetTicks as the millisecond clock of the scheduler (null restores it).
  void setTickSource(uint32_t (*ticks)());

 private:
  friend class Voice;

  uint32_t now() const;
  float computeAudibility(const Voice& voice) const;
  void reapVoices(uint32_t now);
  void scheduleSources(uint32_t now);
  void dropWaitingOneShots();
  void startVoice(Voice* voice);
  void cutSource(Voice* voice);
  void freeVoice(Voice* voice);
  void stopVoices(std::vector<Voice*>& voices, uint32_t mask);
  void updateMusic();
  // Starts the stored track again from its beginning (a new device, the volume raised from 0).
  void restartMusic();
  void deleteMusicStream();
  void applyMusicGain(float fade);

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  uint32_t deviceGeneration_ = 0;
  std::vector<Voice*> activeVoices_;
  std::vector<Voice*> waitingVoices_;
  std::deque<FreeSource> freeSources_;
  Vector3 listenerPosition_;
  const MemoryFile* musicFile_ = nullptr;
  bool musicLoop_ = true;
  bool musicFailed_ = false;
  bool allPaused_ = false;
  float effectsVolume_ = 1.0f;
  float musicVolume_ = 1.0f;
  float fadeStart_ = 0;
  float fadeEnd_ = 0;
  float fadeTarget_ = 1.0f;
  std::unique_ptr<MusicStream> musicStream_;
  ALint musicSource_ = -1;
  int32_t sourceReleaseDelay_ = 0;
  std::vector<std::string> deviceNames_;
  uint32_t (*ticks_)() = nullptr;
  std::function<void()> soundsLost_;
  std::function<void()> loadPending_;
  // scratch lists of the scheduler, kept to avoid allocating every frame
  std::vector<Voice*> evicted_;
  std::vector<Voice*> chosen_;
};

extern AudioSystem audioSystem;

// Fire-and-forget sound in the world (flight group); a null buffer does nothing.
void playSoundAt(SoundBuffer* buffer, Vector3 position, uint8_t priority, float referenceDistance);
// The two-dimensional sound of menus, HUD and result screens: priority 100 at the listener, released at once.
void playInterfaceSound(SoundBuffer* buffer, uint32_t groupMask);

// Opens the wanted device, falling back to the one in Audio.Device and then to the default device; start-up
// passes Audio.Device, the options screen the user's choice.
void selectAudioDevice(const std::string& wanted);

// The text of an OpenAL error code: alGetString, or "Unknown (code)".
std::string alErrorText(ALenum code);
// Reads and clears the OpenAL error; logs it while fewer than 16 have been reported in the run. Nothing is
// read while no context is current.
void checkAlError(const char* where);

}  // namespace karvossa
