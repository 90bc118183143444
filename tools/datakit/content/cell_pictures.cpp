/*
 * Builds each room from boxes, spheres and lights in a RoomRenderer, then renders it through a
 * callback that answers a surface hit with a paint colour and a light of its own. The hit's
 * material picks the pattern, and its point and normal place that pattern on the surface, so no
 * textures are stored. Objects and lights go in before render(), glows are added to the rendered
 * scene, and develop() turns it into the picture to encode. The shading uses fixed world
 * coordinates that repeat the geometry, so moving something such as the PAD means changing both.
 */
#include "tools/datakit/content/cell_pictures.h"

#include <algorithm>
#include <cmath>

#include "tools/datakit/content/noise_field.h"
#include "tools/datakit/content/room_renderer.h"

namespace karvossa {

namespace {

// Each object carries one of these and a hit hands it back as hit.material. Both rooms share the
// list, but each has its own shader, and a material that a shader does not name gets its default
// grey.
enum Material : int {
  Wall,
  Steel,
  Blanket,
  Pillow,
  PadHousing,
  Door,
  AlertLamp,
  CeilingLamp,
  Conduit,
  Bed,
  Sheet,
  MonitorScreen,
  SurgicalLamp,
  Cabinet,
  Skin,
};

// The seeds are constants. A third coordinate that differs from call to call reads another slice
// of the same field, so the floor does not repeat the stains of the walls.
const NoiseField grime(0xC311u);
const NoiseField fine(0x5EEDu);

// Rounding down rather than towards zero keeps patterns unbroken across the origin: fract(-0.25)
// is 0.75, not -0.25.
float fract(float v) { return v - std::floor(v); }

// 1 on a seam line of a panel grid of the given size, 0 inside a panel.
float seam(float u, float size, float width) {
  // f is the place within a panel as a share of its size, and the smaller of f and 1 - f is the
  // distance to the nearest line. With size 1 and width 0.018, a point 0.009 from a line gives
  // 0.5, so the seam fades over the width on both sides.
  const float f = fract(u / size);
  return 1 - smoothstep(0, width / size, std::min(f, 1 - f));
}

// Painted metal panels with dark seams, rivets at the corners and grime, streaked downward.
Vector3 metalPanels(float u, float v, float height, Vector3 paint, float panelU, float panelV) {
  // v is scaled far less than u, which stretches the stains to nearly four times their width along
  // v.
  const float dirt = 0.5f + 0.5f * grime.fractal({u * 1.3f, v * 0.35f, 2.1f}, 5);
  const float scratches = fine.ridged({u * 9, v * 2.5f, 0.7f}, 3);
  Vector3 colour = paint * (0.72f + 0.35f * dirt) + Vector3(0.05f) * scratches * 0.6f;
  // Rust and soot gather near the floor.
  const float low = clamp01(1 - (height + 1.5f) / 0.9f);
  // Height is world y with the floor at -1.5: low is 1 there and reaches 0 at -0.6. The ceiling
  // passes a constant 1.5 and so gets no rust.
  colour = mix(colour, Vector3(0.2f, 0.13f, 0.08f), low * (0.3f + 0.4f * dirt));
  const float lines = std::max(seam(u, panelU, 0.018f), seam(v, panelV, 0.018f));
  colour = colour * (1 - 0.75f * lines);
  // Back to world units within the panel, so that rivets stay round and 0.07 from the edges
  // whatever the panel's proportions.
  const float ru = fract(u / panelU) * panelU;
  const float rv = fract(v / panelV) * panelV;
  for (float cu : {0.07f, panelU - 0.07f}) {
    for (float cv : {0.07f, panelV - 0.07f}) {
      const float d = std::hypot(ru - cu, rv - cv);
      // The paint is darkened across the whole rivet, while the highlight is strongest at its
      // centre and fades to nothing at the rim.
      if (d < 0.022f) colour = colour * 0.6f + Vector3(0.12f) * (1 - d / 0.022f);
    }
  }
  return colour;
}

// Diamond-plate floor.
Vector3 deckPlate(float x, float z) {
  const float dirt = 0.5f + 0.5f * grime.fractal({x * 1.1f, z * 1.1f, 7.3f}, 5);
  // The two diagonals cut the floor into diamonds. The smallest distance to a diamond's sides,
  // doubled, is 1 at its centre and 0 on its border, so the raised part starts at 0.35 and is full
  // height from 0.5.
  const float a = fract((x + z) * 7.0f);
  const float b = fract((x - z) * 7.0f);
  const float bump = smoothstep(0.35f, 0.5f, std::min({a, 1 - a, b, 1 - b}) * 2);
  Vector3 colour = Vector3(0.15f, 0.155f, 0.16f) * (0.7f + 0.5f * dirt) + Vector3(0.06f) * bump;
  return colour * (1 - 0.6f * std::max(seam(x, 1.0f, 0.012f), seam(z, 1.3f, 0.012f)));
}

// The view through the porthole, in its own coordinates (radius 1): stars, a faint nebula and the limb of a
// banded gas giant lit from the upper left, ochre and violet: the carrier is very far from home.
Vector3 spaceView(float u, float v) {
  Vector3 colour(0.004f, 0.007f, 0.018f);
  const float cloud = clamp01(0.5f + 0.6f * grime.fractal({u * 1.6f + 3, v * 1.6f, 9}, 5));
  colour += Vector3(0.05f, 0.035f, 0.09f) * std::pow(cloud, 3.0f);
  const int cellU = static_cast<int>(std::floor(u * 60));
  const int cellV = static_cast<int>(std::floor(v * 60));
  uint32_t h = static_cast<uint32_t>(cellU * 73856093) ^ static_cast<uint32_t>(cellV * 19349663);
  h = (h ^ (h >> 13)) * 0x5BD1E995u;
  // The low ten bits decide whether a grid cell holds a star: 40 of 1024 values do, about one cell
  // in 25. The top four bits set its brightness, from 0.6 to 2.1.
  if ((h & 1023u) < 40) {
    const float su = (static_cast<float>(cellU) + 0.5f) / 60;
    const float sv = (static_cast<float>(cellV) + 0.5f) / 60;
    const float d = std::hypot(u - su, v - sv) * 60;
    colour += Vector3(0.9f, 0.92f, 1.0f) * (std::exp(-d * d * 6) * (0.6f + static_cast<float>(h >> 28) / 10));
  }
  // The planet's centre lies 1.37 from the middle of the glass and its radius is 1.05, so its disc
  // covers just the lower right and comes no nearer to the middle than about 0.32.
  const float pu = u - 0.55f;
  const float pv = v + 1.25f;
  const float r = std::hypot(pu, pv) / 1.05f;
  if (r < 1) {
    // Height of the sphere towards the viewer, 1 at the centre of the disc and 0 at its limb. It
    // completes the surface normal for the lighting and later drives the haze at the limb.
    const float z = std::sqrt(1 - r * r);
    const float light = clamp01((-pu * 0.6f + pv * 0.55f) / 1.05f * 0.9f + z * 0.45f);
    // Bands across the tilted latitude, stirred by turbulence, with a paler storm belt.
    const float latitude = pv * 0.85f + pu * 0.35f;
    const float stir = grime.fractal({pu * 2.5f, pv * 7, 4}, 5);
    const float bands = 0.5f + 0.5f * std::sin(latitude * 22 + stir * 2.5f);
    Vector3 cloudDeck = mix(Vector3(0.46f, 0.32f, 0.2f), Vector3(0.3f, 0.24f, 0.38f), bands);
    // The edges are given in falling order, so the result is 1 in the middle of the belt and 0
    // from a distance of 0.2 on.
    const float belt = smoothstep(0.2f, 0.0f, std::fabs(latitude - 0.35f + 0.05f * stir));
    cloudDeck = mix(cloudDeck, Vector3(0.72f, 0.62f, 0.5f), belt * 0.6f);
    // An assignment, not an addition: the planet must replace the stars and nebula behind it.
    colour = cloudDeck * (light * 1.4f) + Vector3(0.6f, 0.45f, 0.8f) * (std::pow(1 - z, 4.0f) * light * 0.8f);
  } else if (r < 1.05f) {
    // The thin air beyond the limb is added instead, so stars still show through. It fades to 0 at
    // r = 1.05; halfway, at 1.025, the tint has a strength of 0.2.
    colour += Vector3(0.45f, 0.3f, 0.6f) * (1 - (r - 1) / 0.05f) * 0.4f;
  }
  return colour;
}

// Reaches the shader as one flag: it lights the PAD and the alert lamp and dims the ceiling lamp.
// The matching light sources are switched separately in paintCell().
struct CellLook {
  bool missionDue;
};

// The centre lies in the plane of the back wall, z = 4.2. The porthole is no object of its own:
// shadeWall() paints it onto that wall by distance from this point, glass up to the radius and
// metal up to the rim.
constexpr Vector3 kPortholeCentre{0.75f, 0.3f, 4.2f};
constexpr float kPortholeRadius = 0.42f;
constexpr float kPortholeRim = 0.56f;

// Normals point into the room, so the floor is the face with normal y up, the ceiling the one with
// y down, and the back wall faces towards negative z.
SurfaceLook shadeWall(const SurfaceHit& hit) {
  const Vector3& p = hit.point;
  if (hit.normal.y > 0.5f) return {deckPlate(p.x, p.z), {}};
  if (hit.normal.y < -0.5f) return {metalPanels(p.x, p.z, 1.5f, Vector3(0.2f, 0.215f, 0.235f), 1.0f, 1.3f), {}};
  if (hit.normal.z < -0.5f) {
    const float d = std::hypot(p.x - kPortholeCentre.x, p.y - kPortholeCentre.y);
    if (d < kPortholeRadius) {
      const float u = (p.x - kPortholeCentre.x) / kPortholeRadius;
      const float v = (p.y - kPortholeCentre.y) / kPortholeRadius;
      // A little of the room reflected in the glass.
      return {Vector3(0.04f), spaceView(u, v) + Vector3(0.01f, 0.012f, 0.016f) * (1 - v)};
    }
    if (d < kPortholeRim) {
      const float angle = std::atan2(p.y - kPortholeCentre.y, p.x - kPortholeCentre.x);
      // Ten peaks around the circle, one each 36 degrees. The threshold of 0.92 leaves a bolt
      // about 2.3 degrees to either side of its peak.
      const float bolt = std::cos(angle * 10);
      // 0 in the middle of the rim and 1 at both of its edges: at d = 0.49 the share is 0.5 and
      // ring is 0. The rim darkens towards both edges, and bolts keep to the middle.
      const float ring = std::fabs((d - kPortholeRadius) / (kPortholeRim - kPortholeRadius) - 0.5f) * 2;
      Vector3 rim = Vector3(0.42f, 0.44f, 0.47f) * (1.05f - 0.5f * ring);
      if (bolt > 0.92f && ring < 0.45f) rim = Vector3(0.65f, 0.66f, 0.66f);
      return {rim, {}};
    }
    return {metalPanels(p.x, p.y, p.y, Vector3(0.3f, 0.33f, 0.35f), 1.0f, 0.75f), {}};
  }
  // Opposite signs make the two side walls read different noise, so their stains differ. Seams and
  // rivets are symmetrical within a panel and fall at the same depth on both.
  const float along = hit.normal.x > 0 ? -p.z : p.z;
  return {metalPanels(along, p.y, p.y, Vector3(0.29f, 0.32f, 0.34f), 1.1f, 0.75f), {}};
}

SurfaceLook shadePad(const SurfaceHit& hit, bool lit) {
  const Vector3& p = hit.point;
  const bool screenFace = hit.normal.x < -0.5f;
  // The screen spans y -0.2 to 0.3 and z 2.78 to 3.32, which leaves a bezel of 0.06 inside the
  // housing box set up in paintCell(). Keep these numbers in step with that box.
  const float v = (p.y + 0.2f) / 0.5f;
  const float u = (p.z - 2.78f) / 0.54f;
  if (!screenFace || u < 0 || u > 1 || v < 0 || v > 1) {
    const float scuff = 0.5f + 0.5f * fine.fractal({p.z * 30, p.y * 30, 3}, 4);
    return {Vector3(0.17f, 0.19f, 0.17f) * (0.7f + 0.5f * scuff), {}};
  }
  if (!lit) return {Vector3(0.05f, 0.06f, 0.055f), Vector3(0.006f, 0.012f, 0.009f) * (1.2f - v)};
  // The lit display: a header bar, lines of text and a blinking marker, in the PAD's green-grey.
  Vector3 glow(0.2f, 0.3f, 0.24f);
  if (v > 0.84f) glow = Vector3(0.34f, 0.48f, 0.38f);
  const float row = fract(v * 11);
  if (v < 0.8f && v > 0.12f && row > 0.35f && row < 0.7f) {
    // Multiplying the row number by 0.618 scatters the line lengths without a random source. Row 3
    // gives fract(1.854) = 0.854, a length of 0.84, and text from u = 0.08 to about 0.75. The
    // fract(u * 14) test then cuts gaps between words.
    const float length = 0.5f + 0.4f * fract(std::floor(v * 11) * 0.618f);
    if (u > 0.08f && u < 0.08f + length * 0.8f && fract(u * 14) > 0.12f) glow = Vector3(0.55f, 0.75f, 0.6f);
  }
  return {Vector3(0.05f), glow};
}

SurfaceLook shadeDoor(const SurfaceHit& hit) {
  const Vector3& p = hit.point;
  // Panels this large leave just two seams on the door, at z = 1.5 and y = 0.
  Vector3 colour = metalPanels(p.z, p.y, p.y, Vector3(0.3f, 0.32f, 0.28f), 1.5f, 3.0f);
  // Reinforcing bars, a barred slot and hazard stripes along the foot.
  if (std::fabs(p.y - 0.55f) < 0.05f || std::fabs(p.y + 0.55f) < 0.05f) colour = colour * 1.35f;
  if (p.y > 0.15f && p.y < 0.42f && p.z > 1.55f && p.z < 2.0f) {
    // Bars repeat each 0.1 and take 30 percent of that, so the slot, 0.45 wide, shows five with
    // near-black between them.
    colour = fract((p.z - 1.55f) / 0.1f) < 0.3f ? Vector3(0.32f) : Vector3(0.015f, 0.017f, 0.02f);
  }
  if (p.y < -1.22f && p.y > -1.45f) {
    // Adding y to z slants the stripes by 45 degrees. One yellow and one black stripe together
    // take 0.2 along z.
    const bool yellow = fract((p.z + p.y) / 0.2f) < 0.5f;
    const float worn = 0.6f + 0.4f * grime.fractal({p.z * 4, p.y * 4, 5}, 4);
    colour = (yellow ? Vector3(0.62f, 0.48f, 0.08f) : Vector3(0.04f)) * worn;
  }
  return {colour, {}};
}

SurfaceLook shadeCell(const SurfaceHit& hit, const CellLook& look) {
  const Vector3& p = hit.point;
  switch (hit.material) {
    case Wall:
      return shadeWall(hit);
    case Steel:
      return {Vector3(0.36f, 0.37f, 0.38f) * (0.8f + 0.3f * fine.fractal({p.x * 6, p.y * 6, p.z * 6}, 3)), {}};
    case Blanket: {
      const float folds = 0.5f + 0.5f * grime.fractal({p.x * 3, p.y * 3, p.z * 1.5f}, 4);
      const float weave = 0.04f * std::sin(p.z * 180) * std::sin(p.x * 180);
      // The product of the sines swings both ways, so threads darken as well as lighten the wool;
      // a full wave is about 0.035 long.
      return {Vector3(0.2f, 0.22f, 0.16f) * (0.75f + 0.45f * folds) + Vector3(weave), {}};
    }
    case Pillow:
      return {Vector3(0.42f, 0.42f, 0.4f) * (0.85f + 0.2f * fine.fractal(p * 5, 3)), {}};
    case PadHousing:
      return shadePad(hit, look.missionDue);
    case Door:
      return shadeDoor(hit);
    case AlertLamp:
      if (look.missionDue) return {Vector3(0.3f, 0.05f, 0.03f), Vector3(2.4f, 0.28f, 0.12f)};
      return {Vector3(0.2f, 0.04f, 0.035f), {}};
    case CeilingLamp:
      // Just the underside shines. Its dimming goes with the weaker ceiling light in paintCell();
      // change the two together.
      if (hit.normal.y < -0.5f) return {Vector3(0.2f), Vector3(1.1f, 1.16f, 1.3f) * (look.missionDue ? 0.55f : 1.0f)};
      return {Vector3(0.3f), {}};
    case Conduit:
    default:
      return {Vector3(0.24f, 0.25f, 0.24f) * (0.8f + 0.35f * grime.fractal(p * 3, 3)), {}};
  }
}

RoomCamera cellCamera() { return {{0.05f, 0.12f, -0.25f}, 430}; }

}  // namespace

// Both states share the geometry and camera, so the two pictures line up exactly and differ in
// light alone. A box is given by its two opposite corners and its material; y runs from -1.5 at
// the floor to 1.5.
Picture paintCell(bool missionDue) {
  RoomRenderer room({{-2, -1.5f, -1}, {2, 1.5f, 4.2f}, Wall});
  // The bunk along the left wall, its blanket and pillow, a leg and the footlocker under it.
  room.addBox({{-2, -0.86f, 1.5f}, {-1.04f, -0.72f, 4.2f}, Steel});
  // Starts at the top of the bunk, y = -0.72, and is a little smaller than it, so a steel edge
  // stays in view.
  room.addBox({{-1.99f, -0.72f, 1.55f}, {-1.07f, -0.6f, 4.15f}, Blanket});
  room.addBox({{-1.9f, -0.6f, 3.55f}, {-1.3f, -0.5f, 4.05f}, Pillow});
  room.addBox({{-1.13f, -1.5f, 1.58f}, {-1.06f, -0.86f, 1.66f}, Steel});
  room.addBox({{-1.9f, -1.5f, 2.4f}, {-1.3f, -1.16f, 3.3f}, Conduit});
  // The steel toilet in the back corner and the conduits along the ceiling and the back wall.
  room.addBox({{1.25f, -1.5f, 3.65f}, {1.75f, -1.08f, 4.2f}, Steel});
  room.addBox({{-2, 1.27f, -1}, {-1.87f, 1.4f, 4.2f}, Conduit});
  room.addBox({{1.86f, 1.3f, -1}, {2, 1.42f, 4.2f}, Conduit});
  room.addBox({{-0.95f, -1.5f, 4.08f}, {-0.82f, 1.5f, 4.2f}, Conduit});
  // The door and its alert lamp in the right wall, the PAD in its dock further back.
  room.addBox({{1.9f, -1.5f, 1.15f}, {2, 0.95f, 2.4f}, Door});
  room.addBox({{1.78f, 1.04f, 1.62f}, {2, 1.2f, 1.92f}, AlertLamp});
  // shadePad() finds the screen on this box by world coordinates, and the PAD's light and glow
  // below are placed by hand too.
  room.addBox({{1.86f, -0.26f, 2.72f}, {2, 0.36f, 3.38f}, PadHousing});
  room.addBox({{-0.45f, 1.42f, 2.3f}, {0.45f, 1.5f, 2.85f}, CeilingLamp});

  room.setAmbient({0.04f, 0.044f, 0.052f});
  room.addLight({{0, 1.28f, 2.57f}, Vector3(2.1f, 2.2f, 2.45f) * (missionDue ? 0.45f : 1.0f), 1.6f});
  // A weak fill from the middle of the room, so the ceiling does not drown in black.
  room.addLight({{0, 0.2f, 1.6f}, Vector3(0.16f, 0.17f, 0.2f), 3.0f});
  // Cold light from the porthole, placed 0.2 in front of the glass.
  room.addLight({{0.75f, 0.3f, 4.0f}, {0.12f, 0.17f, 0.32f}, 1.6f});
  if (missionDue) {
    // A shader's own light colours just the surface it is on. These two sources, set a little in
    // front of the lamp and the screen, carry the red and the green into the room.
    room.addLight({{1.65f, 1.1f, 1.77f}, {2.6f, 0.26f, 0.12f}, 1.2f});
    room.addLight({{1.55f, 0.05f, 3.05f}, {0.35f, 0.62f, 0.42f}, 0.6f});
  }
  PaintedScene scene(kCellPictureWidth, kCellPictureHeight);
  const RoomCamera camera = cellCamera();
  const CellLook look{missionDue};
  room.render(scene, camera, [&](const SurfaceHit& hit) { return shadeCell(hit, look); });
  // Bloom around what shines.
  scene.glow(RoomRenderer::project(scene, camera, {0, 1.42f, 2.57f}), 60, Vector3(0.1f, 0.11f, 0.13f));
  if (missionDue) {
    // glow() works in picture positions, so project() first maps the lamp's place in the room
    // through the same camera that rendered it.
    scene.glow(RoomRenderer::project(scene, camera, {1.78f, 1.12f, 1.77f}), 40, Vector3(0.9f, 0.08f, 0.03f));
    scene.glow(RoomRenderer::project(scene, camera, {1.86f, 0.05f, 3.05f}), 45, Vector3(0.05f, 0.12f, 0.07f));
  }
  return scene.develop(0.9f, 14, 0.5f, missionDue ? 0xCE111u : 0xCE110u);
}

Picture paintInfirmary() {
  RoomRenderer room({{-2.2f, -1.5f, -1}, {2.2f, 1.6f, 4.6f}, Wall});
  room.addBox({{-0.85f, -0.5f, 1.9f}, {0.85f, -0.35f, 4.0f}, Bed});
  room.addBox({{-0.8f, -1.5f, 2.0f}, {0.8f, -0.5f, 2.1f}, Steel});
  room.addBox({{-0.8f, -1.5f, 3.8f}, {0.8f, -0.5f, 3.9f}, Steel});
  // The sheet over the body: torso, legs and the head on its pillow.
  room.addBox({{-0.72f, -0.35f, 1.95f}, {0.72f, -0.31f, 3.55f}, Sheet});
  // The body under the sheet: low domes for chest, hips and legs, sunk into the mattress.
  room.addSphere({{0, -0.66f, 3.25f}, 0.47f, Sheet});
  // Only the tops matter: this one reaches -0.66 + 0.42 = -0.24, which is 0.07 above the sheet at
  // -0.31. The chest rises 0.12 and the legs 0.05.
  room.addSphere({{0, -0.66f, 2.8f}, 0.42f, Sheet});
  for (float side : {-0.14f, 0.14f}) room.addSphere({{side, -0.62f, 2.4f}, 0.36f, Sheet});
  room.addBox({{-0.32f, -0.35f, 3.62f}, {0.32f, -0.24f, 3.95f}, Pillow});
  // The lowest point, -0.1 - 0.14 = -0.24, is the top of the pillow, so the head rests on it.
  room.addSphere({{0, -0.1f, 3.74f}, 0.14f, Skin});
  // The surgical lamp over the bed on its arm, the monitor on the left wall, cabinets at the back.
  room.addBox({{-0.6f, 1.05f, 2.55f}, {0.6f, 1.15f, 3.35f}, SurgicalLamp});
  room.addBox({{-0.05f, 1.15f, 2.9f}, {0.05f, 1.6f, 3.0f}, Conduit});
  room.addBox({{-2.2f, 0.2f, 3.0f}, {-2.0f, 0.95f, 3.9f}, MonitorScreen});
  room.addBox({{-2.0f, 0.5f, 3.4f}, {-1.2f, 0.55f, 3.5f}, Conduit});
  room.addBox({{0.9f, -1.5f, 4.0f}, {2.2f, 0.9f, 4.6f}, Cabinet});
  room.addBox({{-2.2f, -1.5f, 4.1f}, {-1.1f, -0.3f, 4.6f}, Cabinet});
  room.setAmbient({0.06f, 0.075f, 0.075f});
  room.addLight({{0, 0.95f, 2.95f}, {2.4f, 2.5f, 2.35f}, 1.4f});
  room.addLight({{-1.7f, 0.6f, 3.45f}, {0.15f, 0.5f, 0.4f}, 0.8f});
  room.addLight({{1.2f, 1.3f, 0.5f}, {0.35f, 0.45f, 0.45f}, 2.5f});
  room.addLight({{0, 1.5f, 1.0f}, {0.25f, 0.3f, 0.3f}, 2.0f});

  PaintedScene scene(kCellPictureWidth, kCellPictureHeight);
  const RoomCamera camera{{0.4f, 0.75f, -0.6f}, 470};
  room.render(scene, camera, [](const SurfaceHit& hit) -> SurfaceLook {
    const Vector3& p = hit.point;
    switch (hit.material) {
      case Wall: {
        // Pale green tiles.
        const bool floor = hit.normal.y > 0.5f;
        // Picks the two axes that vary on the face that was hit: x and z on floor and ceiling, z
        // and y on the side walls, x and y on the back wall. The tiles are thus 0.4 square on all
        // of them.
        const float u = hit.normal.x != 0 ? p.z : p.x;
        const float v = hit.normal.y != 0 ? p.z : p.y;
        const float tile = std::max(seam(u, 0.4f, 0.012f), seam(v, 0.4f, 0.012f));
        const float dirt = 0.5f + 0.5f * grime.fractal({u * 2, v * 2, floor ? 3.0f : 1.0f}, 4);
        const Vector3 base = floor ? Vector3(0.3f, 0.34f, 0.33f) : Vector3(0.5f, 0.6f, 0.57f);
        return {base * (0.85f + 0.2f * dirt) * (1 - 0.45f * tile), {}};
      }
      case Bed:
        return {Vector3(0.45f, 0.47f, 0.48f), {}};
      case Sheet: {
        const float folds = 0.5f + 0.5f * grime.fractal({p.x * 4, p.y * 4, p.z * 2}, 4);
        return {Vector3(0.72f, 0.76f, 0.76f) * (0.85f + 0.2f * folds), {}};
      }
      case Pillow:
        return {Vector3(0.62f, 0.6f, 0.56f), {}};
      case Skin:
        return {Vector3(0.62f, 0.47f, 0.4f), {}};
      case SurgicalLamp:
        if (hit.normal.y < -0.5f) {
          // Scaling z by 1.5 makes the bright area an ellipse, 0.45 to each side in x and 0.3 in
          // z. The rest of the underside shines at 35 percent.
          const float ring = std::hypot(p.x, (p.z - 2.95f) * 1.5f);
          return {Vector3(0.3f), Vector3(2.2f, 2.3f, 2.2f) * (ring < 0.45f ? 1.0f : 0.35f)};
        }
        return {Vector3(0.55f, 0.58f, 0.58f), {}};
      case MonitorScreen: {
        // The monitor hangs on the left wall, so its screen is the face towards positive x; its
        // other faces are plain casing.
        if (hit.normal.x < 0.5f) return {Vector3(0.2f), {}};
        // A heartbeat trace: flat, a spike, flat again, in green on black.
        const float u = (p.z - 3.05f) / 0.8f;
        const float v = (p.y - 0.25f) / 0.65f;
        const float phase = fract(u * 2.2f);
        float trace = 0.55f;
        // The three ramps join end to end: 0.55 up to 0.9, down to 0.35, and back to 0.55. Halfway
        // up, at phase 0.43, the trace is at 0.725. Changing one end without its neighbour tears
        // the line.
        if (phase > 0.4f && phase < 0.46f) trace = 0.55f + (phase - 0.4f) / 0.06f * 0.35f;
        if (phase >= 0.46f && phase < 0.52f) trace = 0.9f - (phase - 0.46f) / 0.06f * 0.55f;
        if (phase >= 0.52f && phase < 0.56f) trace = 0.35f + (phase - 0.52f) / 0.04f * 0.2f;
        const float line = std::exp(-std::pow((v - trace) / 0.025f, 2.0f));
        const float grid = std::max(seam(u, 0.1f, 0.004f), seam(v, 0.2f, 0.006f)) * 0.04f;
        return {Vector3(0.02f), Vector3(0.2f, 1.4f, 0.7f) * line + Vector3(0.01f, 0.05f + grid, 0.03f)};
      }
      case Cabinet: {
        // On a front face z is constant and on a side face x is, so the one sum draws upright gaps
        // 0.55 apart on both.
        const float door = seam(p.x + p.z, 0.55f, 0.01f);
        return {Vector3(0.55f, 0.6f, 0.6f) * (1 - 0.5f * door), {}};
      }
      default:
        return {Vector3(0.4f, 0.42f, 0.42f), {}};
    }
  });
  scene.glow(RoomRenderer::project(scene, camera, {0, 1.05f, 2.95f}), 120, Vector3(0.25f, 0.27f, 0.26f));
  scene.glow(RoomRenderer::project(scene, camera, {-2.0f, 0.58f, 3.45f}), 50, Vector3(0.02f, 0.1f, 0.06f));
  return scene.develop(0.9f, 20, 0.6f, 0x4EF1u, 0.5f);
}

// The digit in the name is the missionDue flag: 0 for the quiet cell, 1 for the one with the
// alert.
void addCellPictures(DataSet& dataSet) {
  dataSet.add("Images/Pad/Cell0.jpg", encodePng(paintCell(false)));
  dataSet.add("Images/Pad/Cell1.jpg", encodePng(paintCell(true)));
  dataSet.add("Images/Pad/Revive.jpg", encodePng(paintInfirmary()));
}

}  // namespace karvossa
