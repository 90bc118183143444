// The machine gun that overheats: firing spends a heat budget of at most 4 s (0.2 s a shot) that refills at
// 1 s per second; the shot that empties it still leaves, then the gun pauses 2 s. The first gun of its kind on
// a ship keeps the machine-gun loop going while the guns fire, fading it in and out.
#pragma once

#include "weapons/fighter_gun.h"

namespace karvossa {

class Voice;

class FighterOverheat : public FighterGun {
 public:
  FighterOverheat(Ship& owner, const WeaponMount& mount);
  ~FighterOverheat() override;

  void think(float time) override;
  bool isSecondaryReady() const override { return canFire(); }
  // The heat: 0 with a full budget, 1 when it is spent.
  float getCharge() const override;
  void fire(float time) override;
  void createBullet(Vector3 direction) override;

  float heatStart;
  bool loopAudible = false;
  float fadeStart;
  float firingUntil;
  Voice* loopVoice = nullptr;

 private:
  void stopLoop();
  void playOverheatSound();
};

}  // namespace karvossa
