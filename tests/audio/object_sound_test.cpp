#include "audio/object_sound.h"

#include <gtest/gtest.h>

#include "tests/audio/audio_fixture.h"

namespace karvossa::testing {
namespace {

class ObjectSound : public AudioTest {
 protected:
  // A body at (10, 0, 0) turned a quarter round the up axis (its right axis points along -z), moving along x.
  ObjectSoundPlace body() const {
    ObjectSoundPlace place;
    place.position = Vector3(10, 0, 0);
    place.orientation = Matrix3(Vector3(0, 0, -1), Vector3(0, 1, 0), Vector3(1, 0, 0));
    place.velocity = Vector3(3, 0, 0);
    return place;
  }
};

TEST_F(ObjectSound, AnotherObjectIsHeardAtItsPlaceWithTheOffsetInItsFrame) {
  SoundBuffer* tone = makeTone(1);
  Voice* voice = playObjectSound(body(), tone, Vector3(1, 2, 0), 5, true);
  ASSERT_NE(voice, nullptr) << "a looping voice goes to the caller";
  EXPECT_EQ(voice->priority, 150);
  EXPECT_EQ(voice->groupMask, FlightSounds);
  EXPECT_FALSE(voice->hasFlag(VoiceFlag::Relative));
  EXPECT_TRUE(voice->hasFlag(VoiceFlag::Looping));
  EXPECT_EQ(voice->position, Vector3(10, 2, -1));
  EXPECT_EQ(voice->velocity, Vector3(3, 0, 0));
  EXPECT_EQ(voice->referenceDistance, 5);
  audioSystem.stopVoice(voice);
}

TEST_F(ObjectSound, TheFollowedObjectIsHeardRelativeToTheListenerWhereItsPlaceSaysItIs) {
  ObjectSoundPlace place = body();
  place.followedByCamera = true;
  Voice* voice = playObjectSound(place, makeTone(1), Vector3(1, 2, 0), 3, true);
  ASSERT_NE(voice, nullptr);
  EXPECT_EQ(voice->priority, 100);
  EXPECT_TRUE(voice->hasFlag(VoiceFlag::Relative));
  EXPECT_EQ(voice->position, Vector3(10, 2, -1)) << "the place is given in the listener's frame";
  EXPECT_EQ(voice->velocity, Vector3(3, 0, 0));
  audioSystem.update();
  EXPECT_TRUE(voice->holdsSource());
  audioSystem.releaseVoice(voice);
}

TEST_F(ObjectSound, AOneShotIsReleasedAtOnceAndStillPlays) {
  EXPECT_EQ(playObjectSound(body(), makeTone(1), Vector3(), 4, false), nullptr);
  ASSERT_EQ(audioSystem.waitingVoices().size(), 1u);
  const Voice* voice = audioSystem.waitingVoices().back();
  EXPECT_TRUE(voice->hasFlag(VoiceFlag::Released));
  EXPECT_FALSE(voice->hasFlag(VoiceFlag::Looping));
  EXPECT_EQ(voice->position, Vector3(10, 0, 0));
  audioSystem.update();
  EXPECT_EQ(playingCount(), 1);
}

TEST_F(ObjectSound, ANullBufferPlaysNothing) {
  EXPECT_EQ(playObjectSound(body(), nullptr, Vector3(), 4, true), nullptr);
  EXPECT_TRUE(audioSystem.waitingVoices().empty());
}

}  // namespace
}  // namespace karvossa::testing
