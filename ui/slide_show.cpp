#include "ui/slide_show.h"

#include "base/global_order.h"

namespace karvossa {

[[gnu::init_priority(global_order::kUi)]] SlideShow slideShow(94);

SlideShow::SlideShow(int32_t commandId) : Widget(commandId, nullptr) {}

// The show plays nothing yet: its script is empty.
void SlideShow::start(double) {}

void buildIntroShow(SlideShow&) {}

}  // namespace karvossa
