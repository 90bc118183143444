/*
 * Draws the model in both passes through drawModelPreview, with the glide worked out afresh from
 * the clock on each call and not at all when no model is set.
 */
#include "ui/model_view.h"

#include <algorithm>

#include "ui/menu_hooks.h"
#include "ui/model_preview.h"

namespace karvossa {

void ModelView::moveTo(const Rect& from) {
  from_ = from;
  moveStart_ = menuNow();
}

Rect ModelView::currentRect() const {
  // Doubling the elapsed time ends the glide at 0.5 s: after 0.25 s h is 0.5, and an edge going
  // from 100 to 300 stands at 200.
  const float h = static_cast<float>(std::min(1.0, (menuNow() - moveStart_) * 2));
  const auto blend = [h](int from, int own) { return static_cast<int>((1 - h) * from + h * own); };
  return {blend(from_.x0, rect_.x0), blend(from_.y0, rect_.y0), blend(from_.x1, rect_.x1), blend(from_.y1, rect_.y1)};
}

void ModelView::draw(float t) {
  if (model_) drawModelPreview(*model_, currentRect(), t + phase_, false);
}

void ModelView::drawGlow(float t) {
  if (model_) drawModelPreview(*model_, currentRect(), t + phase_, true);
}

}  // namespace karvossa
