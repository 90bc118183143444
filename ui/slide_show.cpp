/*
 * Plays a queue of steps: texts and pictures that fade, pauses, waits for a click, music and
 * sounds. The add methods load the media at once and queue steps that only point to it, while the
 * show itself owns the texts, pictures, music files and sound buffers. start() enters the first
 * step; after that each draw() passes the steps that are over and renders what is left on show.
 * nextStep() does what a step needs on entry, stepDone() sets its fade level and does what it
 * needs at its end. When the last step is over, the show empties itself and runs its widget's
 * command through activate().
 */
#include "ui/slide_show.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "audio/audio_system.h"
#include "audio/memory_file.h"
#include "audio/music_tracks.h"
#include "audio/sound_buffer.h"
#include "base/global_order.h"
#include "platform/held_keys.h"
#include "render/font.h"
#include "render/gl_caps.h"
#include "render/shared_media.h"
#include "render/tiled_image.h"
#include "ui/menu_hooks.h"
#include "ui/scene_visibility.h"
#include "ui/widget_drawing.h"
#include "world/world.h"

namespace karvossa {

// The order in which globals of different source files are built is otherwise unspecified. The
// constructor's clear() finds no music files, so it does not touch the audio system.
[[gnu::init_priority(global_order::kUi)]] SlideShow slideShow(94);

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kFramedTop = 316;

}  // namespace

SlideShow::SlideShow(int32_t commandId) : Widget(commandId, nullptr) { clear(); }

SlideShow::~SlideShow() { clear(); }

// Forgets the pointers and steps before freeing what they point to. The sounds stay: their buffers
// serve later shows, and addSound() reuses them while the audio device is the same.
void SlideShow::clear() {
  currentText_ = nullptr;
  currentImage_ = nullptr;
  previousImage_ = nullptr;
  steps_.clear();
  pictures_.clear();
  texts_.clear();
  // The music stream reads the file it plays: stop it before the bytes go.
  for (auto& [name, file] : musicFiles_) {
    // Stops only a track that belongs to this show; any other music plays on.
    if (audioSystem.music() == file.get()) audioSystem.playMusic(nullptr, true);
  }
  musicFiles_.clear();
}

// Also puts the two display modes back, which clear() leaves as the last text and picture set
// them.
void SlideShow::reset() {
  clear();
  captionMode_ = false;
  fullImage_ = false;
}

void SlideShow::releaseMedia() {
  reset();
  // A buffer of a closed device is no longer ours to delete.
  for (auto& [name, sound] : sounds_) {
    if (sound.device != audioSystem.deviceGeneration()) sound.buffer->invalidate();
  }
  sounds_.clear();
}

// Copies the text, so the caller's may be a temporary. Steps keep the returned address, so texts_
// has to be a container that leaves its elements in place as it grows.
const std::string* SlideShow::keepText(std::string_view text) { return &texts_.emplace_back(text); }

// Keeps one image per name, so a picture that returns later in a show shares its image with the
// earlier step. The pointer stays valid until clear(), as the map holds the image through a
// unique_ptr.
TiledImage* SlideShow::loadPicture(const std::string& name) {
  std::unique_ptr<TiledImage>& picture = pictures_[name];
  if (!picture) picture = std::make_unique<TiledImage>();
  picture->load(name);
  return picture.get();
}

void SlideShow::addText(std::string_view text, float seconds) {
  queue({.kind = SlideStep::TextFadeIn, .text = keepText(text), .seconds = seconds});
}

void SlideShow::addCaption(std::string_view text, float seconds) {
  queue({.kind = SlideStep::CaptionFadeIn, .text = keepText(text), .seconds = seconds});
}

void SlideShow::addTextFadeOut(float seconds) { queue({.kind = SlideStep::TextFadeOut, .seconds = seconds}); }

void SlideShow::addImage(const std::string& pictureName, float seconds) {
  queue({.kind = SlideStep::ImageCrossFade, .picture = loadPicture(pictureName), .seconds = seconds});
}

