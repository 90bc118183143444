/*
 * Runs scripted shows against a clock that the test sets by hand. A test queues steps with the add
 * calls, calls start, and then moves time with at, while keys and mouse buttons go straight to the
 * show. What the show reports at its end lands in the command list of RecordingMenus. The tests
 * that need files or sound change the resource locator and the audio system, which the whole
 * process shares, so they clear the locator before using it and again once they are done with it.
 */
#include "ui/slide_show.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/audio_system.h"
#include "audio/sound_buffer.h"
#include "core/resource_locator.h"
#include "platform/held_keys.h"
#include "tests/support/file_fixtures.h"
#include "tests/ui/widget_events.h"
#include "tools/datakit/formats/ogg_writer.h"
#include "tools/datakit/formats/sample_file_writer.h"

namespace karvossa {
namespace {

using testing::keyPress;
using testing::RecordingMenus;

// The command handed to the show, which must come back exactly once when the script runs out and
// not at all after Escape.
constexpr int32_t kStoryDone = 94;

class SlideShowTest : public ::testing::Test {
 protected:
  // Sets the menu clock and advances the show to it.
  void at(double t) {
    // The clock and the show get the same time. A key event carries no time of its own, so a step
    // begun by a press counts from the last frame set here.
    menus_.now = t;
    show_.advance(static_cast<float>(t));
  }
  // Gives back whether the show consumed the key, which many tests check along with the effect.
  bool pressKey(SDLKey key = SDLK_SPACE) { return show_.onKey(keyPress(key)); }

