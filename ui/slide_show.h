// The intro story: a full-screen widget playing a scripted queue of timed steps: pictures that cross-fade,
// narrations that fade in and out, pauses, waits for a click, a caption, music and sounds. When the queue runs
// dry the show clears itself and reports its command (the story is done); Escape clears it without a report.
// The show owns what its steps refer to: pictures, texts and music files until the next clear, sounds until the
// widget is destroyed. A file that cannot be read is reported by its loader and the script plays on.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "ui/widget.h"

namespace karvossa {

class MemoryFile;
class SoundBuffer;
class TiledImage;

// Step kinds, numbered as stored.
enum class SlideStep : int {
  TextFadeIn = 0,
  TextFadeOut = 1,
  ImageCrossFade = 2,
  ImageFadeOut = 3,
  CaptionFadeIn = 4,
  Pause = 5,
  WaitForClick = 6,
  FullImageFadeIn = 8,
  PlayMusic = 9,
  PlaySound = 10,
};

class SlideShow final : public Widget {
 public:
  explicit SlideShow(int32_t commandId);
  ~SlideShow() override;

  // Drops the queue, the pictures, texts and music files (stopping the music when it is one of them).
  void clear();
  // Clears, and leaves caption and full-screen mode.
  void reset();
  // Resets and also frees the sounds: before the audio device closes.
  void releaseMedia();

  void addText(std::string_view text, float seconds);
  void addCaption(std::string_view text, float seconds);
  void addTextFadeOut(float seconds);
  void addImage(const std::string& pictureName, float seconds);
  void addFullImage(const std::string& pictureName, float seconds);
  void addImageFadeOut(float seconds);
  void addPause(float seconds);
  void addWaitForClick();
  // An empty name stops the music.
  void addMusic(const std::string& trackName);
  void addSound(const std::string& soundName);

  // Begins the first queued step at menu time now.
  void start(double now);
  // Begins the head step at t; with the queue empty, clears and reports the command.
  void nextStep(float t);

  // Advances the queue to the menu time t, then draws on the 1024 x 768 menu canvas.
  void draw(float t) override;
  bool onKey(const SDL_KeyboardEvent& event) override;
  bool onMouseButton(const SDL_MouseButtonEvent& event) override;

  // What the show is at after the last advance, for the menus and tests.
  bool idle() const { return steps_.empty(); }
  SlideStep currentStep() const;
  const std::string* currentText() const { return currentText_; }
  bool captionMode() const { return captionMode_; }
  const TiledImage* currentImage() const { return currentImage_; }
  const TiledImage* previousImage() const { return previousImage_; }
  bool fullImage() const { return fullImage_; }
  float textLevel() const { return textLevel_; }
  float imageLevel() const { return imageLevel_; }
  float hintLevel() const { return hintLevel_; }
  // Advances without drawing.
  void advance(float t);

 private:
  struct Step {
    SlideStep kind;
    const std::string* text = nullptr;
    TiledImage* picture = nullptr;
    const MemoryFile* music = nullptr;
    SoundBuffer* sound = nullptr;
    float seconds = 0;
  };

  void queue(const Step& step) { steps_.push_back(step); }
  const std::string* keepText(std::string_view text);
  TiledImage* loadPicture(const std::string& name);
  // One step's share of an advance: false while it keeps playing.
  bool stepDone(const Step& step, float elapsed);
  void render() const;
  void renderPicture() const;
  // A key or press while waiting for one ends the wait.
  bool endWait();

  std::deque<Step> steps_;
  std::map<std::string, std::unique_ptr<TiledImage>> pictures_;
  std::map<std::string, std::unique_ptr<MemoryFile>> musicFiles_;
  // The show loads its own sounds; each remembers the device it was loaded on, so that it is loaded again
  // after a device change instead of playing a buffer of the new device that happens to share its id.
  struct ShowSound {
    std::unique_ptr<SoundBuffer> buffer;
    uint32_t device = 0;
  };
  std::map<std::string, ShowSound> sounds_;
  std::deque<std::string> texts_;  // a deque keeps the steps' pointers valid as it grows
  float stepStart_ = 0;
  const std::string* currentText_ = nullptr;
  bool captionMode_ = false;
  TiledImage* currentImage_ = nullptr;
  TiledImage* previousImage_ = nullptr;
  bool fullImage_ = false;
  float textLevel_ = 1;
  float imageLevel_ = 1;
  float hintLevel_ = 1;
};

extern SlideShow slideShow;

// Narration: the text fades in over a second, waits for a click and fades out over a second.
void addNarration(SlideShow& show, std::string_view text);
// Silences the scene and the music and queues the intro story into the show.
void buildIntroShow(SlideShow& show);

}  // namespace karvossa
