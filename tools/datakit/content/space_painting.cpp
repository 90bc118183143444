/*
 * Paints the pieces of a space picture: sky, planets, ships, shots, explosions, asteroids, portals
 * and figures. paintSky colours the whole scene and the others draw over what is already there,
 * several reading it back to blend with it, so the sky comes first and nearer things later.
 * Coordinates are pixels with y growing downwards, and colours may exceed 1 for bright light.
 * paintShip combines the rest of the ship code: it places the outline and engine mounts of a hull
 * kind, then calls paintEngine and paintHull.
 */
#include "tools/datakit/content/space_painting.h"

#include <algorithm>
#include <cmath>

#include "base/random.h"
#include "tools/datakit/content/backdrop_pictures.h"
#include "tools/datakit/content/noise_field.h"
#include "tools/datakit/content/picture_shapes.h"

namespace karvossa {

namespace {

// Floor rather than truncation keeps negative input in range: -0.25 gives 0.75.
float fract(float v) { return v - std::floor(v); }

// Coordinates past the border repeat the edge pixel, which sample relies on when it reads
// neighbours there. The picture has to have at least three channels.
Vector3 texel(const Picture& picture, int x, int y) {
  x = std::clamp(x, 0, picture.width - 1);
  y = std::clamp(y, 0, picture.height - 1);
  const uint8_t* p = picture.pixels.data() + (static_cast<size_t>(y) * picture.width + x) * picture.channels;
  return Vector3(p[0], p[1], p[2]) / 255.0f;
}

// Bilinear, so a planet drawn larger than its picture stays smooth.
Vector3 sample(const Picture& picture, float u, float v) {
  // Pixel centres lie at half steps, hence the 0.5: in a picture 4 wide, u = 0.375 falls exactly
  // on pixel 1.
  const float x = u * static_cast<float>(picture.width) - 0.5f;
  const float y = v * static_cast<float>(picture.height) - 0.5f;
  const int x0 = static_cast<int>(std::floor(x));
  const int y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0);
  const float fy = y - static_cast<float>(y0);
  return mix(mix(texel(picture, x0, y0), texel(picture, x0 + 1, y0), fx),
             mix(texel(picture, x0, y0 + 1), texel(picture, x0 + 1, y0 + 1), fx), fy);
}

}  // namespace

void paintSky(PaintedScene& scene, uint32_t seed, Vector3 nebulaA, Vector3 nebulaB, float nebulaAmount, int starCount) {
  const NoiseField clouds(seed);
  const NoiseField detail(seed * 7 + 3);
  // Dividing both axes by the longer side keeps the clouds from stretching in a wide picture, and
  // gives the same pattern at different sizes.
  const float size = static_cast<float>(std::max(scene.width(), scene.height()));
  scene.paintAll([&](Vector2 p) {
    const Vector3 q(p.x / size * 2.2f, p.y / size * 2.2f, 0.3f);
    const float a = clamp01(0.5f + 0.7f * clouds.fractal(q, 6));
    const float b = clamp01(0.5f + 0.7f * detail.fractal(q * 1.7f + Vector3(5, 1, 2), 5));
    const float dust = detail.ridged(q * 2.5f, 4);
    Vector3 colour(0.006f, 0.008f, 0.016f);
    // The power pushes middling values down, so that clouds stand out in patches: 0.5 becomes
    // about 0.16 while 1 stays 1.
    colour += nebulaA * (std::pow(a, 2.6f) * nebulaAmount);
    // Multiplying by a keeps the second colour to places where the first cloud is present too.
    colour += nebulaB * (std::pow(a * b, 2.0f) * nebulaAmount * 0.8f);
    // Dark lanes of dust cut through the brightest cloud.
    return colour * (1 - 0.5f * dust * a);
  });
  // The changed seed gives the stars a different one from the clouds.
  scene.stars(seed ^ 0xABCDu, starCount, 1.2f);
}

