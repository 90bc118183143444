// The music side of the audio system: the track, its loop flag, the volume, the fade, and the music step of the
// frame's update, which advances the battle playlist when a track has ended.
#include <algorithm>

#include "audio/audio_system.h"
#include "audio/music_stream.h"
#include "audio/music_tracks.h"
#include "core/clock.h"
#include "core/log.h"

namespace karvossa {

namespace {

// The music gain stays just below full.
constexpr float kMaxMusicGain = 0.9999f;
// At or below this volume no stream is kept, instead of one playing silently.
constexpr float kSilentVolume = 1e-6f;

}  // namespace

void AudioSystem::applyMusicGain(float fade) {
  alSourcef(static_cast<ALuint>(musicSource_), AL_GAIN, std::min(fade * musicVolume_, kMaxMusicGain));
}

// Remembers the track even when it cannot start for lack of volume or a source, so restartMusic
// can start it later. False means only that the stream threw MusicError.
bool AudioSystem::playMusic(const MemoryFile* file, bool loop) {
  musicFile_ = file;
  musicLoop_ = loop;
  musicFailed_ = false;
  // A target of 1 cancels a running fade: every branch in updateMusic then yields 1.
  fadeTarget_ = 1.0f;
  if (file == nullptr) {
    if (musicStream_) musicStream_->stop();
    return true;
  }
  if (musicVolume_ <= kSilentVolume || musicSource_ < 0) return true;
  if (!musicStream_) musicStream_ = std::make_unique<MusicStream>(static_cast<ALuint>(musicSource_));
  try {
    musicStream_->play(file, loop);
  } catch (const MusicError& error) {
    musicFailed_ = true;
    log.error() << "Could not play music \"" << file->name() << "\": " << error.what() << std::endl;
    return false;
  }
  applyMusicGain(1.0f);
  return true;
}

void AudioSystem::restartMusic() {
  // A track that failed is not tried again until playMusic is called for it or another.
  if (!musicFailed_) playMusic(musicFile_, musicLoop_);
}

void AudioSystem::setMusicLoop(bool loop) {
  musicLoop_ = loop;
  if (musicStream_) musicStream_->setLoop(loop);
}

// Only records the fade; updateMusic applies it. With 0 seconds the target holds at once and the
// division there is not reached.
void AudioSystem::fadeMusic(float target, float seconds) {
  fadeStart_ = secondsSinceStart();
  fadeEnd_ = fadeStart_ + seconds;
  fadeTarget_ = target;
}

// Silence deletes the stream, and a later audible volume starts the remembered track again. A
// running stream gets the new gain at the next updateMusic.
void AudioSystem::setMusicVolume(float volume) {
  musicVolume_ = std::max(volume, 0.0f);
  if (musicVolume_ <= kSilentVolume) {
    deleteMusicStream();
  } else if (!musicStream_) {
    restartMusic();
  }
}

void AudioSystem::deleteMusicStream() { musicStream_.reset(); }

void AudioSystem::updateMusic() {
  if (!musicStream_ || musicFile_ == nullptr || musicFailed_) return;
  const std::string threadError = musicStream_->takeThreadError();
  if (!threadError.empty()) log.error() << "Music stream stopped: " << threadError << std::endl;
  const float t = secondsSinceStart();
  float fade = 1.0f;
  if (t < fadeStart_) {
    fade = 1.0f;
  } else if (t >= fadeEnd_) {
    fade = fadeTarget_;
  } else {
    // Linear from 1 to the target: fading to 0 between seconds 10 and 14 gives 0.75 at second 11.
    fade = 1.0f - (1.0f - fadeTarget_) * (t - fadeStart_) / (fadeEnd_ - fadeStart_);
  }
  applyMusicGain(fade);
  // An ended track moves the playlist on, but not while all audio is paused. The mode passes
  // through Silence so that the call is a change of mode, not a repeat.
  if (musicStream_->state() == StreamState::Stopped && musicMode == MusicMode::BattlePlaylist && !allPaused_) {
    musicMode = MusicMode::Silence;
    setMusicMode(MusicMode::BattlePlaylist);
  }
}

}  // namespace karvossa
