// The visible and audible bubble of a shield special around its ship, the common part of the ram and the energy
// shield: it flickers while it is seen, keeps its looping sound on the ship, and deletes itself at its end time
// or when the ship dies or is gone. The World owns it; it owns its voice (null without the sound).
#pragma once

#include "render/drawable.h"
#include "world/object_handle.h"
#include "world/world_object.h"

namespace karvossa {

class Ship;
class SoundBuffer;
class Voice;

class ShieldEffect : public WorldObject, public Drawable {
 public:
  ~ShieldEffect() override;

  void stepAfterCollision(float time) override;
  void collect(float renderTime, EffectList& list) override;

  // Null once the ship is gone.
  Ship* ship() const;
  float endTime() const { return endTime_; }
  float flicker() const { return flicker_; }
  Voice* voice() const { return voice_; }

 protected:
  ShieldEffect(Ship& ship, float endTime, SoundBuffer* sound);
  // The scene pass's alpha: the flicker while the ship is drawn, a faint bubble around the cockpit otherwise.
  float sceneAlpha(const Ship& ship) const;

 private:
  ObjectRef ship_;
  float endTime_;
  float flicker_ = 0;
  Voice* voice_;
};

}  // namespace karvossa