void paintLitPlanet(PaintedScene& scene, Vector2 centre, float radius, int number, Vector2 light, Vector3 atmosphere,
                    bool turned) {
  const Picture surface = paintPlanet(number);
  const float lightLength = std::hypot(light.x, light.y);
  // The x and y parts have length 0.8 and z is 0.6, so the sun direction has unit length. Its y
  // points up, so the sign is flipped from picture coordinates, and flipped again wherever d.y is
  // used below. A zero light vector has no direction and must not be passed.
  const Vector3 sun(light.x / lightLength * 0.8f, -light.y / lightLength * 0.8f, 0.6f);
  const float reach = radius * 1.08f;
  // The atmosphere's glow outside the disc, strongest on the lit side.
  scene.ellipse(
      centre, {reach, reach},
      [&](Vector2 p) {
        const Vector2 d = (p - centre) * (1 / radius);
        const float r = std::hypot(d.x, d.y);
        // The lower bound on r avoids dividing by zero at the centre.
        const float lit = clamp01(0.3f + (d.x * sun.x - d.y * sun.y) / std::max(r, 1e-3f));
        return scene.at(static_cast<int>(p.x), static_cast<int>(p.y)) +
               atmosphere * (lit * std::exp(-std::max(0.0f, r - 1) * 28) * 0.9f);
      },
      1);
  // Painted after the glow, so the disc covers the glow's inner part and a thin ring up to 1.08
  // radii is left. The glow has dropped to about a tenth by then.
  scene.ellipse(centre, {radius, radius}, [&](Vector2 p) {
    const Vector2 d = (p - centre) * (1 / radius);
    // The height of a unit sphere above the disc, 1 at the centre and 0 at the rim. The bound
    // guards the root for pixels just past the rim.
    const float z = std::sqrt(std::max(0.0f, 1 - d.x * d.x - d.y * d.y));
    // The backdrop disc has radius 238 of 512 around its centre.
    const float side = turned ? -1.0f : 1.0f;
    // The rim reads the picture at about 0.035 and 0.965. Turning flips both axes, a half turn of
    // the ground alone, while the light stays where it was.
    const Vector3 ground = sample(surface, 0.5f + side * d.x * 238 / 512, 0.5f + side * d.y * 238 / 512);
    const float facing = d.x * sun.x - d.y * sun.y + z * sun.z;
    // Starts slightly below zero, so the atmosphere added below reaches a little past the edge of
    // night, whereas the ground's sunlight ends where facing is 0.
    const float day = smoothstep(-0.08f, 0.35f, facing);
    Vector3 colour = ground * (0.015f + 1.25f * day * std::max(facing, 0.0f));
    // Strongest at the rim, where z is 0. At z = 0.5 just an eighth is left.
    colour += atmosphere * (std::pow(1 - z, 3.0f) * day * 0.9f);
    return colour;
  });
}

void paintHull(PaintedScene& scene, const std::vector<Vector2>& outline, Vector3 colour, uint32_t seed, Vector3 ports) {
  // The bounds start from the first corner, so the outline must not be empty.
  float top = outline[0].y, bottom = outline[0].y, left = outline[0].x, right = outline[0].x;
  for (const Vector2& c : outline) {
    top = std::min(top, c.y);
    bottom = std::max(bottom, c.y);
    left = std::min(left, c.x);
    right = std::max(right, c.x);
  }
  // At least one pixel, so that a flat outline does not divide by zero below.
  const float height = std::max(bottom - top, 1.0f);
  const float length = std::max(right - left, 1.0f);
  const NoiseField grime(seed);
  Random random(seed);
  // Shifts the row of ports along the hull, so that ships with different seeds do not all show it
  // in the same place.
  const float windowPhase = random.unsignedUnit();
  scene.polygon(outline, [&](Vector2 p) {
    // Measured on the picture and not along the ship, so the light comes from above whichever way
    // the ship faces.
    const float t = (p.y - top) / height;
    const float u = (p.x - left) / length;
    const float edge = -polygonDistance(outline, p);
    float light = 1.05f - 0.85f * t;
    light *= 0.8f + 0.35f * grime.fractal({u * 6, t * 2, 0.5f}, 4);
    // Plating: seams across the hull and one along it.
    const float plate = fract(u * length / std::max(6.0f, length / 9));
    if (plate < 0.06f || std::fabs(t - 0.45f) < 0.02f) light *= 0.6f;
    Vector3 shade = colour * light;
    // The top edge catches the light.
    if (t < 0.5f) shade += Vector3(0.5f, 0.52f, 0.55f) * (std::exp(-edge / 1.2f) * (0.5f - t) * 1.4f);
    // Rows of lit ports on the larger hulls.
    if (length > 120 && std::fabs(t - 0.62f) < 0.03f && fract(u * length / 7 + windowPhase) < 0.3f &&
        grime.value(u * 40, 1, 2) > 0.1f) {
      shade += ports;
    }
    return shade;
  });
}

