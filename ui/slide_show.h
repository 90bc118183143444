// The intro story: a full-screen widget playing a scripted sequence of pictures, narrations, pauses, waits for
// a click, music and sounds; when the script has run out it reports its command (the story is done).
#pragma once

#include "ui/widget.h"

namespace karvossa {

class SlideShow final : public Widget {
 public:
  explicit SlideShow(int32_t commandId);
  // Begins the first queued step at menu time now.
  void start(double now);
};

extern SlideShow slideShow;

// Queues the intro story into the show.
void buildIntroShow(SlideShow& show);

}  // namespace karvossa
