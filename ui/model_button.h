// A ship slot of the ship screen: the slot's model turning in the rect (each slot a little behind the one
// before, by its phase), framed in the tint while focused. Without a shown model it is inert: it refuses the
// focus, ignores input and draws nothing. The model is the ship screen's.
#pragma once

#include "ui/widget.h"

namespace karvossa {

class Model;

class ModelButton : public Widget {
 public:
  ModelButton(int32_t commandId, float phase) : Widget(commandId, ""), phase_(phase) {}

  void draw(float t) override;
  void drawGlow(float t) override;
  bool setFocus(FocusMode mode) override;
  bool onKey(const SDL_KeyboardEvent& event) override;
  bool onMouseButton(const SDL_MouseButtonEvent& event) override;

  void setModel(Model* model) { model_ = model; }
  Model* model() const { return model_; }
  float phase() const { return phase_; }
  void setShowModel(bool show) { showModel_ = show; }

 private:
  bool live() const { return showModel_ && enabled_; }

  Model* model_ = nullptr;
  float phase_;
  bool showModel_ = true;
};

}  // namespace karvossa