// Three glows on one spot, from wide and dim in the engine's colour to small and white.
void paintEngine(PaintedScene& scene, Vector2 at, float size, Vector3 colour) {
  scene.glow(at, size * 2.2f, colour * 0.35f);
  scene.glow(at, size * 0.8f, colour * 1.2f);
  scene.glow(at, size * 0.35f, Vector3(1.5f));
}

void paintTracer(PaintedScene& scene, Vector2 from, Vector2 to, Vector3 colour) {
  scene.glowLine(from, to, 1.6f, colour * 1.2f);
  scene.line(from, to, 0.9f, Vector3(1.4f, 1.35f, 1.2f), 0.8f);
}

// A faint halo three times the width, a bright body, and a white core of half the width drawn
// last. A width of 4 gives 12, 4 and 2.
void paintBeam(PaintedScene& scene, Vector2 from, Vector2 to, float width, Vector3 colour) {
  scene.glowLine(from, to, width * 3, colour * 0.45f);
  scene.glowLine(from, to, width, colour * 1.3f);
  scene.line(from, to, width * 0.5f, Vector3(1.6f), 0.9f);
}

void paintExplosion(PaintedScene& scene, Vector2 centre, float radius, uint32_t seed, bool sparks) {
  const NoiseField fire(seed);
  scene.glow(centre, radius * 2.2f, Vector3(0.5f, 0.18f, 0.05f));
  const float reach = radius * 1.4f;
  scene.ellipse(
      centre, {reach, reach},
      [&](Vector2 p) {
        const Vector2 d = (p - centre) * (1 / radius);
        const float r = std::hypot(d.x, d.y);
        const float billow = fire.fractal({d.x * 2.5f, d.y * 2.5f, 0.7f}, 5);
        // Heat falls from the centre outwards and the noise makes its edge ragged. Without noise
        // it would be 1 in the middle, 0.15 at one radius and 0 from 1.15 on, so the ellipse of
        // 1.4 radii leaves room for the billows.
        const float heat = clamp01(1.15f - r + 0.45f * billow);
        const Vector3 base = scene.at(static_cast<int>(p.x), static_cast<int>(p.y));
        // Rising heat runs from dark red through orange to near white.
        const Vector3 flame =
            mix(mix(Vector3(0.35f, 0.06f, 0.02f), Vector3(1.6f, 0.65f, 0.15f), smoothstep(0.1f, 0.5f, heat)),
                Vector3(2.4f, 2.1f, 1.6f), smoothstep(0.55f, 0.95f, heat));
        // The coolest part blends into what is behind it, so the fire has no hard rim.
        return mix(base, flame, smoothstep(0.0f, 0.25f, heat));
      },
      1);
  if (!sparks) return;
  Random random(seed);
  for (int i = 0; i < 10; ++i) {
    const float angle = random.unsignedUnit() * 6.2832f;
    // Sparks end between 1.1 and 2.5 radii from the centre, and just the outer 30 percent of each
    // path is drawn, so they look thrown clear of the fire.
    const float distance = radius * (1.1f + random.unsignedUnit() * 1.4f);
    const Vector2 end(centre.x + std::cos(angle) * distance, centre.y + std::sin(angle) * distance);
    scene.glowLine(centre + (end - centre) * 0.7f, end, 0.9f, Vector3(1.2f, 0.7f, 0.3f));
  }
}

