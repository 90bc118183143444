// The one audio system, `audioSystem`: the OpenAL device and context, voices and their sources, the listener,
// the effect and music volumes and the music stream. OpenAL failures are logged, never thrown.
#pragma once

#include <string>

#include "base/matrix.h"
#include "base/vector.h"

namespace karvossa {

class MemoryFile;

// Voice group bits.
enum SoundGroup : int {
  InterfaceSounds = 1,
  FlightSounds = 2,  // paused and stopped with the battle
};

class AudioSystem {
 public:
  void setEffectsVolume(float gain) { effectsVolume_ = gain; }
  void setMusicVolume(float volume) { musicVolume_ = volume < 0 ? 0 : volume; }
  float effectsVolume() const { return effectsVolume_; }
  float musicVolume() const { return musicVolume_; }

  // Window focus lost (true) or regained (false): music and looping sounds pause or resume.
  void pauseAll(bool pause);
  // Once per frame.
  void update();
  void setListener(Vector3 position, Vector3 velocity, const Matrix3& orientation);
  void stopGroup(int mask);
  // Pauses or resumes the playing voices of the groups in the mask (the flight's sounds with the flight).
  void pauseGroup(int mask);
  void resumeGroup(int mask);
  void stopAll();
  // Plays the track held in file (null stops the music).
  void playMusic(const MemoryFile* file, bool loop);
  // Closes the device.
  void shutdown();

 private:
  float effectsVolume_ = 1;
  float musicVolume_ = 0.5f;
};

extern AudioSystem audioSystem;

// Opens the named device, with fallbacks to the default device; start-up passes the Audio.Device setting.
void selectAudioDevice(const std::string& name);

}  // namespace karvossa
