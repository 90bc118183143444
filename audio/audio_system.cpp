/*
 * Shares a limited set of OpenAL sources among voices. A new voice waits without a source until
 * update, which reaps ended voices, gives sources to the best waiting ones, and drops one-shots
 * that got none. Active voices hold sources and waiting ones do not, while a finished voice that
 * its holder has not released is in neither list. Each buffer counts its voices with a source, so
 * every path that gives or takes a source must keep that count. Free sources stay ordered by
 * release time, oldest first.
 */
#include "audio/audio_system.h"

#include <SDL.h>

#include <algorithm>
#include <new>

#include "audio/music_stream.h"
#include "audio/sound_buffer.h"
#include "base/block_pool.h"
#include "base/global_order.h"

namespace karvossa {

// Voices are built in place in pool blocks, so one must fit.
static_assert(sizeof(Voice) <= kVoiceBlockSize);

[[gnu::init_priority(global_order::kAudio)]] AudioSystem audioSystem;

namespace {

// Sources kept free of voices, and the quietest gain that still counts as audible.
constexpr int kReservedSources = 5;
constexpr float kSilentGain = 1e-6f;

// Puts the voice to give up first at the back: the highest priority number, then the highest
// audibility value, which is the quietest. Lower priority numbers therefore matter more.
bool activeVoiceBefore(const Voice* a, const Voice* b) {
  if (a->priority != b->priority) return a->priority < b->priority;
  return a->audibility < b->audibility;
}

// The reverse order, so the best candidate stands at the back, where scheduleSources begins.
bool waitingVoiceBefore(const Voice* a, const Voice* b) {
  if (a->priority != b->priority) return a->priority > b->priority;
  return a->audibility > b->audibility;
}

}  // namespace

// The destructor returns voices to the pool, so the pool must exist before this object and outlive
// it.
AudioSystem::AudioSystem() { voicePool(); }

AudioSystem::~AudioSystem() {
  shutdown();
  for (Voice* voice : activeVoices_) freeVoice(voice);
  for (Voice* voice : waitingVoices_) freeVoice(voice);
}

void AudioSystem::setTickSource(uint32_t (*ticks)()) { ticks_ = ticks; }

uint32_t AudioSystem::now() const { return ticks_ ? ticks_() : SDL_GetTicks(); }

// Null only for a null buffer. The holder gives the pointer up through releaseVoice or stopVoice.
Voice* AudioSystem::createVoice(SoundBuffer* buffer, uint8_t priority, uint32_t groupMask) {
  if (buffer == nullptr) return nullptr;
  Voice* voice = new (voicePool().allocate()) Voice(*this, buffer, priority, groupMask);
  waitingVoices_.push_back(voice);
  return voice;
}

void AudioSystem::freeVoice(Voice* voice) {
  voice->~Voice();
  voicePool().free(voice);
}

// The voice must hold a source. It stays in its list until reapVoices frees it. The source goes to
// the back with its release time, so it rests before a looping voice reuses it.
void AudioSystem::cutSource(Voice* voice) {
  alSourceStop(voice->source);
  alSourcef(voice->source, AL_GAIN, 0);
  freeSources_.push_back({static_cast<ALuint>(voice->source), now()});
  voice->source = -1;
  --voice->buffer->instances;
}

// The pointer is invalid for the caller from here on. A one-shot plays to its end and is then
// reaped; a loop would never end, so it is cut. A finished voice is in no list and must be freed
// here.
void AudioSystem::releaseVoice(Voice* voice) {
  voice->flags |= VoiceFlag::Released;
  if (voice->hasFlag(VoiceFlag::Finished)) {
    freeVoice(voice);
  } else if (voice->hasFlag(VoiceFlag::Looping)) {
    voice->flags |= VoiceFlag::StopRequested;
    if (voice->holdsSource()) cutSource(voice);
  }
}

// Unlike releaseVoice this also cuts a one-shot. The pointer is given up in the same way.
void AudioSystem::stopVoice(Voice* voice) {
  if (voice->hasFlag(VoiceFlag::Finished)) {
    freeVoice(voice);
    return;
  }
  voice->flags |= VoiceFlag::StopRequested;
  if (voice->holdsSource()) cutSource(voice);
}

// Waiting voices are marked too: a paused voice rates as inaudible and gets no source.
void AudioSystem::pauseGroup(uint32_t mask) {
  for (auto* list : {&activeVoices_, &waitingVoices_}) {
    for (Voice* voice : *list) {
      if ((voice->groupMask & mask) == 0) continue;
      if (voice->holdsSource()) alSourcePause(voice->source);
      voice->flags |= VoiceFlag::Paused;
    }
  }
}

void AudioSystem::resumeGroup(uint32_t mask) {
  for (auto* list : {&activeVoices_, &waitingVoices_}) {
    for (Voice* voice : *list) {
      // Voices that are not paused are skipped, because alSourcePlay on a playing source starts it
      // over.
      if ((voice->groupMask & mask) == 0 || !voice->hasFlag(VoiceFlag::Paused)) continue;
      if (voice->holdsSource()) alSourcePlay(voice->source);
      voice->flags &= ~VoiceFlag::Paused;
    }
  }
}

void AudioSystem::stopVoices(std::vector<Voice*>& voices, uint32_t mask) {
  for (Voice* voice : voices) {
    if ((voice->groupMask & mask) == 0) continue;
    voice->flags |= VoiceFlag::StopRequested;
    if (voice->holdsSource()) cutSource(voice);
  }
}

void AudioSystem::stopGroup(uint32_t mask) {
  stopVoices(activeVoices_, mask);
  stopVoices(waitingVoices_, mask);
  // Reaped now rather than at the next update, so the cut voices are gone on return.
  reapVoices(now());
  // A buffer still attached to a source cannot be deleted, so the free sources let go of theirs.
  for (const FreeSource& free : freeSources_) alSourcei(free.source, AL_BUFFER, 0);
}

void AudioSystem::stopAll() { stopGroup(~0u); }

// Only loops are paused; one-shots play out. On resuming, voices paused by their group stay
// paused.
void AudioSystem::pauseAll(bool pause) {
  allPaused_ = pause;
  if (musicStream_) pause ? musicStream_->pause() : musicStream_->resume();
  for (Voice* voice : activeVoices_) {
    if (!voice->hasFlag(VoiceFlag::Looping) || !voice->holdsSource()) continue;
    if (pause) {
      alSourcePause(voice->source);
    } else if (!voice->hasFlag(VoiceFlag::Paused)) {
      alSourcePlay(voice->source);
    }
  }
}

// Waiting voices need no change, since startVoice applies the volume.
void AudioSystem::setEffectsVolume(float gain) {
  effectsVolume_ = gain;
  for (Voice* voice : activeVoices_) {
    if (voice->holdsSource()) alSourcef(voice->source, AL_GAIN, gain * voice->gain);
  }
}

// Squared distance over squared loudness, so lower means louder. At distance 20 with reference
// distance 10, gain 1 gives 400 / 100 = 4 and gain 0.5 gives 400 / 25 = 16. A relative voice's
// position is already its offset from the listener.
float AudioSystem::computeAudibility(const Voice& voice) const {
  if (voice.hasFlag(VoiceFlag::Paused) || voice.gain < kSilentGain) return kInaudible;
  const Vector3 offset = voice.hasFlag(VoiceFlag::Relative) ? voice.position : voice.position - listenerPosition_;
  const float loudness = voice.gain * voice.referenceDistance;
  return lengthSquared(offset) / (loudness * loudness);
}

// Reaping comes first because it frees sources and refreshes the audibility that scheduling sorts
// by. One-shots are dropped only after they had their chance at a source.
void AudioSystem::update() {
  if (context_) alcSuspendContext(context_);
  const uint32_t tick = now();
  checkAlError("at start of update");
  reapVoices(tick);
  // In the background nothing starts: waiting loops keep waiting until the focus returns.
  if (!allPaused_) scheduleSources(tick);
  dropWaitingOneShots();
  updateMusic();
  if (context_) alcProcessContext(context_);
  checkAlError("at end of update");
}

void AudioSystem::reapVoices(uint32_t) {
  size_t kept = 0;
  for (Voice* voice : activeVoices_) {
    // A voice that was cut by a stop or a release holds no source: it is gone, paused or not.
    if (!voice->holdsSource()) {
      freeVoice(voice);
      continue;
    }
    // Stays stopped if the query fails, so the voice counts as ended.
    ALint state = AL_STOPPED;
    alGetSourcei(voice->source, AL_SOURCE_STATE, &state);
    if (state != AL_STOPPED || voice->hasFlag(VoiceFlag::Paused)) {
      checkAlError("after checking source");
      voice->audibility = computeAudibility(*voice);
      // Halving favours the voice already playing, so two similar voices do not take the source
      // from each other every frame: one at 16 rates 8, and a waiting voice at 10 cannot replace
      // it.
      if (voice->audibility != kInaudible) voice->audibility *= 0.5f;
      activeVoices_[kept++] = voice;
      continue;
    }
    // This source ended by itself and needs no rest: tick 0 at the front keeps the list in release
    // order.
    freeSources_.push_front({static_cast<ALuint>(voice->source), 0});
    voice->source = -1;
    --voice->buffer->instances;
    if (voice->hasFlag(VoiceFlag::Released)) {
      freeVoice(voice);
    } else {
      // The holder still has the pointer, so the voice leaves the lists and is freed by
      // releaseVoice or stopVoice.
      voice->flags |= VoiceFlag::Finished;
    }
  }
  activeVoices_.resize(kept);

  kept = 0;
  for (Voice* voice : waitingVoices_) {
    if (voice->hasFlag(VoiceFlag::StopRequested)) {
      freeVoice(voice);
      continue;
    }
    voice->audibility = computeAudibility(*voice);
    waitingVoices_[kept++] = voice;
  }
  waitingVoices_.resize(kept);
}

// Chooses first and touches sources afterwards: waiting voices are picked from the best down,
// using spare sources or the places of quieter active voices, then the losers are stopped and the
// chosen started.
void AudioSystem::scheduleSources(uint32_t tick) {
  std::sort(activeVoices_.begin(), activeVoices_.end(), activeVoiceBefore);
  std::sort(waitingVoices_.begin(), waitingVoices_.end(), waitingVoiceBefore);

  // With a delay of 40 at tick 1000, sources released at 920 or before are ready.
  const uint32_t restedBefore = tick - 2u * static_cast<uint32_t>(sourceReleaseDelay_);
  auto isReady = [restedBefore](const FreeSource& free) { return free.releaseTick <= restedBefore; };
  int ready = 0;
  while (ready < static_cast<int>(freeSources_.size()) && isReady(freeSources_[ready])) ++ready;
  // With 12 free and 9 ready, min(9, 7) lets 7 be used. The reserve lets a voice that takes a
  // place over start on another source than the one just cut. A negative result leaves only
  // takeovers.
  int available = std::min(ready, static_cast<int>(freeSources_.size()) - kReservedSources);

  // Active voices up to h keep their sources and those above lose them; waiting voices from m on
  // are chosen.
  int h = static_cast<int>(activeVoices_.size()) - 1;
  const int waitingCount = static_cast<int>(waitingVoices_.size());
  int m = waitingCount;
  for (int k = waitingCount - 1; k >= 0; --k) {
    Voice* w = waitingVoices_[k];
    if (w->audibility == kInaudible) break;
    if (available <= 0 && (h < 0 || activeVoices_[h]->audibility <= w->audibility)) break;
    SoundBuffer* buffer = w->buffer;
    if (buffer->instances < buffer->maxInstances) {
      if (available > 0) {
        --available;
      } else {
        // Counted down here so that later candidates see the free place; the eviction loop below
        // must not do it again.
        --activeVoices_[h]->buffer->instances;
        --h;
      }
      std::swap(waitingVoices_[--m], waitingVoices_[k]);
      ++buffer->instances;
      continue;
    }
    // At its limit the buffer may only take over a quieter voice of its own.
    int l = h;
    while (l >= 0 && activeVoices_[l]->buffer != buffer) --l;
    if (l < 0 || activeVoices_[l]->audibility <= w->audibility) continue;
    // Moves the loser to h and keeps the others in order: with l = 1 and h = 3, A B C D becomes A
    // C D B. The buffer's count stays, as one of its voices replaces another.
    std::rotate(activeVoices_.begin() + l, activeVoices_.begin() + l + 1, activeVoices_.begin() + h + 1);
    --h;
    std::swap(waitingVoices_[--m], waitingVoices_[k]);
  }

  evicted_.assign(activeVoices_.begin() + (h + 1), activeVoices_.end());
  activeVoices_.resize(h + 1);
  for (Voice* voice : evicted_) {
    if (!voice->holdsSource()) continue;
    alSourceStop(voice->source);
    alSourcef(voice->source, AL_GAIN, 0);
    freeSources_.push_back({static_cast<ALuint>(voice->source), now()});
    voice->source = -1;
  }

  chosen_.assign(waitingVoices_.begin() + m, waitingVoices_.end());
  waitingVoices_.resize(m);
  // One-shots go behind the loops and start first, on any free source, because they get no second
  // chance.
  const auto firstOneShot = std::stable_partition(chosen_.begin(), chosen_.end(),
                                                  [](const Voice* v) { return v->hasFlag(VoiceFlag::Looping); });
  const int loopingCount = static_cast<int>(firstOneShot - chosen_.begin());
  for (int i = static_cast<int>(chosen_.size()) - 1; i >= loopingCount; --i) {
    if (freeSources_.empty()) {
      // Cannot happen while the counts hold; the voice then waits and is dropped like any unplayed one-shot.
      --chosen_[i]->buffer->instances;
      waitingVoices_.push_back(chosen_[i]);
      continue;
    }
    startVoice(chosen_[i]);
  }
  size_t notStarted = waitingVoices_.size();
  for (int i = loopingCount - 1; i >= 0; --i) {
    // A loop can wait for a rested source; its place in the buffer's count is then given back.
    if (!freeSources_.empty() && isReady(freeSources_.front())) {
      startVoice(chosen_[i]);
    } else {
      --chosen_[i]->buffer->instances;
      waitingVoices_.push_back(chosen_[i]);
    }
  }
  // The looping voices that wait keep their order of the chosen block.
  std::reverse(waitingVoices_.begin() + static_cast<long>(notStarted), waitingVoices_.end());
  // Evicted loops compete again at the next update; evicted one-shots are dropped right after
  // this.
  waitingVoices_.insert(waitingVoices_.end(), evicted_.begin(), evicted_.end());
}

// Needs a free source, and the caller has already counted the voice in its buffer.
void AudioSystem::startVoice(Voice* voice) {
  const ALuint source = freeSources_.front().source;
  freeSources_.pop_front();
  ALint state = AL_INITIAL;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  if (state != AL_INITIAL) {
    // Back to the initial state, since a source that is playing or paused rejects a new buffer.
    alSourceRewind(source);
    alGetError();
  }
  voice->source = static_cast<int32_t>(source);
  // A rejected buffer id would leave the previous sound attached and replay it: a buffer that failed to load
  // plays nothing, and its source is reaped as stopped.
  alSourcei(source, AL_BUFFER, voice->buffer->id < 0 ? 0 : voice->buffer->id);
  alSourcef(source, AL_GAIN, effectsVolume_ * voice->gain);
  alSourcef(source, AL_PITCH, voice->pitch);
  alSource3f(source, AL_POSITION, voice->position.x, voice->position.y, voice->position.z);
  alSource3f(source, AL_VELOCITY, voice->velocity.x, voice->velocity.y, voice->velocity.z);
  alSourcei(source, AL_LOOPING, voice->hasFlag(VoiceFlag::Looping) ? AL_TRUE : AL_FALSE);
  alSourcei(source, AL_SOURCE_RELATIVE, voice->hasFlag(VoiceFlag::Relative) ? AL_TRUE : AL_FALSE);
  alSourcef(source, AL_REFERENCE_DISTANCE, voice->referenceDistance);
  alSourcePlay(source);
  checkAlError("after playing sound");
  activeVoices_.push_back(voice);
}

// A one-shot not started in this update would sound late, so it ends unheard. If its holder still
// has it, it is marked finished and leaves the list, as in reapVoices.
void AudioSystem::dropWaitingOneShots() {
  size_t kept = 0;
  for (Voice* voice : waitingVoices_) {
    if (voice->hasFlag(VoiceFlag::Looping)) {
      waitingVoices_[kept++] = voice;
    } else if (voice->hasFlag(VoiceFlag::Released)) {
      freeVoice(voice);
    } else {
      voice->flags |= VoiceFlag::Finished;
    }
  }
  waitingVoices_.resize(kept);
}

void playSoundAt(SoundBuffer* buffer, Vector3 position, uint8_t priority, float referenceDistance) {
  if (buffer == nullptr) return;
  Voice* voice = audioSystem.createVoice(buffer, priority, FlightSounds);
  voice->setPosition(position);
  voice->setReferenceDistance(referenceDistance);
  // Released at once, so the voice is freed without a holder when it ends or is dropped.
  audioSystem.releaseVoice(voice);
}

void playInterfaceSound(SoundBuffer* buffer, uint32_t groupMask) {
  if (buffer == nullptr) return;
  Voice* voice = audioSystem.createVoice(buffer, 100, groupMask);
  // Relative to the listener, so camera movement does not change how it sounds.
  voice->setRelative(true);
  audioSystem.releaseVoice(voice);
}

}  // namespace karvossa
