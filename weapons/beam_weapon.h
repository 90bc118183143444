// The base of the weapons that hold a beam themselves instead of firing objects: the turret beams and the
// fighter beam. It keeps the firing and end times, the looping beam sound while a beam is on and the mount pose
// at the render time, and gives the quad drawers every beam look is made of (additive, one texture bind each).
#pragma once

#include <span>

#include "base/matrix.h"
#include "base/vector.h"
#include "render/drawable.h"
#include "render/resource_handle.h"
#include "render/view.h"
#include "weapons/weapon.h"

namespace karvossa {

class Voice;

class BeamWeapon : public Weapon, public Drawable {
 public:
  BeamWeapon(Ship& owner, const WeaponMount& mount);
  // Stops the beam sound.
  ~BeamWeapon() override;

  // Stops the beam sound once the beam has ended.
  void think(float time) override;

  // A quad from the muzzle along `beam`, fading out toward its end.
  void drawTracer(const View& eye, Vector3 beam, float halfWidth, float alpha, const TextureHandle& texture) const;
  // Full to the fraction `solid` of its length, fading over the rest, with a flare when the eye is inside it.
  void drawBeam(const View& eye, Vector3 beam, float halfWidth, float intensity, float solid,
                const TextureHandle& texture) const;
  static void drawSegment(const View& eye, Vector3 from, Vector3 to, float halfWidth, float alpha,
                          const TextureHandle& texture);
  struct DrawnSegment {
    Vector3 from, to;
    float halfWidth = 0, alpha = 0;
  };
  // Many segments under one texture bind, drawn in order.
  static void drawSegments(const View& eye, std::span<const DrawnSegment> segments, const TextureHandle& texture);
  // 50 sparks running in from `radius` to `centre` once per unit of phase.
  void drawChargeSparks(const View& eye, Vector3 centre, float phase, float radius, float halfWidth, float alpha,
                        const TextureHandle& texture) const;

  float fireTime = 0;
  float beamEndTime = -10000.0f;
  Voice* beamVoice = nullptr;
  Vector3 renderPosition;
  Matrix3 renderOrientation;
};

// The coloured glow at a beam's muzzle.
void drawMuzzleHalo(const View& eye, Vector3 position, float radius, float brightness, Vector3 colour);

}  // namespace karvossa