void SlideShow::addFullImage(const std::string& pictureName, float seconds) {
  queue({.kind = SlideStep::FullImageFadeIn, .picture = loadPicture(pictureName), .seconds = seconds});
}

void SlideShow::addImageFadeOut(float seconds) { queue({.kind = SlideStep::ImageFadeOut, .seconds = seconds}); }

void SlideShow::addPause(float seconds) { queue({.kind = SlideStep::Pause, .seconds = seconds}); }

void SlideShow::addWaitForClick() { queue({.kind = SlideStep::WaitForClick}); }

// An empty name queues a null track, which ends the music when its turn comes. A file is loaded
// once per name and kept until clear(), even if it turned out to hold nothing.
void SlideShow::addMusic(const std::string& trackName) {
  const MemoryFile* music = nullptr;
  if (!trackName.empty()) {
    std::unique_ptr<MemoryFile>& file = musicFiles_[trackName];
    if (!file) {
      file = std::make_unique<MemoryFile>();
      file->load(trackName);
    }
    // A track that cannot be read is silence, and says nothing, as a missing track of the playlist does.
    if (file->holdsBytes()) music = file.get();
  }
  queue({.kind = SlideStep::PlayMusic, .music = music});
}

void SlideShow::addSound(const std::string& soundName) {
  ShowSound& sound = sounds_[soundName];
  const uint32_t device = audioSystem.deviceGeneration();
  // A buffer loaded for an earlier device is invalidated and filled again in the same object, so
  // steps already queued with its address remain valid.
  if (!sound.buffer || sound.device != device) {
    if (sound.buffer) {
      sound.buffer->invalidate();
    } else {
      sound.buffer = std::make_unique<SoundBuffer>();
    }
    sound.buffer->load(soundName, false);
    sound.device = device;
  }
  queue({.kind = SlideStep::PlaySound, .sound = sound.buffer.get()});
}

// Call it after the steps are queued: with an empty queue it ends the show at once and runs the
// command. The time has to come from the same clock as draw()'s.
void SlideShow::start(double now) { nextStep(static_cast<float>(now)); }

void SlideShow::nextStep(float t) {
  if (steps_.empty()) {
    // Clearing comes before activate(): the other way round, steps queued by the command would be
    // wiped at once.
    clear();
    activate();
    stepStart_ = t;
    return;
  }
  const Step& head = steps_.front();
  switch (head.kind) {
    case SlideStep::TextFadeIn:
    case SlideStep::CaptionFadeIn:
      currentText_ = head.text;
      captionMode_ = head.kind == SlideStep::CaptionFadeIn;
      break;
    case SlideStep::ImageCrossFade:
      // Null for the first picture, which renderPicture() then fades in from black.
      previousImage_ = currentImage_;
      currentImage_ = head.picture;
      fullImage_ = false;
      break;
    case SlideStep::FullImageFadeIn:
      // A full picture covers the screen, so the text goes at once, without a fade.
      currentText_ = nullptr;
      currentImage_ = head.picture;
      fullImage_ = true;
      break;
    case SlideStep::PlayMusic:
      audioSystem.playMusic(head.music, true);
      break;
    default:
      break;
  }
  // The previous picture lives only as long as its cross-fade; from the next step on the current
  // one is drawn alone.
  if (head.kind != SlideStep::ImageCrossFade) previousImage_ = nullptr;
  // Counts from the frame that noticed the end, not from the exact end: a fade of 1 s noticed at
  // 1.02 s starts its successor at 1.02, so a show runs slightly longer than the sum of its steps.
  stepStart_ = t;
}

SlideStep SlideShow::currentStep() const { return steps_.empty() ? SlideStep::Pause : steps_.front().kind; }