  // Declared before the show, so the show is destroyed first, while the handlers and the clock are
  // still installed.
  RecordingMenus menus_;
  SlideShow show_{kStoryDone};
};

TEST_F(SlideShowTest, ANarrationFadesInWaitsForAKeyAndFadesOutThenTheShowReportsItsEnd) {
  addNarration(show_, "Ah, good.");
  show_.start(10);
  // The fade takes one second from the start at 10, so half a second in gives a level of 0.5.
  at(10.5);
  ASSERT_NE(show_.currentText(), nullptr);
  EXPECT_EQ(*show_.currentText(), "Ah, good.");
  EXPECT_FLOAT_EQ(show_.textLevel(), 0.5f);
  EXPECT_FALSE(pressKey()) << "a key during a fade does not skip it";
  at(11.2);
  EXPECT_EQ(show_.currentStep(), SlideStep::WaitForClick);
  EXPECT_FLOAT_EQ(show_.textLevel(), 1);
  at(40);
  EXPECT_EQ(show_.currentStep(), SlideStep::WaitForClick) << "only input ends a wait";
  EXPECT_TRUE(pressKey());
  // The fade-out counts from the press at 40 and not from the start of the wait at about 11: a
  // quarter of a second in leaves 1 - 0.25 = 0.75.
  at(40.25);
  EXPECT_EQ(show_.currentStep(), SlideStep::TextFadeOut);
  EXPECT_FLOAT_EQ(show_.textLevel(), 0.75f);
  EXPECT_TRUE(menus_.commands.empty());
  at(41.1);
  EXPECT_EQ(show_.currentText(), nullptr);
  EXPECT_TRUE(show_.idle());
  EXPECT_EQ(menus_.commands, std::vector<int32_t>{kStoryDone});
}

TEST_F(SlideShowTest, TheClickHintRisesInHalfASecondAndFlashesTwiceEveryTwoAndAHalfAfterTen) {
  show_.addWaitForClick();
  show_.start(0);
  const struct {
    double elapsed;
    // In the first half second the hint climbs to 0.4, so 0.25 s gives 0.2. From 10 s on a 2.5 s
    // cycle runs: 10.2 is the top of the first flash, 12.6 is 0.1 s into the second cycle and half
    // way from 0.4 to 1, 13.1 is that cycle's second flash, and 10.9 and 13.4 are both 0.9 s in,
    // back at rest.
    float hint;
  } cases[] = {{0, 0},       {0.25, 0.2f}, {0.5, 0.4f},  {6, 0.4f},   {10.2, 1.0f},
               {10.9, 0.4f}, {12.6, 0.7f}, {13.1, 1.0f}, {13.4, 0.4f}};
  for (const auto& c : cases) {
    at(c.elapsed);
    EXPECT_NEAR(show_.hintLevel(), c.hint, 1e-4) << c.elapsed;
  }
}

TEST_F(SlideShowTest, PicturesFadeInFromBlackThenCrossFadeEvenFromThemselves) {
  // Unreadable pictures: the loader reports them and the script plays on with empty ones.
  show_.addImage("Images/Missing/first.jpg", 1.5f);
  // The same path again gives the same picture object, so current and previous may be equal during
  // a cross-fade. The fade must run all the same.
  show_.addImage("Images/Missing/first.jpg", 1.5f);
  show_.addImage("Images/Missing/second.jpg", 1.5f);
  show_.start(0);
  at(0.75);
  ASSERT_NE(show_.currentImage(), nullptr);
  EXPECT_EQ(show_.previousImage(), nullptr);
  EXPECT_FLOAT_EQ(show_.imageLevel(), 0.5f);
  const TiledImage* first = show_.currentImage();
  at(1.6);
  EXPECT_EQ(show_.currentImage(), first);
  EXPECT_EQ(show_.previousImage(), first);
  EXPECT_FALSE(show_.fullImage());
  // The second step began in the frame at 1.6 and lasts until 3.1, so this frame is already in the
  // third.
  at(3.2);
  EXPECT_NE(show_.currentImage(), first);
  EXPECT_EQ(show_.previousImage(), first);
}

TEST_F(SlideShowTest, AStepThatOverranItsTimeDoesNotShortenTheNext) {
  show_.addText("one", 1.0f);
  show_.addPause(1.0f);
  show_.start(0);
  // The text should have ended at 1, but the frame comes at 5. The pause counts from 5, not from
  // 1, or it would be over at once.
  at(5);
  EXPECT_EQ(show_.currentStep(), SlideStep::Pause);
  // Exactly one second has passed, and a pause that has just reached its length still stands. It
  // ends with the first frame beyond it.
  at(6);
  EXPECT_EQ(show_.currentStep(), SlideStep::Pause);
  at(6.01);
  EXPECT_TRUE(show_.idle());
  EXPECT_EQ(menus_.commands.size(), 1u);
}

TEST_F(SlideShowTest, AZeroSecondFadeEndsInTheFrameItStarts) {
  show_.addCaption("The verdict.", 0.5f);
  show_.addWaitForClick();
  show_.addTextFadeOut(0);
  show_.addPause(6);
  show_.start(0);
  at(1);
  EXPECT_TRUE(show_.captionMode());
  EXPECT_TRUE(pressKey());
  // The clock has not moved since the press, so no time at all has passed in the fade. It must
  // still end here, or the text would show for one frame more.
  at(1);
  EXPECT_EQ(show_.currentText(), nullptr);
  EXPECT_EQ(show_.currentStep(), SlideStep::Pause);
}

TEST_F(SlideShowTest, AFullScreenPictureDropsTheText) {
  show_.addText("words", 0);
  show_.addFullImage("Images/Missing/wide.jpg", 2);
  show_.start(0);
  // This frame finishes the text of zero length, so the picture's two seconds count from 0 and the
  // frame at 1 finds it half faded in.
  at(0);
  at(1);
  EXPECT_TRUE(show_.fullImage());
  EXPECT_EQ(show_.currentText(), nullptr);
  EXPECT_FLOAT_EQ(show_.imageLevel(), 0.5f);
}

TEST_F(SlideShowTest, EscapeStopsTheShowsMusicAndClearsItWithoutAReport) {
  testing::ScratchDirectory root;
  resourceLocator.clear();
  addSearchRoot(root.path());
  // One second of mono sound at a constant level: 22050 samples at 22050 per second.
  const std::vector<uint8_t> track = encodeOggVorbis(std::vector<float>(22050, 0.1f), 1, 22050, 0.1f);
  testing::writeBytes(root.at("Music/theme.ogg"), std::string(track.begin(), track.end()));
  show_.addMusic("Music/theme.ogg");
  // The locator is emptied before the show starts, so the track has to be found when it is added
  // and not when its step is reached.
  resourceLocator.clear();
  show_.addPause(5);
  show_.start(0);
  at(1);
  EXPECT_NE(audioSystem.music(), nullptr);
  EXPECT_FALSE(pressKey(SDLK_ESCAPE)) << "Escape is left to the screens";
  EXPECT_EQ(audioSystem.music(), nullptr);
  EXPECT_TRUE(show_.idle());
  // Well past the end of the five second pause, where a show that was still running would have
  // sent its command.
  at(10);
  EXPECT_TRUE(menus_.commands.empty());
}

TEST_F(SlideShowTest, AStoryTrackThatCannotBeReadIsSilenceAndSaysNothing) {
  testing::ScratchDirectory root;
  resourceLocator.clear();
  addSearchRoot(root.path());
  testing::writeBytes(root.at("Music/empty.ogg"), "");
  ASSERT_TRUE(audioSystem.openDevice("")) << "needs ALSOFT_DRIVERS=null";
  // Capturing starts after the device is open, so only what the shows themselves log is counted.
  testing::LogCapture logged;
  // Two ways to fail: the first track does not exist under the root, the second exists but has no
  // bytes.
  for (const char* track : {"Music/Default/intro music.ogg", "Music/empty.ogg"}) {
    show_.reset();
    show_.addMusic(track);
    show_.addPause(5);
    show_.start(0);
    at(1);
    EXPECT_EQ(audioSystem.music(), nullptr) << track;
  }
  show_.reset();
  EXPECT_EQ(logged.text(), "");
  audioSystem.shutdown();
  resourceLocator.clear();
}

// A replayed story after a device change: its own sound must not play a new-device buffer sharing the old id.
TEST_F(SlideShowTest, ItsOwnSoundIsLoadedAgainOnANewAudioDevice) {
  testing::ScratchDirectory root;
  resourceLocator.clear();
  addSearchRoot(root.path());
  const std::vector<uint8_t> wav = writeWavFile(std::vector<int16_t>(2205, 1000), 1, 22050);
  testing::writeBytes(root.at("Sounds/door.wav"), std::string(wav.begin(), wav.end()));
  // Plays the sound in a fresh show and gives the byte size of the buffer its voice holds. The
  // size tells which buffer was really used, which the id alone cannot.
  const auto playedBytes = [&] {
    show_.reset();
    show_.addSound("Sounds/door.wav");
    show_.start(0);
    at(0);
    ALint size = 0;
    alGetBufferi(static_cast<ALuint>(audioSystem.waitingVoices().back()->buffer->id), AL_SIZE, &size);
    audioSystem.stopAll();
    return size;
  };
  ASSERT_TRUE(audioSystem.openDevice("")) << "needs ALSOFT_DRIVERS=null";
  // 2205 samples of two bytes each make 4410.
  EXPECT_EQ(playedBytes(), 4410);
  ASSERT_TRUE(audioSystem.openDevice(""));
  ALuint other = 0;
  // A buffer made on the new device may get the id the old sound had. It holds only 20 bytes, so a
  // show that kept the old id would give 20 instead of 4410.
  alGenBuffers(1, &other);
  const int16_t click[10] = {};
  alBufferData(other, AL_FORMAT_MONO16, click, sizeof click, 22050);
  EXPECT_EQ(playedBytes(), 4410);
  // The show is a fixture member and outlives this body, so its buffers are given back here, while
  // the audio context they belong to still exists.
  show_.releaseMedia();
  alDeleteBuffers(1, &other);
  audioSystem.shutdown();
  resourceLocator.clear();
}

TEST_F(SlideShowTest, AMouseButtonEndsAWaitOnlyWhenItGoesDown) {
  show_.addWaitForClick();
  show_.addPause(1);
  show_.start(0);
  // No frame is run in this test: start already stands at the wait, and a press moves on to the
  // next step at once.
  EXPECT_FALSE(show_.onMouseButton(testing::buttonRelease(10, 10)));
  EXPECT_TRUE(show_.onMouseButton(testing::buttonPress(10, 10)));
  EXPECT_EQ(show_.currentStep(), SlideStep::Pause);
}

TEST_F(SlideShowTest, AHeldKeyEndsOneWaitItsRepeatsEndNone) {
  show_.addWaitForClick();
  show_.addWaitForClick();
  show_.addPause(1);
  show_.start(0);
  EXPECT_TRUE(pressKey());
  SDL_KeyboardEvent repeat = keyPress(SDLK_SPACE);
  // The record differs from a fresh press only in its type, so the type alone must tell the show
  // that the key is held.
  repeat.type = kKeyRepeat;
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(show_.onKey(repeat));
  EXPECT_EQ(show_.currentStep(), SlideStep::WaitForClick) << "the second wait still stands";
  EXPECT_TRUE(pressKey());
  EXPECT_EQ(show_.currentStep(), SlideStep::Pause);
}

TEST_F(SlideShowTest, TheIntroPlaysItsNarrationsInOrderAndEndsWithTheStory) {
  buildIntroShow(show_);
  show_.start(0);
  std::vector<std::string> waitedOn;
  // Quarter second frames, with a limit of 400 seconds so that a show that gets stuck fails the
  // test instead of looping for ever.
  for (double t = 0; t < 400 && !show_.idle(); t += 0.25) {
    at(t);
    if (show_.currentStep() != SlideStep::WaitForClick) continue;
    // Each wait of the intro must have a text on screen, since the pointer is used unchecked.
    waitedOn.push_back(*show_.currentText());
    EXPECT_TRUE(pressKey());
  }
  EXPECT_TRUE(show_.idle());
  EXPECT_EQ(menus_.commands, std::vector<int32_t>{kStoryDone});
  // An assertion that stops the test, because the fixed indexes below would otherwise read past
  // the end.
  ASSERT_EQ(waitedOn.size(), 18u);
  EXPECT_EQ(waitedOn.front(), "Ah, good.  You're awake.");
  EXPECT_EQ(waitedOn[13], "Now, open your eyes.");
  EXPECT_EQ(waitedOn[16], "Oh and, by the way- welcome back to reality.");
  EXPECT_EQ(std::count(waitedOn[2].begin(), waitedOn[2].end(), '\n'), 1) << "one forced line break";
  EXPECT_NE(waitedOn.back().find("\n\n"), std::string::npos) << "the verdict's paragraphs";
  for (const std::string& text : waitedOn) {
    // Line breaks and printable ASCII only. A byte above 127 fails whether char is signed or not.
    for (char c : text) EXPECT_TRUE(c == '\n' || (c >= 32 && c <= 126)) << text;
  }
  EXPECT_EQ(audioSystem.music(), nullptr) << "the music stops before the end";
}

}  // namespace
}  // namespace karvossa
