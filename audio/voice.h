// A request to play one SoundBuffer: created by the AudioSystem from the voice pool and handed to its owner,
// who ends its interest with exactly one AudioSystem::releaseVoice or stopVoice. The system decides every
// frame whether the voice holds one of the OpenAL sources; the setters reach the source while it does.
#pragma once

#include <cstdint>

#include "base/vector.h"

namespace karvossa {

class AudioSystem;
class SoundBuffer;

// Voice group bits.
enum SoundGroup : uint32_t {
  InterfaceSounds = 1,  // menus, intro and result screens
  FlightSounds = 2,     // HUD and world; paused, resumed and stopped with the battle
};

namespace VoiceFlag {
inline constexpr uint8_t Looping = 0x01;
inline constexpr uint8_t Relative = 0x02;       // position is an offset from the listener
inline constexpr uint8_t Paused = 0x04;         // by a group pause
inline constexpr uint8_t StopRequested = 0x08;  // by its owner or a group stop
inline constexpr uint8_t Finished = 0x10;       // ended while its owner still holds it
inline constexpr uint8_t Released = 0x20;       // its owner let go
}  // namespace VoiceFlag

// Sort key of an inaudible voice.
inline constexpr float kInaudible = 3.4028235e38f;

class Voice {
 public:
  Voice(AudioSystem& system, SoundBuffer* buffer, uint8_t priority, uint32_t groupMask)
      : system(system), buffer(buffer), priority(priority), groupMask(groupMask) {}

  void setLooping(bool looping);
  void setRelative(bool relative);
  void setReferenceDistance(float distance);
  void setPosition(Vector3 position);
  void setPositionVelocity(Vector3 position, Vector3 velocity);
  void setGain(float gain);

  bool hasFlag(uint8_t flag) const { return (flags & flag) != 0; }
  bool holdsSource() const { return source >= 0; }

  AudioSystem& system;
  int32_t source = -1;
  SoundBuffer* buffer;  // never null
  float gain = 1.0f;
  float referenceDistance = 20.0f;
  float pitch = 1.0f;
  Vector3 position;
  Vector3 velocity;
  uint8_t priority;               // lower is more important
  float audibility = kInaudible;  // smaller is louder
  uint32_t groupMask;
  uint8_t flags = 0;

 private:
  void setFlag(uint8_t flag, bool on);
};

}  // namespace karvossa
