#include "tools/datakit/content/hud_atlas.h"

#include <algorithm>
#include <cmath>

#include "tools/datakit/content/picture_shapes.h"

namespace karvossa {

namespace {

constexpr float kPi = 3.14159265f;

float distanceTo(Vector2 p, Vector2 centre) {
  return std::sqrt((p.x - centre.x) * (p.x - centre.x) + (p.y - centre.y) * (p.y - centre.y));
}

// The gauge band between the frame circles (radius 76 and 100 on the canvas, the square's edge at 95.5):
// a solid band with fine graduation gaps every 5.625 degrees, the filled arc of the gauge.
float arcGauge(Vector2 p) {
  const Vector2 centre = kHudArcGaugeCentre;
  const float r = distanceTo(p, centre);
  const float band = coverage(std::max(78.5f - r, r - 93.5f));
  const float angle = std::atan2(p.x - centre.x, p.y - centre.y);
  const float step = 5.625f * kPi / 180;
  const float fromGap = std::fabs(std::remainder(angle, step)) * r;
  const float gaps = 1 - 0.55f * coverage(fromGap - 0.6f);
  return band * gaps * (0.75f + 0.25f * std::clamp((r - 78.5f) / 15, 0.0f, 1.0f));
}

// The health column in profile: bright across its middle, soft bevelled sides, the top row a little dimmer.
float healthStrip(Vector2 p) {
  const float fromEdge = std::min(p.x, 41 - p.x);
  const float side = std::clamp((fromEdge - 1) / 5, 0.0f, 1.0f);
  const float profile = 0.55f + 0.45f * std::sin(side * kPi / 2);
  const float row = p.y < 1 ? 0.8f : 1.0f;
  return coverage(1.5f - fromEdge) * profile * row;
}

// The sector of the gauge ring between its top tick and the tick 19 degrees to the left, as seen from the
// gauge centre, which lies 33 right of and 100 below the indicator's top-left corner.
float readyIndicator(Vector2 p) {
  const Vector2 d(p.x - 33, p.y - 100);
  const float r = std::sqrt(d.x * d.x + d.y * d.y);
  const float ring = std::max(79 - r, r - 97);
  // Outward normal of the 19-degree tick line; both ticks are kept 2 pixels clear.
  const float tick = 19 * kPi / 180;
  const float pastLeftTick = -d.x * std::cos(tick) + d.y * std::sin(tick);
  return coverage(std::max({ring, d.x + 2, pastLeftTick + 2}));
}

// A ring with four inward ticks and a centre dot: the mouse-flight aim point.
float pointer(Vector2 p) {
  const Vector2 centre(29, 29);
  const float r = distanceTo(p, centre);
  float shape = coverage(std::fabs(r - 17) - 1.1f);
  const Vector2 ticks[4][2] = {{{29, 4}, {29, 12}}, {{29, 46}, {29, 54}}, {{4, 29}, {12, 29}}, {{46, 29}, {54, 29}}};
  for (const auto& tick : ticks) shape = std::max(shape, coverage(segmentDistance(p, tick[0], tick[1]) - 1.1f));
  shape = std::max(shape, coverage(r - 1.8f));
  return shape;
}

template <class Shape>
void paintRegion(Canvas& canvas, const HudAtlasRegion& region, Shape shape) {
  for (int y = 0; y < region.height; ++y)
    for (int x = 0; x < region.width; ++x)
      canvas.paint(region.x + x, region.y + y, Vector3(1),
                   shape(Vector2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)));
}

}  // namespace

Picture paintHudAtlas() {
  Canvas canvas(kHudAtlasSize, kHudAtlasSize);
  paintRegion(canvas, kHudArcGauge, arcGauge);
  paintRegion(canvas, kHudHealthStrip, healthStrip);
  paintRegion(canvas, kHudReadyIndicator, readyIndicator);
  paintRegion(canvas, kHudPointer, pointer);
  return canvas.alphaAsGrey();
}

void addHudAtlas(DataSet& dataSet) { dataSet.add("Images/HUD/Bits.png", encodePng(paintHudAtlas())); }

}  // namespace karvossa
