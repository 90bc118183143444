#include "render/effect_list.h"

#include <cmath>

#include "render/draw_context.h"
#include "render/drawable.h"

namespace karvossa {

void EffectList::setView(const View& view, float coneHalfAngle) {
  viewDirection_ = -view.orientation.c2;
  coneHalfAngle_ = coneHalfAngle;
  eye_ = view.position;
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

void EffectList::drawOpaqueGlow(const DrawContext& context) {
  for (Drawable* drawable : opaque_) drawable->drawGlow(context);
}

void EffectList::drawTransparentGlow(const DrawContext& context) {
  for (auto entry = transparent_.rbegin(); entry != transparent_.rend(); ++entry) entry->drawable->drawGlow(context);
}

void EffectList::drawOpaque(const DrawContext& context) {
  for (Drawable* drawable : opaque_) drawable->draw(context);
}

void EffectList::drawTransparent(const DrawContext& context) {
  for (auto entry = transparent_.rbegin(); entry != transparent_.rend(); ++entry) entry->drawable->draw(context);
}

}  // namespace karvossa