void paintAsteroid(PaintedScene& scene, Vector2 centre, float radius, uint32_t seed) {
  const NoiseField rock(seed);
  // Larger than the radius, so that bulges of up to 0.3 are not cut off by the ellipse.
  const float reach = radius * 1.3f;
  scene.ellipse(centre, {reach, reach}, [&](Vector2 p) {
    const Vector2 d = (p - centre) * (1 / radius);
    const float r = std::hypot(d.x, d.y);
    const float angle = std::atan2(d.y, d.x);
    // Noise is read along a circle instead of by the angle itself, which jumps from pi to -pi on
    // the left side and would leave a step in the outline there.
    const float edge = 1 + 0.22f * rock.fractal({std::cos(angle) * 1.5f, std::sin(angle) * 1.5f, 0.5f}, 4);
    const Vector3 base = scene.at(static_cast<int>(p.x), static_cast<int>(p.y));
    if (r > edge) return base;
    // Dividing by edge makes the height reach 0 at the ragged outline, so the shading follows the
    // bumps.
    const float z = std::sqrt(std::max(0.0f, 1 - (r / edge) * (r / edge)));
    // d.x and d.y are negative towards the upper left, so that side is the lit one.
    const float light = clamp01(-0.55f * d.x / edge - 0.45f * d.y / edge + 0.5f * z);
    const float craters = rock.ridged({d.x * 3, d.y * 3, 2}, 4);
    const Vector3 colour = mix(Vector3(0.2f, 0.17f, 0.14f), Vector3(0.3f, 0.28f, 0.26f),
                               0.5f + 0.5f * rock.fractal({d.x * 5, d.y * 5, 1}, 4));
    return colour * (0.08f + 1.1f * light * (1 - 0.4f * craters));
  });
}

void paintPortal(PaintedScene& scene, Vector2 centre, Vector2 radii, Vector3 colour, uint32_t seed) {
  const NoiseField swirl(seed);
  scene.glow(centre, std::max(radii.x, radii.y) * 0.9f, colour * 0.25f);
  scene.ellipse(centre, radii * 1.25f, [&](Vector2 p) {
    // Scaled by each radius, so r is 1 on the portal's ellipse whatever its proportions.
    const Vector2 d((p.x - centre.x) / radii.x, (p.y - centre.y) / radii.y);
    const float r = std::hypot(d.x, d.y);
    // Adding a turn that grows with r bends the arms into spirals. The whole factor 3 in the sine
    // below gives three arms and hides the jump of atan2.
    const float angle = std::atan2(d.y, d.x) + r * 3;
    const float arms = 0.5f + 0.5f * std::sin(angle * 3 + 2 * swirl.fractal({d.x * 2, d.y * 2, 0.5f}, 4));
    // Brightest at 0.85 and down to about 0.37 at 0.18 to either side. At the painted edge of 1.25
    // it is under 0.01, so no border shows.
    const float ring = std::exp(-std::pow((r - 0.85f) / 0.18f, 2.0f));
    const Vector3 base = scene.at(static_cast<int>(p.x), static_cast<int>(p.y));
    // The edges run from high to low, so eye falls as r grows and the background is darkened
    // towards the centre.
    const float eye = smoothstep(0.75f, 0.3f, r);
    return base * (1 - 0.9f * eye) + colour * (ring * (0.6f + 1.2f * arms)) +
           Vector3(1.2f) * (ring * ring * arms * 0.4f);
  });
}

void paintFigure(PaintedScene& scene, Vector2 feet, float height, Vector3 colour, float lean) {
  const float h = height;
  const float x = feet.x;
  const float y = feet.y;
  // Each point shifts by a share of s that grows with its height, so the feet stay in place and a
  // positive lean tips the figure to the right. With a height of 100 and a lean of 0.1 the head
  // moves 9.2 pixels.
  const float s = lean * h;
  // Legs, body and shoulders, then the head.
  scene.polygon({{x - 0.13f * h, y},
                 {x - 0.05f * h, y},
                 {x + s * 0.4f, y - 0.45f * h},
                 {x + 0.05f * h, y},
                 {x + 0.13f * h, y},
                 {x + 0.11f * h + s * 0.45f, y - 0.5f * h},
                 {x + 0.14f * h + s * 0.8f, y - 0.8f * h},
                 {x + 0.06f * h + s * 0.85f, y - 0.86f * h},
                 {x - 0.06f * h + s * 0.85f, y - 0.86f * h},
                 {x - 0.14f * h + s * 0.8f, y - 0.8f * h},
                 {x - 0.11f * h + s * 0.45f, y - 0.5f * h}},
                colour);
  // The head reaches from 0.85 to exactly 1 height above the feet, so it overlaps the shoulders at
  // 0.86 and the figure is as tall as asked.
  scene.ellipse({x + s * 0.92f, y - 0.925f * h}, {0.065f * h, 0.075f * h}, colour);
}

