/*
 * Draws beam looks as additive textured quads and stops the beam sound when the beam is over. The
 * quads are widened across the line of sight, so a flat strip shows its full width from wherever
 * the eye is. The tracer and the full beam start at renderPosition and the charge sparks turn with
 * renderOrientation, so the render pose has to be current before they are called; the segment
 * drawers are static and take both ends from the caller. think and the destructor share beamVoice,
 * which is null while no sound is held.
 */
#include "weapons/beam_weapon.h"

#include <GL/gl.h>

#include <array>
#include <cmath>

#include "audio/audio_system.h"
#include "base/random.h"
#include "weapons/effect_drawing.h"
#include "weapons/glow_halo.h"

namespace karvossa {

namespace {

// The side of a quad seen from the eye; a line of sight along the quad has none, so up stands in.
Vector3 sideOf(Vector3 eyeToPoint, Vector3 along, float halfWidth) {
  // The cross product is perpendicular to both the line of sight and the quad, which turns the
  // quad's flat face to the eye. Its length depends on distance and angle, so it is divided out
  // before scaling to halfWidth.
  const Vector3 side = cross(eyeToPoint, along);
  const float size = length(side);
  return size < 1e-6f ? Vector3(0, halfWidth, 0) : side * (halfWidth / size);
}

void vertex(float u, float v, Vector3 point) {
  glTexCoord2f(u, v);
  glVertex3f(point.x, point.y, point.z);
}

// Across the segment as seen from the eye, and stretched along it by about the width on screen.
void segmentQuad(const View& eye, Vector3 from, Vector3 to, float halfWidth) {
  const Vector3 side = sideOf(from - eye.position, to - from, halfWidth);
  // This vector lies in the screen plane along the segment. Looking down -z at a segment running
  // along +x with half width 0.5, side is (0, -0.5, 0) and stretch is (0.5, 0, 0), so the quad
  // reaches half a unit past both ends. A segment of no length therefore still shows as a square
  // in that view.
  const Vector3 stretch = cross(side, -eye.orientation.c2);
  vertex(0, 0, from + side - stretch);
  vertex(1, 0, to + side + stretch);
  vertex(1, 1, to - side + stretch);
  vertex(0, 1, from - side - stretch);
}

// Fixed for the program's life, so the sparks keep their paths from frame to frame.
const std::array<Vector3, 50>& sparkDirections() {
  static const std::array<Vector3, 50> directions = [] {
    std::array<Vector3, 50> table;
    // The constant seed gives the same table in each run, and the static local is filled once, on
    // the first call.
    Random random(0x5EED0B3Au);
    for (Vector3& direction : table) {
      const Vector3 raw(random.signedUnit(), random.signedUnit(), random.signedUnit());
      const float size = length(raw);
      // Scaling to unit length puts the sparks at the same distance from the centre; a draw too
      // short to divide by becomes straight up.
      direction = size < 1e-6f ? Vector3(0, 1, 0) : raw / size;
    }
    return table;
  }();
  return directions;
}

// A square that faces the eye, spanned by the eye's own right and up axes. It emits only vertices,
// so it must be called between glBegin and glEnd with the colour already set.
void flareQuad(const View& eye, Vector3 centre, float halfSize) {
  const Vector3 right = eye.orientation.c0 * halfSize;
  const Vector3 up = eye.orientation.c1 * halfSize;
  vertex(0, 1, centre - right + up);
  vertex(1, 1, centre + right + up);
  vertex(1, 0, centre + right - up);
  vertex(0, 0, centre - right - up);
}

}  // namespace

BeamWeapon::BeamWeapon(Ship& owner, const WeaponMount& mount) : Weapon(owner, mount) {}

BeamWeapon::~BeamWeapon() {
  if (beamVoice) audioSystem.stopVoice(beamVoice);
}

void BeamWeapon::think(float time) {
  if (beamVoice && time >= beamEndTime) {
    audioSystem.stopVoice(beamVoice);
    // Cleared so that neither a later think nor the destructor stops the same voice again.
    beamVoice = nullptr;
  }
}

void BeamWeapon::drawTracer(const View& eye, Vector3 beam, float halfWidth, float alpha,
                            const TextureHandle& texture) const {
  const Vector3 p = renderPosition;
  // One side vector serves both ends, so the strip keeps a constant width along the beam.
  const Vector3 side = sideOf(p - eye.position, beam, halfWidth);
  useAdditiveBlend();
  bindEffectTexture(texture);
  glBegin(GL_QUADS);
  glColor4f(1, 1, 1, alpha);
  vertex(0.5f, 1, p - side);
  vertex(0.5f, 0, p + side);
  // The colour belongs to the vertices that follow it: the muzzle pair has `alpha` and the far
  // pair 0, and the interpolation between them makes the fade.
  glColor4f(1, 1, 1, 0);
  vertex(0.5f, 0, p + beam + side);
  vertex(0.5f, 1, p + beam - side);
  glEnd();
  unbindEffectTexture();
}

// All quads go into one glBegin, flares first, and the current colour carries over from one to the
// next. Seen from inside, the side strip is nearly edge-on, so the flares fill the view there.
void BeamWeapon::drawBeam(const View& eye, Vector3 beam, float halfWidth, float intensity, float solid,
                          const TextureHandle& texture) const {
  const Vector3 p = renderPosition;
  const Vector3 side = sideOf(p - eye.position, beam, halfWidth);
  const Vector3 solidEnd = p + beam * solid;
  const Vector3 end = p + beam;
  const float c = intensity;
  useAdditiveBlend();
  bindEffectTexture(texture);
  glBegin(GL_QUADS);
  glColor4f(1, 1, 1, c);

  const float beamLength = length(beam);
  // A beam of no length has no direction to divide out, so the flare test is skipped.
  if (beamLength > 0) {
    const Vector3 unit = beam / beamLength;
    const Vector3 toEye = eye.position - p;
    const float along = dot(toEye, unit);
    // What remains of toEye after removing its part along the beam is the offset from the axis; it
    // stays squared to compare with the squared half width.
    const float offAxisSquared = lengthSquared(toEye - unit * along);
    const float widthSquared = halfWidth * halfWidth;
    const float solidLength = solid * beamLength;
    if (along > 0 && offAxisSquared < widthSquared) {
      // 1 on the axis, falling to 0 at the beam's edge. With half width 2 and the eye 1 off the
      // axis it is 1 - 1/4 = 0.75.
      const float inside = 1 - offAxisSquared / widthSquared;
      if (along < beamLength) {
        float alpha = inside;
        // Follows the fade of the tail. For a beam of 100 with solid 0.8 and the eye at 90, the
        // factor is 1 - 10/20 = 0.5. The divisor can't be 0, since `along` lies strictly between
        // the two lengths here.
        if (along > solidLength) alpha *= 1 - (along - solidLength) / (beamLength - solidLength);
        glColor4f(c, c, c, alpha);
        // Centred on the axis beside the eye and shifted 0.2 along the eye's negative c2 axis, the
        // view direction, so that it lies in front of the eye.
        flareQuad(eye, p + unit * along - eye.orientation.c2 * 0.2f, halfWidth);
        glColor4f(1, 1, 1, c);
      }
      // Holds past the beam's end too, where only this second flare is drawn. It sits where the
      // solid part ends.
      if (along > solidLength) {
        glColor4f(c, c, c, inside);
        flareQuad(eye, solidEnd, halfWidth);
        // Replaces the colour for the strip below: the solid part dims by as much as its flare
        // brightens, so the two cross over as the eye nears the axis.
        glColor4f(c, c, c, 1 - inside);
      }
    }
  }

  vertex(0.5f, 1, p - side);
  vertex(0.5f, 0, p + side);
  vertex(0.5f, 0, solidEnd + side);
  vertex(0.5f, 1, solidEnd - side);
  // The tail starts with the colour still current from the solid part, so no seam shows at
  // solidEnd. Only its far pair is set to alpha 0.
  vertex(0.5f, 1, solidEnd - side);
  vertex(0.5f, 0, solidEnd + side);
  glColor4f(1, 1, 1, 0);
  vertex(1, 0, end + side);
  vertex(1, 1, end - side);
  glEnd();
  unbindEffectTexture();
}

void BeamWeapon::drawSegment(const View& eye, Vector3 from, Vector3 to, float halfWidth, float alpha,
                             const TextureHandle& texture) {
  // The span points at this local, which is enough because drawSegments has finished with it when
  // it returns.
  const DrawnSegment segment{from, to, halfWidth, alpha};
  drawSegments(eye, {&segment, 1}, texture);
}

void BeamWeapon::drawSegments(const View& eye, std::span<const DrawnSegment> segments, const TextureHandle& texture) {
  useAdditiveBlend();
  bindEffectTexture(texture);
  glBegin(GL_QUADS);
  for (const DrawnSegment& segment : segments) {
    glColor4f(1, 1, 1, segment.alpha);
    segmentQuad(eye, segment.from, segment.to, segment.halfWidth);
  }
  glEnd();
  unbindEffectTexture();
}

void BeamWeapon::drawChargeSparks(const View& eye, Vector3 centre, float phase, float radius, float halfWidth,
                                  float alpha, const TextureHandle& texture) const {
  const auto& directions = sparkDirections();
  useAdditiveBlend();
  bindEffectTexture(texture);
  glBegin(GL_QUADS);
  for (size_t h = 0; h < directions.size(); ++h) {
    // 50 sparks spaced 0.02 apart cover exactly one cycle, so they arrive in an even stream.
    const float shifted = 0.02f * static_cast<float>(h) + phase;
    // The fractional part, from 0 up to 1. Spark 10 at phase 0.9 has 1.1, so lag 0.1: it stands at
    // 0.9 of the radius with a tenth of the alpha. A spark that starts over does so at alpha 0,
    // which hides the jump back to the rim.
    const float lag = shifted - std::floor(shifted);
    const Vector3 spark = centre + renderOrientation.transform(directions[h]) * ((1 - lag) * radius);
    glColor4f(1, 1, 1, lag * alpha);
    segmentQuad(eye, spark, centre, halfWidth);
  }
  glEnd();
  unbindEffectTexture();
}

void drawMuzzleHalo(const View& eye, Vector3 position, float radius, float brightness, Vector3 colour) {
  // Brightness scales the colour and leaves the fourth component at 1.
  drawGlowHalo(eye, position, radius, Vector4(colour * brightness, 1));
}

}  // namespace karvossa