bool SlideShow::stepDone(const Step& step, float elapsed) {
  // A zero-length fade is over at once (the division gives infinity or NaN, both of which end it).
  const float progress = step.seconds > 0 ? elapsed / step.seconds : 1.0f;
  switch (step.kind) {
    case SlideStep::TextFadeIn:
    case SlideStep::CaptionFadeIn:
      textLevel_ = std::min(progress, 1.0f);
      return progress >= 1;
    case SlideStep::TextFadeOut:
      textLevel_ = std::max(1 - progress, 0.0f);
      if (progress < 1) return false;
      // advance() sets the level back to 1 on the next frame, so a text that was kept would
      // reappear at full brightness.
      currentText_ = nullptr;
      return true;
    case SlideStep::ImageCrossFade:
    case SlideStep::FullImageFadeIn:
      imageLevel_ = std::min(progress, 1.0f);
      return progress >= 1;
    case SlideStep::ImageFadeOut:
      imageLevel_ = std::max(1 - progress, 0.0f);
      if (progress < 1) return false;
      currentImage_ = nullptr;
      return true;
    case SlideStep::Pause:
      // Unlike a fade, a pause of 0 s is not over in the frame that enters it, since the elapsed
      // time must exceed it.
      return elapsed > step.seconds;
    case SlideStep::WaitForClick: {
      // The hint rises to 0.4 within half a second: after 0.25 s it stands at 0.2.
      hintLevel_ = std::min(1.0f, 2 * elapsed) * 0.4f;
      if (elapsed > 10) {
        // Two flashes within 0.8 s, every 2.5 s, once ten seconds have gone by.
        const float phase = std::fmod(elapsed - 10, 2.5f);
        // The cosine has a period of 0.4 s. It adds nothing at phase 0 and 0.8, so the flashes
        // join the steady level without a jump, and 0.6 at phase 0.2, which makes 1.0.
        if (phase < 0.8f) hintLevel_ += 0.3f - 0.3f * std::cos(5 * kPi * phase);
      }
      // Time never ends a wait; only endWait() does.
      return false;
    }
    case SlideStep::PlayMusic:
      // The track was started on entry, in nextStep(), so the step is over at its first check.
      return true;
    case SlideStep::PlaySound:
      // Played here because the step is removed straight afterwards, so the sound is heard once.
      playInterfaceSound(step.sound, InterfaceSounds);
      return true;
  }
  return false;
}

void SlideShow::advance(float t) {
  // What no running step fades is shown at full strength; stepDone() then lowers the level of the
  // one that is fading.
  textLevel_ = imageLevel_ = hintLevel_ = 1;
  // Several steps may pass in one frame, as those without a duration do. Once the queue is empty
  // the loop is not entered, so later frames do not run the command again.
  while (!steps_.empty() && stepDone(steps_.front(), t - stepStart_)) {
    steps_.pop_front();
    nextStep(t);
  }
}

void SlideShow::draw(float t) {
  advance(t);
  render();
}

// Draws from the pointers and levels that advance() left and changes none of them. It expects a 2D
// overlay to be open and leaves one open. Text fades by brightness, which on the black background
// looks the same as transparency.
void SlideShow::render() const {
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (!steps_.empty() && steps_.front().kind == SlideStep::WaitForClick) {
    glColor4f(hintLevel_, hintLevel_, hintLevel_, 1);
    standardFont.drawText("Click to continue", {0, 0}, {924, 668}, AlignRight | AlignBottom);
  }
  if (currentText_) {
    glColor4f(textLevel_, textLevel_, textLevel_, 1);
    if (captionMode_) {
      // A caption is laid out in a space of 800 by 600 whatever the screen size, so the open
      // overlay is swapped for that one and then restored for the picture and the caller.
      endOverlay2D();
      beginOverlay2D(800, 600);
      standardFont.drawText(*currentText_, {100, 0}, {700, 600}, WordWrap | AlignCentre | AlignMiddle);
      endOverlay2D();
      beginOverlay2D(screenSize().x, screenSize().y);
    } else {
      // The text grows upwards from 300, which leaves 16 pixels above a framed picture.
      standardFont.drawText(*currentText_, {112, 0}, {912, 300}, WordWrap | AlignCentre | AlignBottom);
    }
  }
  if (currentImage_) renderPicture();
}

