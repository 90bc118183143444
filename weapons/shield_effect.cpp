/*
 * Keeps a bubble and its sound on a ship. Construction starts the voice and each step moves it
 * along. A visible bubble gets a new flicker in collect, which sceneAlpha turns into opacity.
 */
#include "weapons/shield_effect.h"

#include "audio/audio_system.h"
#include "render/effect_list.h"
#include "world/ship.h"
#include "world/ship_sound_place.h"
#include "world/world.h"

namespace karvossa {

ShieldEffect::ShieldEffect(Ship& ship, float endTime, SoundBuffer* sound)
    : WorldObject(ship.world()), endTime_(endTime), voice_(playObjectSound(soundPlaceOf(ship), sound, {}, 3, true)) {
  ship_.reset(&ship);
}

ShieldEffect::~ShieldEffect() {
  if (voice_) audioSystem.stopVoice(voice_);
}

Ship* ShieldEffect::ship() const { return ship_.objectAs<Ship>(); }

void ShieldEffect::stepAfterCollision(float time) {
  const Ship* shielded = ship();
  // Nothing may touch the object after the delete, hence the immediate return.
  if (!shielded || shielded->health() == 0 || time > endTime_) {
    delete this;
    return;
  }
  if (voice_) placeShipVoice(*voice_, *shielded, {});
}

void ShieldEffect::collect(float, EffectList& list) {
  const Ship* shielded = ship();
  if (!shielded || !list.isSphereVisible(shielded->renderPosition(), shielded->radius())) return;
  flicker_ = 0.15f + 0.05f * world().effectsRandom.unsignedUnit();
  list.addTransparent(this, shielded->renderPosition());
}

float ShieldEffect::sceneAlpha(const Ship& ship) const {
  // A flicker of 0.175 gives 0.135 while the ship is not drawn.
  return (ship.flags & Visible) ? flicker_ : 0.1f + 0.2f * flicker_;
}

}  // namespace karvossa
