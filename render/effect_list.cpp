#include "render/effect_list.h"

#include <cmath>

#include "render/camera.h"
#include "render/drawable.h"

namespace karvossa {

void EffectList::setView(const Camera& camera, float coneHalfAngle) {
  viewDirection_ = -camera.orientation().c2;
  coneHalfAngle_ = coneHalfAngle;
  eye_ = camera.position();
  coneSin_ = std::sin(coneHalfAngle);
  coneSinSquared_ = coneSin_ * coneSin_;
  coneCosSquared_ = 1 - coneSinSquared_;
  opaque_.clear();
  transparent_.clear();
}

bool EffectList::isSphereVisible(Vector3 centre, float radius) const {
  const Vector3 d = centre - eye_;
  const Vector3 u = d + viewDirection_ * (radius / coneSin_);
  const float t = dot(u, viewDirection_);
  if (!(t > 0)) return false;
  if (lengthSquared(u) * coneCosSquared_ > t * t) return false;
  const float e = dot(d, viewDirection_);
  if (e > 0) return true;
  if (lengthSquared(d) * coneSinSquared_ > e * e) return true;
  return lengthSquared(d) <= radius * radius;
}

void EffectList::addOpaque(Drawable* drawable) { opaque_.push_back(drawable); }

void EffectList::addTransparent(Drawable* drawable, Vector3 position) {
  transparent_.push_back({dot(position - eye_, viewDirection_), drawable});
}

void EffectList::sortTransparent() {}

void EffectList::drawOpaqueGlow(float time) {
  for (Drawable* drawable : opaque_) drawable->drawGlow(time);
}

void EffectList::drawTransparentGlow(float time) {
  for (auto entry = transparent_.rbegin(); entry != transparent_.rend(); ++entry) entry->drawable->drawGlow(time);
}

void EffectList::drawOpaque(float time) {
  for (Drawable* drawable : opaque_) drawable->draw(time);
}

void EffectList::drawTransparent(float time) {
  for (auto entry = transparent_.rbegin(); entry != transparent_.rend(); ++entry) entry->drawable->draw(time);
}

}  // namespace karvossa