// Corners are listed in order round the hull, nose towards +x and y downwards, in a space about
// 100 units long centred near the origin. At a scale of 1 a ship is therefore roughly 100 pixels
// long. Unknown kinds get the pirate hull.
std::vector<Vector2> hullOutline(HullKind kind) {
  switch (kind) {
    case HullKind::EarthFighter:
      return {{50, 0},  {20, -6}, {0, -8},   {-20, -22}, {-40, -24}, {-32, -8}, {-48, -6},
              {-48, 6}, {-32, 8}, {-40, 18}, {-22, 16},  {0, 8},     {20, 6}};
    case HullKind::EarthCruiser:
      return {{50, -2},   {35, -10}, {10, -12}, {0, -20},  {-20, -20}, {-25, -12},
              {-45, -12}, {-50, -6}, {-50, 8},  {-40, 12}, {20, 12},   {40, 6}};
    case HullKind::Carrier:
      return {{50, 2},   {44, -4},   {20, -6},   {12, -6},  {8, -14},  {-6, -14}, {-10, -6},
              {-36, -6}, {-40, -10}, {-50, -10}, {-50, 10}, {-40, 10}, {-36, 7},  {40, 7}};
    case HullKind::RizoRar:
      return {{50, -8},  {30, -4},  {38, -14}, {20, -18}, {0, -14}, {-20, -20}, {-40, -12}, {-50, 0},
              {-40, 12}, {-20, 18}, {0, 14},   {20, 18},  {38, 14}, {30, 4},    {50, 8},    {25, 0}};
    case HullKind::Duzevadod:
      return {{50, -4}, {40, -14}, {-30, -18}, {-50, -12}, {-50, 14}, {-30, 18}, {40, 12}, {50, 4}};
    case HullKind::Zurozaver:
      return {{50, 0}, {20, -8}, {5, -26}, {-5, -8}, {-30, -12}, {-50, 0}, {-30, 12}, {-5, 8}, {5, 26}, {20, 8}};
    case HullKind::Pirate:
    default:
      return {{45, -2}, {30, -8}, {10, -9},  {5, -16}, {-8, -16}, {-12, -9}, {-30, -11}, {-45, -5},
              {-40, 0}, {-46, 6}, {-28, 10}, {-5, 8},  {15, 11},  {22, 5},   {40, 4}};
  }
}

// These points sit at the tails of the shapes in hullOutline and use the same space, so a changed
// outline may need its mounts moved. Kinds without a case get one engine at the middle of the
// stern.
std::vector<Vector2> engineMounts(HullKind kind) {
  switch (kind) {
    case HullKind::EarthCruiser:
      return {{-50, -2}, {-50, 5}};
    case HullKind::Carrier:
      return {{-50, -5}, {-50, 5}};
    case HullKind::Duzevadod:
      return {{-50, -6}, {-50, 7}};
    case HullKind::Pirate:
      return {{-44, 1}};
    case HullKind::EarthFighter:
      return {{-48, 0}};
    default:
      return {{-50, 0}};
  }
}

void paintShip(PaintedScene& scene, const ShipPlacement& ship, Vector3 colour, Vector3 engineColour, uint32_t seed) {
  // Engines are painted before the hull, which then covers the front part of their glow.
  for (const Vector2& mount : engineMounts(ship.kind)) {
    // Sending the mount through placeShape as a shape of one point gives it the same scaling,
    // turning and shift as the outline.
    const Vector2 at = placeShape({mount}, ship.position, ship.scale, ship.facingLeft)[0];
    // The lower limit keeps engines visible on tiny ships: a scale of 0.25 would give 1 and gets
    // 1.5.
    paintEngine(scene, at, std::max(1.5f, ship.scale * 4), engineColour);
  }
  const std::vector<Vector2> outline = placeShape(hullOutline(ship.kind), ship.position, ship.scale, ship.facingLeft);
  paintHull(scene, outline, colour, seed, engineColour * 0.8f);
  if (ship.kind != HullKind::Zurozaver) return;
  // Crystal hulls show their facets: edges from the heart of the prism to each point, catching the light.
  Vector2 heart;
  // The mean of the corners, summed from parts already divided by their number. For this outline
  // it is (-2, 0) before placing, almost the middle.
  for (const Vector2& corner : outline) heart = heart + corner * (1.0f / static_cast<float>(outline.size()));
  for (const Vector2& corner : outline) scene.line(heart, corner, 0.8f, colour * 2.2f, 0.5f);
}

}  // namespace karvossa
