// A translucent backing rectangle: the scene behind is darkened to alpha of its brightness and a tinted
// gradient added, with a grey outline.
#pragma once

#include "ui/widget.h"

namespace karvossa {

class Panel : public Widget {
 public:
  explicit Panel(float alpha) : Widget(0, ""), alpha_(alpha) {}

  void draw(float t) override;

  float alpha() const { return alpha_; }

 protected:
  // The darkened, tinted gradient over the rect.
  void drawBacking() const;

 private:
  float alpha_;
};

}  // namespace karvossa