void SlideShow::renderPicture() const {
  if (fullImage_) {
    // The exact comparison works because advance() sets the level to 1 and stepDone() caps it
    // there.
    if (imageLevel_ == 1) {
      glDisable(GL_BLEND);
      glColor4f(1, 1, 1, 1);
    } else {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glColor4f(1, 1, 1, imageLevel_);
    }
    currentImage_->draw(0, 0, static_cast<float>(screenSize().x), static_cast<float>(screenSize().y));
    return;
  }
  // Centres a picture across the screen at its own size: one 400 wide on a screen of 1024 runs
  // from 312 to 712.
  const auto frame = [](const TiledImage& picture) {
    const Vector2i size = picture.size();
    const int x0 = screenSize().x / 2 - size.x / 2;
    return Rect{x0, kFramedTop, x0 + size.x, kFramedTop + size.y};
  };
  const Rect current = frame(*currentImage_);
  glDisable(GL_BLEND);
  if (previousImage_) {
    glColor4f(1, 1, 1, 1);
    currentImage_->draw(current.x0, current.y0, current.x1, current.y1);
    // The previous picture weighs 1 - level over the current one.
    const Rect previous = frame(*previousImage_);
    glEnable(GL_BLEND);
    // The factors are swapped from the usual ones: at level 0.25 the previous picture, if opaque
    // itself, counts for 0.75 and the current one beneath it for 0.25.
    glBlendFunc(GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA);
    glColor4f(1, 1, 1, imageLevel_);
    previousImage_->draw(previous.x0, previous.y0, previous.x1, previous.y1);
    glColor4f(0.5f, 0.5f, 0.5f, 1);
  } else {
    // With blending off the picture fades by brightness. This serves the first picture, a
    // fade-out, and every step after a cross-fade, where the level is 1.
    glColor4f(imageLevel_, imageLevel_, imageLevel_, 1);
    currentImage_->draw(current.x0, current.y0, current.x1, current.y1);
    // Half transparent, so the outline fades with the picture; over black at level 1 it gives the
    // same grey as the cross-fade's outline.
    glColor4f(imageLevel_, imageLevel_, imageLevel_, 0.5f);
  }
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  outlineRect(current, 1.5f);
}

// Does nothing outside a wait, so keys and clicks cannot cut a fade or a pause short. The next
// step starts at menuNow(), which has to run on the clock that draw() is given.
bool SlideShow::endWait() {
  if (steps_.empty() || steps_.front().kind != SlideStep::WaitForClick) return false;
  steps_.pop_front();
  nextStep(static_cast<float>(menuNow()));
  return true;
}

bool SlideShow::onKey(const SDL_KeyboardEvent& event) {
  // Escape drops the whole show without running its command, and returns false so that the caller
  // can still act on the key.
  if (event.keysym.sym == SDLK_ESCAPE) {
    clear();
    return false;
  }
  // A key held through a narration must not walk on through the ones after it.
  if (isKeyRepeat(event)) return false;
  return endWait();
}

// Any button counts, but only its press, so one click cannot end two waits.
bool SlideShow::onMouseButton(const SDL_MouseButtonEvent& event) { return event.state == SDL_PRESSED && endWait(); }

// A picture queued just before stays up through all three steps. The reader sets the length of the
// wait; the fades add two seconds.
void addNarration(SlideShow& show, std::string_view text) {
  show.addText(text, 1.0f);
  show.addWaitForClick();
  show.addTextFadeOut(1.0f);
}

