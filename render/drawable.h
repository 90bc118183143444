// What the effect list draws: an interface carried by every object that is drawn (a ship is a rigid body and a
// Drawable). Each drawable sets its own blend function, textures and colours.
#pragma once

namespace karvossa {

struct DrawContext;

class Drawable {
 public:
  // The normal passes, with what the World hands over for the frame (its render time, the world-space light,
  // the view, the environment's cube maps and light colour, the driver's features).
  virtual void draw(const DrawContext& context) = 0;
  // The glow passes.
  virtual void drawGlow(const DrawContext& context) = 0;

 protected:
  ~Drawable() = default;
};

}  // namespace karvossa
