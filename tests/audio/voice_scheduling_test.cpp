/*
 * Checks how a limited number of OpenAL sources is shared out among voices: who plays, who waits,
 * who is evicted, and when voices and buffer counts are given back. A new voice holds no source
 * until audioSystem.update() runs a scheduling pass, so the tests create voices, call update() and
 * then read holdsSource, a buffer's instances or the voice pool's live count. Playback state is
 * read from OpenAL itself through the voice's source. Some tests advance fakeTicks by hand,
 * because a source that was cut off must rest before its next use.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/block_pool.h"
#include "tests/audio/audio_fixture.h"

namespace karvossa::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class VoiceScheduling : public AudioTest {
 protected:
  // A looping world voice at the distance from the listener (farther is quieter).
  Voice* loopAt(SoundBuffer& buffer, float distance, uint8_t priority = 150) {
    // The distance is an x coordinate, so it is the true distance only while the listener is at
    // the origin. The voice merely waits after this call; a later update() may give it a source.
    Voice* voice = audioSystem.createVoice(&buffer, priority, FlightSounds);
    voice->setLooping(true);
    voice->setPosition(Vector3(distance, 0, 0));
    return voice;
  }
};

TEST_F(VoiceScheduling, KeepsFiveSourcesFreeAndPlaysALouderVoiceByEvictingTheQuietest) {
  openWithSources(32);
  ASSERT_EQ(audioSystem.freeSourceCount(), 31u);
  std::vector<SoundBuffer*> buffers;
  std::vector<Voice*> voices;
  // Of the 31 sources left beside the music five stay free, so 26 voices fill the rest exactly.
  // Each voice gets a buffer of its own, which keeps the limit of ten voices per buffer out of
  // this test.
  for (int i = 0; i < 26; ++i) {
    buffers.push_back(makeTone(1));
    voices.push_back(loopAt(*buffers.back(), 10.0f + i));
  }
  audioSystem.update();
  EXPECT_EQ(playingCount(), 26);

  // At 500 this voice is farther than the playing ones at 10 to 35, so there is no quieter voice
  // it could evict.
  buffers.push_back(makeTone(1));
  Voice* quieter = loopAt(*buffers.back(), 500);
  audioSystem.update();
  EXPECT_FALSE(quieter->holdsSource());

  // At distance 1 it beats the quietest playing voice, the last one at 35. One goes and one comes,
  // so the count stays at 26.
  buffers.push_back(makeTone(1));
  Voice* louder = loopAt(*buffers.back(), 1);
  audioSystem.update();
  EXPECT_TRUE(louder->holdsSource());
  EXPECT_FALSE(voices.back()->holdsSource()) << "the farthest playing voice gave its source up";
  EXPECT_EQ(playingCount(), 26);
}

TEST_F(VoiceScheduling, NoVoicePlaysWithFiveOrFewerSourcesBesidesTheMusic) {
  // One source goes to the music and the other five are the reserve, which leaves none for voices.
  // A loop then stays in the waiting list instead of being dropped.
  openWithSources(6);
  SoundBuffer* tone = makeTone(1);
  Voice* voice = loopAt(*tone, 1);
  audioSystem.update();
  EXPECT_FALSE(voice->holdsSource());
  EXPECT_EQ(audioSystem.waitingVoices().size(), 1u);
}

TEST_F(VoiceScheduling, AOneShotWithoutASourceIsDroppedAfterOneUpdate) {
  openWithSources(6);
  SoundBuffer* tone = makeTone(1);
  Voice* kept = audioSystem.createVoice(tone, 100, InterfaceSounds);
  Voice* released = audioSystem.createVoice(tone, 100, InterfaceSounds);
  audioSystem.releaseVoice(released);
  // Read after the release on purpose: a released voice that still waits keeps its block until the
  // next update, and that is the drop by one checked below.
  const int live = voicePool().liveCount();
  audioSystem.update();
  EXPECT_TRUE(kept->hasFlag(VoiceFlag::Finished));
  EXPECT_EQ(voicePool().liveCount(), live - 1) << "the released one-shot is freed";
  EXPECT_TRUE(audioSystem.waitingVoices().empty());
  // The voice is already finished, so its release frees the block at once, without another update.
  audioSystem.releaseVoice(kept);
  EXPECT_EQ(voicePool().liveCount(), live - 2);
}

TEST_F(VoiceScheduling, ABufferAtItsLimitOnlyTakesOverAQuieterVoiceOfItsOwn) {
  SoundBuffer* tone = makeTone(1);
  std::vector<Voice*> voices;
  for (int i = 0; i < 10; ++i) voices.push_back(loopAt(*tone, 10.0f + i));
  audioSystem.update();
  EXPECT_EQ(tone->instances, 10);

  // At 100 it is farther than the ten voices at 10 to 19 that share its buffer, so it has none to
  // take over from and goes on waiting.
  Voice* farther = loopAt(*tone, 100);
  audioSystem.update();
  EXPECT_FALSE(farther->holdsSource());

  Voice* nearer = loopAt(*tone, 1);
  fakeTicks += 1000;
  audioSystem.update();
  EXPECT_TRUE(nearer->holdsSource());
  // The voice at 19 was the quietest holder of this buffer. The newcomer replaces it, so instances
  // stays at the limit of ten.
  EXPECT_FALSE(voices.back()->holdsSource());
  EXPECT_EQ(tone->instances, 10);
  EXPECT_EQ(playingCount(), 10);
}

TEST_F(VoiceScheduling, LoopingVoicesWaitForARestedSourceAndAnEvictedOnePlaysAgain) {
  openWithSources(7);  // six sources besides the music, one of them for voices
  std::vector<SoundBuffer*> tones;
  std::vector<Voice*> loops;
  // Within one millisecond each voice, twice as near as the last, evicts the last one and starts on the front source,
  // until only the sources cut in this millisecond are left at the front.
  for (int k = 0; k < 7; ++k) {
    // The distances run 100, 50, 25 and so on to 1.5625. The first six voices use up the six
    // sources one after another; the seventh evicts loops[5] at 3.125 but finds only sources cut
    // at this same tick, so both are left without one.
    tones.push_back(makeTone(1));
    loops.push_back(loopAt(*tones.back(), 100.0f / static_cast<float>(1 << k)));
    audioSystem.update();
  }
  EXPECT_TRUE(loops[5]->hasFlag(VoiceFlag::Looping));
  EXPECT_FALSE(loops[5]->holdsSource());
  EXPECT_FALSE(loops[6]->holdsSource()) << "no rested source";
  EXPECT_EQ(tones[6]->instances, 0);
  // A cut source must rest 80 milliseconds: at 79 the loop still waits, and one more tick lets it
  // start.
  fakeTicks += 79;
  audioSystem.update();
  EXPECT_FALSE(loops[6]->holdsSource());
  fakeTicks += 1;
  audioSystem.update();
  EXPECT_TRUE(loops[6]->holdsSource());

  // With the nearest loop gone, loops[5] is the nearest voice still waiting, and the sources that
  // were not in use have had their rest.
  audioSystem.stopVoice(loops[6]);
  audioSystem.update();
  EXPECT_TRUE(loops[5]->holdsSource()) << "the evicted voice waited and plays again";
}

TEST_F(VoiceScheduling, ReleaseAndStopAccountForBufferInstances) {
  SoundBuffer* tone = makeTone(0.2f);
  Voice* loop = loopAt(*tone, 1);
  Voice* oneShot = audioSystem.createVoice(tone, 150, FlightSounds);
  audioSystem.update();
  ASSERT_EQ(tone->instances, 2);

  // The loop gives up its source and its buffer count here, but its block stays in the pool until
  // the next update.
  audioSystem.releaseVoice(loop);
  EXPECT_FALSE(loop->holdsSource()) << "a released looping voice stops at once";
  EXPECT_EQ(tone->instances, 1);

  audioSystem.releaseVoice(oneShot);
  EXPECT_TRUE(oneShot->holdsSource()) << "a released one-shot plays to its end";

  // This voice never got a source, so it was never counted in instances, and stopping it must not
  // lower the count.
  Voice* waiting = audioSystem.createVoice(tone, 150, FlightSounds);
  audioSystem.stopVoice(waiting);
  EXPECT_EQ(tone->instances, 1);
  const int live = voicePool().liveCount();
  audioSystem.update();
  // The stopped voice is freed although releaseVoice was not called for it. The one-shot is still
  // playing its 0.2 seconds and so is not among the two.
  EXPECT_EQ(voicePool().liveCount(), live - 2) << "the stopped waiting voice and the released loop are freed";
}

TEST_F(VoiceScheduling, AStoppedSoundIsReapedAndItsSourceReusedFirst) {
  SoundBuffer* tone = makeTone(0.05f);
  Voice* voice = audioSystem.createVoice(tone, 100, InterfaceSounds);
  audioSystem.update();
  ASSERT_TRUE(voice->holdsSource());
  // Noted now because the voice gives its source up when the sound ends. A source whose sound ran
  // out is the next one handed out, unlike one that was cut off and has to rest.
  const ALint source = voice->source;
  updateUntilStopped(voice);
  EXPECT_TRUE(voice->hasFlag(VoiceFlag::Finished));
  EXPECT_EQ(tone->instances, 0);
  Voice* next = audioSystem.createVoice(tone, 100, InterfaceSounds);
  audioSystem.update();
  EXPECT_EQ(next->source, source);
  // A finished voice stays allocated until its owner releases it, which is why its flags could
  // still be read above.
  audioSystem.releaseVoice(voice);
  audioSystem.releaseVoice(next);
}

TEST_F(VoiceScheduling, AFailedBufferPlaysNothingInsteadOfTheSourcesLastSound) {
  SoundBuffer* tone = makeTone(0.05f);
  Voice* first = audioSystem.createVoice(tone, 100, InterfaceSounds);
  audioSystem.update();
  const ALint source = first->source;
  updateUntilStopped(first);
  audioSystem.releaseVoice(first);
  // A buffer that was never loaded plays the part of one whose loading failed. It is declared
  // before the voice that points to it and outlives that voice's release.
  SoundBuffer failed;
  Voice* silent = audioSystem.createVoice(&failed, 100, InterfaceSounds);
  audioSystem.update();
  ASSERT_EQ(silent->source, source) << "the reaped source, which still had the tone attached";
  // Starts at -1 so that the 0 expected below must have come from OpenAL; 0 means that no buffer
  // is attached.
  ALint buffer = -1;
  alGetSourcei(silent->source, AL_BUFFER, &buffer);
  EXPECT_EQ(buffer, 0);
  updateUntilStopped(silent);
  EXPECT_TRUE(silent->hasFlag(VoiceFlag::Finished));
  audioSystem.releaseVoice(silent);
}

TEST_F(VoiceScheduling, NoVoiceIsMadeForANullBuffer) {
  EXPECT_EQ(audioSystem.createVoice(nullptr, 150, FlightSounds), nullptr);
  EXPECT_TRUE(audioSystem.waitingVoices().empty());
  audioSystem.update();
  EXPECT_EQ(playingCount(), 0);
}

TEST_F(VoiceScheduling, APausedWaitingVoiceEndsTheSchedulingPass) {
  SoundBuffer* tone = makeTone(1);
  Voice* paused = loopAt(*tone, 1, 100);
  audioSystem.pauseGroup(FlightSounds);
  // The group of this voice is not paused and sources are free, yet it gets none: the pass stops
  // at the paused voice and does not go on to those behind it.
  Voice* louder = audioSystem.createVoice(tone, 150, InterfaceSounds);
  louder->setLooping(true);
  audioSystem.update();
  EXPECT_FALSE(paused->holdsSource());
  EXPECT_FALSE(louder->holdsSource());
  audioSystem.resumeGroup(FlightSounds);
  audioSystem.update();
  EXPECT_TRUE(paused->holdsSource());
  EXPECT_TRUE(louder->holdsSource());
}

TEST_F(VoiceScheduling, PausingTheFlightGroupPausesItsPlayingSourcesOnly) {
  SoundBuffer* tone = makeTone(1);
  Voice* flight = loopAt(*tone, 1);
  Voice* menu = audioSystem.createVoice(tone, 100, InterfaceSounds);
  menu->setLooping(true);
  audioSystem.update();
  audioSystem.pauseGroup(FlightSounds);
  ALint state = 0;
  alGetSourcei(flight->source, AL_SOURCE_STATE, &state);
  EXPECT_EQ(state, AL_PAUSED);
  alGetSourcei(menu->source, AL_SOURCE_STATE, &state);
  EXPECT_EQ(state, AL_PLAYING);
  // The update must tell a paused source from a stopped one; otherwise it would reap the voice and
  // there would be nothing to resume.
  audioSystem.update();
  EXPECT_TRUE(flight->holdsSource()) << "a paused voice keeps its source";
  audioSystem.resumeGroup(FlightSounds);
  alGetSourcei(flight->source, AL_SOURCE_STATE, &state);
  EXPECT_EQ(state, AL_PLAYING);
}

TEST_F(VoiceScheduling, ASourcePlaysItsVoicesSettingsAndFocusLossPausesOnlyTheLoops) {
  struct Case {
    const char* what;
    uint32_t group;
    bool looping, relative;
    float gain, referenceDistance;
    // The source's state with the focus lost, then with the battle paused as well, then with the focus back; all
    // play once the battle resumes.
    ALint unfocused, battlePaused, refocused;
  };
  // Losing the focus pauses the two loops and lets the one-shot play on. When the focus returns,
  // the interface loop resumes, but the flight loop stays paused because its group still is. The
  // two kinds of pause therefore have to be tracked apart.
  const Case cases[] = {
      {"a flight loop", FlightSounds, true, false, 0.5f, 7, AL_PAUSED, AL_PAUSED, AL_PAUSED},
      {"a relative interface loop", InterfaceSounds, true, true, 1, 20, AL_PAUSED, AL_PAUSED, AL_PLAYING},
      {"a flight one-shot", FlightSounds, false, false, 0.25f, 3, AL_PLAYING, AL_PAUSED, AL_PAUSED},
  };
  const auto sourceGain = [](const Voice* voice) {
    ALfloat gain = 0;
    alGetSourcef(voice->source, AL_GAIN, &gain);
    return gain;
  };
  audioSystem.setEffectsVolume(0.6f);
  // Five seconds keep the one-shot playing through the checks that follow.
  SoundBuffer* tone = makeTone(5);
  std::vector<Voice*> voices;
  for (const Case& c : cases) {
    Voice* voice = audioSystem.createVoice(tone, 100, c.group);
    voice->setLooping(c.looping);
    voice->setRelative(c.relative);
    voice->setGain(c.gain);
    voice->setReferenceDistance(c.referenceDistance);
    voices.push_back(voice);
  }
  // The settings were made while the voices had no source, so this update has to carry them over
  // when it starts them.
  audioSystem.update();
  for (size_t i = 0; i < voices.size(); ++i) {
    const Case& c = cases[i];
    ASSERT_TRUE(voices[i]->holdsSource()) << c.what;
    const auto source = static_cast<ALuint>(voices[i]->source);
    ALint looping = -1, relative = -1;
    ALfloat referenceDistance = 0;
    alGetSourcei(source, AL_LOOPING, &looping);
    alGetSourcei(source, AL_SOURCE_RELATIVE, &relative);
    alGetSourcef(source, AL_REFERENCE_DISTANCE, &referenceDistance);
    // The source gets the product of both volumes, for example 0.6 * 0.5 = 0.3 for the flight
    // loop.
    EXPECT_FLOAT_EQ(sourceGain(voices[i]), 0.6f * c.gain) << c.what;
    EXPECT_EQ(looping == AL_TRUE, c.looping) << c.what;
    EXPECT_EQ(relative == AL_TRUE, c.relative) << c.what;
    EXPECT_FLOAT_EQ(referenceDistance, c.referenceDistance) << c.what;
  }
  // No update follows, so both changes must reach playing sources directly. The one-shot had a
  // gain of 0.25 from the start and shows the volume change alone: 0.2 * 0.25 = 0.05.
  audioSystem.setEffectsVolume(0.2f);
  voices[0]->setGain(0.25f);
  EXPECT_FLOAT_EQ(sourceGain(voices[0]), 0.05f) << "the voice's own gain under the new effects volume";
  EXPECT_FLOAT_EQ(sourceGain(voices[2]), 0.05f);

  // The member pointer picks the column of the table to compare with; null stands for the last
  // stage, where all three play.
  const auto expectStates = [&](ALint Case::*state) {
    for (size_t i = 0; i < voices.size(); ++i) {
      ALint now = 0;
      alGetSourcei(static_cast<ALuint>(voices[i]->source), AL_SOURCE_STATE, &now);
      EXPECT_EQ(now, state ? cases[i].*state : AL_PLAYING) << cases[i].what;
    }
  };
  audioSystem.pauseAll(true);
  expectStates(&Case::unfocused);
  audioSystem.pauseGroup(FlightSounds);
  expectStates(&Case::battlePaused);
  audioSystem.pauseAll(false);
  expectStates(&Case::refocused);
  audioSystem.resumeGroup(FlightSounds);
  expectStates(nullptr);
}

TEST_F(VoiceScheduling, AGroupStopFreesTheGroupsVoicesAndDetachesFreeSources) {
  SoundBuffer* tone = makeTone(1);
  loopAt(*tone, 1);
  audioSystem.createVoice(tone, 150, FlightSounds);
  Voice* menu = audioSystem.createVoice(tone, 100, InterfaceSounds);
  menu->setLooping(true);
  audioSystem.update();
  const int live = voicePool().liveCount();
  audioSystem.stopGroup(FlightSounds);
  // Both flight voices are freed at once, with no release and no update, so pointers to them must
  // not be used after a group stop.
  EXPECT_EQ(voicePool().liveCount(), live - 2);
  EXPECT_EQ(tone->instances, 1);
  EXPECT_TRUE(menu->holdsSource());
}

TEST_F(VoiceScheduling, TheListenerFollowsTheCameraAndSetsWhoIsLoudest) {
  Matrix3 orientation;
  orientation.c0 = Vector3(0, 0, -1);
  orientation.c1 = Vector3(0, 1, 0);
  orientation.c2 = Vector3(1, 0, 0);
  audioSystem.setListener(Vector3(100, 2, 3), Vector3(1, 0, 0), orientation);
  ALfloat position[3] = {};
  ALfloat frame[6] = {};
  alGetListenerfv(AL_POSITION, position);
  alGetListenerfv(AL_ORIENTATION, frame);
  // OpenAL returns the orientation as six floats, "at" first and then "up". With c2 = (1, 0, 0)
  // "at" is (-1, 0, 0), and the y of "up" is at index 4.
  EXPECT_EQ(position[0], 100);
  EXPECT_EQ(frame[0], -1) << "at is the negated third column";
  EXPECT_EQ(frame[4], 1) << "up is the second column";

  // Seven sources leave one for voices, so a single winner shows the order. The voice at x = 100
  // is at the listener, and the one at the origin is 100 away.
  openWithSources(7);
  audioSystem.setListener(Vector3(100, 0, 0), Vector3(), orientation);
  SoundBuffer* a = makeTone(1);
  SoundBuffer* b = makeTone(1);
  Voice* nearListener = loopAt(*a, 100);
  Voice* nearOrigin = loopAt(*b, 0);
  audioSystem.update();
  EXPECT_TRUE(nearListener->holdsSource());
  EXPECT_FALSE(nearOrigin->holdsSource());
}

TEST_F(VoiceScheduling, ADeviceChangeKeepsOwnedLoopingVoicesWhichPlayAgain) {
  SoundBuffer* tone = makeTone(1);
  Voice* loop = loopAt(*tone, 1);
  audioSystem.update();
  ASSERT_TRUE(loop->holdsSource());
  int reloads = 0;
  audioSystem.setResourceHooks([&reloads] { ++reloads; }, nullptr);
  ASSERT_TRUE(audioSystem.openDevice(""));
  EXPECT_EQ(reloads, 1);
  EXPECT_FALSE(loop->holdsSource());
  EXPECT_EQ(tone->instances, 0);
  tone->invalidate();  // the old device's buffer went with it
  tone = makeTone(1);
  // The voice outlives the device change, but its buffer does not, so the owner must point it to a
  // newly made one before the next update.
  loop->buffer = tone;
  audioSystem.update();
  EXPECT_TRUE(loop->holdsSource());
}

TEST_F(VoiceScheduling, WithoutADeviceVoicesWaitOrDropAndNothingIsLogged) {
  audioSystem.shutdown();
  SoundBuffer buffer;
  // With no device there are no sources at all, and the usual rule applies: the loop waits and the
  // one-shot is dropped as finished.
  Voice* loop = audioSystem.createVoice(&buffer, 150, FlightSounds);
  loop->setLooping(true);
  Voice* oneShot = audioSystem.createVoice(&buffer, 150, FlightSounds);
  audioSystem.update();
  audioSystem.setListener(Vector3(1, 2, 3), Vector3(), Matrix3());
  EXPECT_FALSE(loop->holdsSource());
  EXPECT_TRUE(oneShot->hasFlag(VoiceFlag::Finished));
  EXPECT_FALSE(buffer.load("Sounds/Missing.wav", false));
  EXPECT_THAT(logText(), Not(HasSubstr("ERROR")));
  audioSystem.releaseVoice(oneShot);
}

TEST(AlErrors, AfterSixteenReportedErrorsTheLogSaysSoOnceAndThenStaysQuiet) {
  ALCdevice* device = alcOpenDevice(nullptr);
  ASSERT_NE(device, nullptr);
  ALCcontext* context = alcCreateContext(device, nullptr);
  alcMakeContextCurrent(context);
  LogCapture lines;
  for (int i = 0; i < 20; ++i) {
    // No source has this name, so each call raises AL_INVALID_NAME. Twenty errors pass the limit
    // of sixteen and leave four that must add nothing to the log.
    alSourcePlay(0xFFFF);
    checkAlError("after playing sound");
  }
  const std::string text = lines.text();
  size_t count = 0;
  for (size_t at = text.find("OpenAL error after playing sound: Invalid Name"); at != std::string::npos;
       at = text.find("OpenAL error after playing sound", at + 1)) {
    ++count;
  }
  EXPECT_EQ(count, 16u);
  EXPECT_THAT(text, HasSubstr("Invalid Name\nNo more OpenAL errors will be reported.\n"));
  // The first and the last match are the same place, so the closing line occurs once.
  EXPECT_EQ(text.find("No more"), text.rfind("No more"));
  EXPECT_EQ(alErrorText(0x7777), "Unknown (30583)");
  // The context has to stop being current before it is destroyed, and it has to be gone before its
  // device can be closed.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context);
  alcCloseDevice(device);
}

}  // namespace
}  // namespace karvossa::testing
