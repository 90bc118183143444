// What the effect list draws: an interface carried by every object that is drawn (a ship is a rigid body and a
// Drawable). Each drawable sets its own blend function, textures and colours.
#pragma once

namespace karvossa {

class Drawable {
 public:
  // The normal passes, at the World's render time.
  virtual void draw(float time) = 0;
  // The glow passes.
  virtual void drawGlow(float time) = 0;

 protected:
  ~Drawable() = default;
};

}  // namespace karvossa
