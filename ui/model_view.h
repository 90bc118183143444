// The large turning ship of the ship screen. When moved, it glides in half a second from the given rect to
// its own. The model is the ship screen's.
#pragma once

#include "ui/widget.h"

namespace karvossa {

class Model;

class ModelView : public Widget {
 public:
  ModelView() : Widget(0, "") {}

  void draw(float t) override;
  void drawGlow(float t) override;

  void setModel(Model* model, float phase) {
    model_ = model;
    phase_ = phase;
  }
  void moveTo(const Rect& from);
  // Where the view is drawn now.
  Rect currentRect() const;

 private:
  Model* model_ = nullptr;
  Rect from_;
  double moveStart_ = 0;
  float phase_ = 0;
};

}  // namespace karvossa