// Only queues the intro, with all its pictures and sounds loaded before the first one is shown;
// the caller still has to start() it. The scene is hidden, the world paused and the music mode set
// to silence beforehand, so the show's own track is what plays.
void buildIntroShow(SlideShow& show) {
  setSceneVisible(false);
  world.setPaused(true, secondsSinceStart());
  setMusicMode(MusicMode::Silence);
  // Steps left from an earlier show would otherwise play first.
  show.reset();

  constexpr float kCrossFade = 1.5f;
  const auto picture = [&](const char* name) { show.addImage(name, kCrossFade); };
  const auto narrate = [&](std::string_view text) { addNarration(show, text); };

  show.addMusic("Music/Default/intro music.ogg");
  show.addPause(1.0f);
  picture("Images/Intro/01.jpg");
  narrate("Ah, good.  You're awake.");
  narrate(
      "Welcome to a new world.  You will not remember who you are, or why you are lying in this chamber.  That is "
      "to be expected.");
  picture("Images/Intro/02.jpg");
  narrate(
      "You have spent a long time in transportation stasis, and loss of memory is a common side effect.\nIn most "
      "cases it passes.");
  picture("Images/Intro/01.jpg");
  narrate(
      "You are aboard the military vessel UED Varorove, in deep space, very far from home.  This ship is your home "
      "now.");
  picture("Images/Intro/03.jpg");
  narrate("Let me help your memory along with a story.  Close your eyes, and imagine.");
  picture("Images/Intro/04.jpg");
  narrate(
      "Earth.  Few colonists have ever seen her with their own eyes, and nothing they have found among the stars "
      "has matched her beauty.");
  picture("Images/Intro/05.jpg");
  narrate(
      "In time, travellers left Earth to cross the dark.  Then came the years of first contact, when we learned "
      "that we share the galaxy with many races.");
  picture("Images/Intro/06.jpg");
  narrate(
      "At home, Earth's nations were in conflict, as they had always been.  The conflict became war, and the war "
      "reached into orbit.");
  picture("Images/Intro/07.jpg");
  narrate(
      "It took the threat of the alien races to end it.  The nations united as the United Earth, under a single "
      "government.");
  // Without a picture of its own, this narration keeps the one before it on show.
  narrate(
      "Years later a rebellion rose against that government.  The rebels claimed that the rights of the "
      "individual had been crushed beneath it.");
  picture("Images/Intro/08.jpg");
  narrate(
      "The uprising took one city and a handful of ships before it failed.  What was left of it scattered into "
      "the dark and became the pirate clans.");
  narrate(
      "So Earth fought two wars at once: the rebellion within, and the alien attacks that grew bolder every "
      "year.");
  picture("Images/Intro/09.jpg");
  narrate(
      "The military found its answer.  Lawbreakers are sentenced to fight among the stars for their freedom, and "
      "rebels now defend the United Earth they once fought.");
  narrate("Now, open your eyes.");
  picture("Images/Intro/01.jpg");
  narrate("Those images were your own memories.  Your day in court was among them.");
  narrate("My job here is done.  The guards will come shortly to take you to your cell.");
  picture("Images/Intro/03.jpg");
  narrate("Oh and, by the way- welcome back to reality.");
  // The picture has to go first: the caption is centred on the screen and would overlap it.
  show.addImageFadeOut(kCrossFade);
  show.addCaption(
      "You have been found guilty of crimes against the United Earth.\n\n"
      "You will repay your debt to society by fighting, with other inmates, against the most dangerous battleships "
      "of our enemies.  You will most likely die, or suffer, in the attempt, and your chance of freedom is very "
      "small.  It is a chance worth fighting for.\n\n"
      "Judge of the Supreme High Court of the United Earth",
      0.5f);
  show.addWaitForClick();
  // A fade of no length, so the caption vanishes, the door sounds and the music stops in one
  // frame.
  show.addTextFadeOut(0.0f);
  show.addSound("Sounds/Menu/Jaildoor2.wav");
  show.addMusic("");
  // Keeps the screen black for six seconds after the sound begins; then the queue is empty and the
  // show's command runs.
  show.addPause(6.0f);
}

}  // namespace karvossa
