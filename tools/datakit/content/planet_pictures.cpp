// The nineteen planets: gas giants in latitude bands, ocean worlds with continents and clouds, cratered moons,
// deserts with dunes and canyons, cracked ice and lava worlds. A planet is painted on the visible hemisphere
// of a sphere turned by its own random orientation, so the noise has no seams or pinching.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/matrix.h"
#include "base/random.h"
#include "tools/datakit/content/backdrop_pictures.h"
#include "tools/datakit/content/noise_field.h"

namespace karvossa {

namespace {

// The kind selects the surface function in PlanetPainter and decides whether its constructor
// prepares a storm or a set of craters.
enum class PlanetKind { Gas, Ocean, Cratered, Desert, Ice, Lava };

struct PlanetStyle {
  PlanetKind kind;
  std::array<Vector3, 5> ramp;  // surface colours from low to high
  Vector3 atmosphere;
  float haze;      // strength of the atmosphere rim
  float scale;     // feature frequency
  float amount;    // bands (gas), sea level (ocean), craters (cratered), canyon depth (desert), cracks (ice, lava)
  Vector3 accent;  // clouds, storm, crack glow or polar ice
};

constexpr Vector3 rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }

// Sizes in the sky: rows 1, 8 and 9 are the large ones, 2, 10 and 17 the moons.
const PlanetStyle kStyles[19] = {
    // 1: amber gas giant
    {PlanetKind::Gas,
     {rgb(92, 58, 34), rgb(168, 118, 72), rgb(214, 182, 138), rgb(236, 220, 190), rgb(150, 96, 60)},
     rgb(230, 190, 140),
     0.45f,
     1.6f,
     14,
     rgb(190, 90, 50)},
    // 2: grey cratered moon
    {PlanetKind::Cratered,
     {rgb(58, 56, 54), rgb(96, 93, 88), rgb(132, 128, 121), rgb(160, 156, 148), rgb(190, 186, 178)},
     rgb(120, 120, 125),
     0.05f,
     2.5f,
     90,
     rgb(0, 0, 0)},
    // 3: blue ocean world with green and ochre land
    {PlanetKind::Ocean,
     {rgb(8, 22, 58), rgb(24, 70, 120), rgb(72, 96, 52), rgb(128, 112, 70), rgb(170, 160, 150)},
     rgb(110, 160, 255),
     0.7f,
     1.7f,
     0.08f,
     rgb(245, 248, 255)},
    // 4: rust desert
    {PlanetKind::Desert,
     {rgb(90, 38, 20), rgb(150, 70, 36), rgb(196, 112, 62), rgb(222, 160, 104), rgb(236, 196, 150)},
     rgb(240, 150, 100),
     0.4f,
     2.0f,
     0.55f,
     rgb(240, 232, 225)},
    // 5: pale ice world
    {PlanetKind::Ice,
     {rgb(150, 170, 190), rgb(186, 204, 220), rgb(214, 226, 236), rgb(234, 240, 246), rgb(250, 252, 255)},
     rgb(170, 210, 255),
     0.5f,
     2.2f,
     0.6f,
     rgb(70, 110, 160)},
    // 6: lava world
    {PlanetKind::Lava,
     {rgb(18, 14, 12), rgb(38, 30, 26), rgb(60, 48, 40), rgb(86, 70, 58), rgb(110, 92, 76)},
     rgb(255, 120, 60),
     0.35f,
     2.4f,
     0.8f,
     rgb(255, 150, 40)},
    // 7: sulphur haze bands
    {PlanetKind::Gas,
     {rgb(96, 100, 40), rgb(150, 150, 66), rgb(196, 190, 104), rgb(170, 176, 92), rgb(120, 130, 60)},
     rgb(220, 230, 140),
     0.8f,
     1.2f,
     7,
     rgb(200, 200, 110)},
    // 8: teal ice giant, faint bands
    {PlanetKind::Gas,
     {rgb(40, 96, 118), rgb(70, 140, 160), rgb(110, 180, 196), rgb(150, 208, 216), rgb(90, 150, 176)},
     rgb(160, 230, 255),
     0.6f,
     1.0f,
     9,
     rgb(220, 245, 250)},
    // 9: crimson storm giant with a great storm
    {PlanetKind::Gas,
     {rgb(70, 22, 20), rgb(130, 48, 34), rgb(178, 96, 64), rgb(214, 156, 116), rgb(110, 40, 36)},
     rgb(240, 140, 120),
     0.45f,
     1.8f,
     18,
     rgb(236, 200, 170)},
    // 10: small cracked ice moon
    {PlanetKind::Ice,
     {rgb(170, 160, 150), rgb(196, 190, 182), rgb(218, 214, 206), rgb(236, 232, 226), rgb(246, 244, 240)},
     rgb(200, 200, 210),
     0.08f,
     3.0f,
     0.9f,
     rgb(130, 90, 70)},
    // 11: brown rock world
    {PlanetKind::Cratered,
     {rgb(54, 40, 30), rgb(92, 70, 52), rgb(124, 100, 76), rgb(150, 128, 100), rgb(172, 156, 132)},
     rgb(200, 170, 140),
     0.2f,
     1.8f,
     45,
     rgb(0, 0, 0)},
    // 12: teal sea with violet land
    {PlanetKind::Ocean,
     {rgb(6, 40, 44), rgb(20, 100, 100), rgb(92, 60, 100), rgb(140, 100, 140), rgb(190, 170, 190)},
     rgb(140, 240, 220),
     0.7f,
     2.1f,
     0.0f,
     rgb(230, 240, 240)},
    // 13: pale sand desert
    {PlanetKind::Desert,
     {rgb(120, 104, 80), rgb(170, 152, 120), rgb(204, 190, 160), rgb(226, 216, 192), rgb(240, 234, 218)},
     rgb(250, 230, 200),
     0.4f,
     1.6f,
     0.35f,
     rgb(250, 250, 250)},
    // 14: violet gas giant
    {PlanetKind::Gas,
     {rgb(58, 36, 80), rgb(100, 64, 120), rgb(150, 110, 160), rgb(196, 164, 200), rgb(120, 80, 130)},
     rgb(200, 160, 255),
     0.55f,
     1.4f,
     11,
     rgb(230, 200, 230)},
    // 15: blue glacier world with deep crevasses
    {PlanetKind::Ice,
     {rgb(80, 120, 160), rgb(120, 160, 196), rgb(170, 200, 226), rgb(206, 224, 240), rgb(236, 244, 252)},
     rgb(140, 200, 255),
     0.6f,
     1.5f,
     0.75f,
     rgb(30, 60, 110)},
    // 16: ash world with a few glowing rifts
    {PlanetKind::Lava,
     {rgb(40, 38, 38), rgb(70, 66, 64), rgb(98, 92, 88), rgb(124, 118, 112), rgb(146, 140, 134)},
     rgb(200, 150, 130),
     0.3f,
     1.6f,
     0.35f,
     rgb(255, 90, 30)},
    // 17: red-brown rock moon
    {PlanetKind::Cratered,
     {rgb(60, 30, 24), rgb(100, 52, 38), rgb(136, 78, 56), rgb(160, 104, 78), rgb(184, 136, 110)},
     rgb(180, 120, 100),
     0.06f,
     3.0f,
     120,
     rgb(0, 0, 0)},
    // 18: deep ocean world under storms
    {PlanetKind::Ocean,
     {rgb(4, 14, 48), rgb(14, 44, 100), rgb(60, 80, 60), rgb(100, 100, 80), rgb(150, 150, 140)},
     rgb(100, 150, 255),
     0.75f,
     1.3f,
     0.32f,
     rgb(240, 244, 255)},
    // 19: grey-green canyon world
    {PlanetKind::Desert,
     {rgb(44, 52, 44), rgb(74, 86, 72), rgb(104, 116, 100), rgb(134, 142, 124), rgb(164, 170, 154)},
     rgb(170, 210, 190),
     0.35f,
     2.4f,
     0.8f,
     rgb(220, 230, 225)},
};

// The count passed here has to match the length of the ramp array in PlanetStyle.
Vector3 ramp(const PlanetStyle& style, float t) { return sampleRamp(style.ramp.data(), 5, t); }

// The centre is a unit direction, so the dot product with a surface point is the cosine of the
// angle between them.
struct Crater {
  Vector3 centre;
  float radius;  // angular, radians
  float cosReach;
};

// Makes its random choices once, in the constructor; after that the colour depends only on the
// direction asked for. The style is held by reference and must outlive the painter, which the
// static kStyles entries do.
class PlanetPainter {
 public:
  // The second noise field gets a different seed so that fine detail does not repeat the broad
  // shapes. Draws from random happen in a fixed sequence, so inserting one changes whatever is
  // drawn after it.
  PlanetPainter(const PlanetStyle& style, uint32_t seed) : style_(style), noise_(seed), detail_(seed ^ 0x5bd1e995u) {
    Random random(seed);
    orientation_ = randomOrientation(random);
    // This replaces the random orientation drawn above, which would tip the bands at any angle.
    if (style.kind == PlanetKind::Gas) {
      // Giants turn upright, with a slight tilt.
      orientation_ = Matrix3::fromForwardUp(Vector3(random.signedUnit() * 0.25f, 0.2f, -1).normalized(),
                                            Vector3(random.signedUnit() * 0.2f, 1, 0));
      // The centre lies south of the equator: y is between -0.45 and -0.25 before normalising. The
      // direction is drawn for each gas planet, but gas() shows it only where amount is above 15,
      // at present planet 9 with 18.
      storm_ = Vector3(random.signedUnit(), -0.35f + 0.1f * random.signedUnit(), 1).normalized();
    }
    if (style.kind == PlanetKind::Cratered) {
      const int count = static_cast<int>(style.amount);
      for (int i = 0; i < count; ++i) {
        // The fourth power pushes most radii towards the minimum: u of 0.5 gives about 0.046
        // radians, u of 0.9 about 0.194, and the largest stay near 0.28.
        const float u = random.unsignedUnit();
        // Many small craters, a few large basins.
        const float radius = 0.03f + 0.25f * u * u * u * u;
        // Normalising moves the random point onto the unit sphere. The stored cosine lets
        // cratered() reject a distant crater with one dot product instead of an acos.
        craters_.push_back({randomPointInBall(random).normalized(), radius, std::cos(radius * 1.4f)});
      }
    }
  }

  // p is a unit direction in the planet's own space, with y along the polar axis. The result may
  // leave the 0 to 1 range, as toByte clamps it at the end.
  Vector3 surface(Vector3 p) const {
    switch (style_.kind) {
      case PlanetKind::Gas:
        return gas(p);
      case PlanetKind::Ocean:
        return ocean(p);
      case PlanetKind::Cratered:
        return cratered(p);
      case PlanetKind::Desert:
        return desert(p);
      case PlanetKind::Ice:
        return ice(p);
      case PlanetKind::Lava:
        return lava(p);
    }
    return {};
  }

  const Matrix3& orientation() const { return orientation_; }

 private:
  // Bands come from stretching the noise: latitude is multiplied by amount but x and z only by
  // scale. With 14 and 1.6 the pattern changes almost nine times faster from pole to pole than
  // across. The warp bends the latitude first, so the bands waver.
  Vector3 gas(Vector3 p) const {
    const float warp = noise_.fractal(p * 2.2f, 4) * 0.09f;
    const float latitude = p.y + warp;
    const Vector3 streaks(p.x * style_.scale, latitude * style_.amount, p.z * style_.scale);
    const float v = 0.5f + 0.5f * noise_.fractal(streaks, 5, 0.55f);
    Vector3 colour = ramp(style_, v);
    // Fine turbulence along the band edges.
    colour *= 0.92f + 0.08f * detail_.fractal(Vector3(p.x * 8, latitude * 40, p.z * 8), 3);
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos would
    // return NaN; the clamp prevents that.
    const float toStorm = std::acos(std::clamp(dot(p, storm_), -1.0f, 1.0f));
    if (style_.amount > 15 && toStorm < 0.32f) {
      const float swirl = detail_.fractal(p * 12 + storm_ * (toStorm * 20), 3);
      // The edges run from high to low, so the blend grows towards the storm's centre. Swirl
      // shifts the distance a little and makes the outline uneven.
      const float core = smoothstep(0.3f, 0.05f, toStorm + swirl * 0.03f);
      colour = mix(colour, style_.accent * (0.85f + 0.15f * swirl), core * 0.85f);
    }
    return colour;
  }

  // Layers go on from the ground up: water or land, then the polar caps, then clouds over both. A
  // higher amount raises the sea level and leaves less land, so 0.32 floods more than 0.
  Vector3 ocean(Vector3 p) const {
    const float height = noise_.fractal(p * style_.scale, 7);
    const float sea = style_.amount;
    Vector3 colour;
    if (height < sea) {
      // Water lightens over the last 0.5 below sea level; anything deeper keeps the first ramp
      // colour.
      colour = mix(style_.ramp[0], style_.ramp[1], smoothstep(sea - 0.5f, sea, height));
    } else {
      // Land starts at 0.5 on the ramp and reaches 1 at 0.6 above the shore, so it stays clear of
      // the water colours at the low end.
      colour = ramp(style_, 0.5f + 0.5f * smoothstep(sea, sea + 0.6f, height));
      colour *= 0.85f + 0.15f * detail_.fractal(p * 20, 3);
    }
    // The noise makes the edge of the cap ragged. Without it the cap would begin at |y| of 0.82, a
    // latitude of about 55 degrees.
    const float polar = std::fabs(p.y) + 0.08f * detail_.fractal(p * 6, 3);
    colour = mix(colour, style_.accent * 0.95f, smoothstep(0.82f, 0.88f, polar));
    // Clouds are sampled at a position displaced by other noise, which curls them. The two
    // constant offsets keep the x and z displacements from being equal.
    const Vector3 warped =
        p * 3.0f + Vector3(noise_.fractal(p * 2 + Vector3(5, 1, 3), 3), 0, noise_.fractal(p * 2 + Vector3(2, 7, 1), 3));
    const float clouds = smoothstep(0.15f, 0.8f, detail_.fractal(warped, 6));
    return mix(colour, style_.accent, clouds * 0.8f);
  }

  Vector3 cratered(Vector3 p) const {
    float shade = 0.5f + 0.5f * noise_.fractal(p * style_.scale, 6);
    for (const Crater& crater : craters_) {
      const float c = dot(p, crater.centre);
      // Beyond 1.4 radii the rim term is at most 0.14 * exp(-4.9), about 0.001, so the cut leaves
      // no visible edge.
      if (c < crater.cosReach) continue;
      // d is the distance in crater radii: 0 at the centre, 1 on the rim.
      const float d = std::acos(std::min(c, 1.0f)) / crater.radius;
      // The bowl darkens by 0.18 at its centre and fades to nothing at the rim, where the bright
      // ring peaks at 0.14. Overlapping craters add up.
      if (d < 1) shade -= 0.18f * (1 - d * d);
      const float rim = (d - 1) / 0.18f;
      shade += 0.14f * std::exp(-rim * rim);
    }
    shade += 0.06f * detail_.fractal(p * 24, 3);
    return ramp(style_, shade);
  }

  Vector3 desert(Vector3 p) const {
    const float base = 0.5f + 0.5f * noise_.fractal(p * style_.scale, 6);
    // The lower frequency in y draws the dunes out along the polar axis.
    const float dunes = detail_.ridged(Vector3(p.x * 14, p.y * 5, p.z * 14), 3);
    // The constant offset reads another part of the same noise field, so canyons do not follow the
    // base relief.
    const float canyons = noise_.ridged(p * (style_.scale * 0.8f) + Vector3(3, 1, 7), 5);
    float shade = base + 0.12f * dunes - style_.amount * 0.6f * canyons;
    Vector3 colour = ramp(style_, shade);
    const float polar = std::fabs(p.y) + 0.06f * detail_.fractal(p * 7, 3);
    return mix(colour, style_.accent, smoothstep(0.9f, 0.95f, polar) * 0.8f);
  }

  Vector3 ice(Vector3 p) const {
    const float base = 0.55f + 0.45f * noise_.fractal(p * style_.scale, 5);
    const float cracks = detail_.ridged(p * (style_.scale * 1.6f), 5);
    const Vector3 colour = ramp(style_, base);
    // The cap keeps the blend from passing the accent colour: with amount 0.9 the factor is 1.26,
    // so crack values above about 0.79 are already full.
    return mix(colour, style_.accent, std::min(1.0f, cracks * style_.amount * 1.4f));
  }

  Vector3 lava(Vector3 p) const {
    const float base = 0.5f + 0.5f * noise_.fractal(p * style_.scale, 6);
    const float flow = noise_.ridged(p * (style_.scale * 0.9f) + Vector3(4, 2, 9), 5);
    // A smaller amount raises the exponent and cools the weaker ridges. A flow of 0.5 becomes
    // about 0.44 with amount 0.8, but about 0.32 with 0.35, which leaves only a few rifts glowing.
    const float heat = std::pow(flow, 2.0f - style_.amount) * (0.6f + 0.4f * detail_.fractal(p * 10, 3));
    const Vector3 glow = mix(style_.accent * 0.6f, Vector3(1, 0.85f, 0.45f), smoothstep(0.5f, 1.0f, heat));
    // Below a heat of 0.15 the crust keeps its ramp colour; from 0.7 up the glow replaces it
    // entirely.
    return mix(ramp(style_, base), glow, smoothstep(0.15f, 0.7f, heat));
  }

  const PlanetStyle& style_;
  NoiseField noise_;
  NoiseField detail_;
  Matrix3 orientation_;
  Vector3 storm_{0, 0, 1};
  std::vector<Crater> craters_;
};

// The clamp matters because the added rim glow can exceed 1; adding 0.5 rounds to the nearest byte
// instead of down.
uint8_t toByte(float value) { return static_cast<uint8_t>(clamp01(value) * 255 + 0.5f); }

}  // namespace

// number runs from 1 to 19 and indexes kStyles directly. The seed depends on nothing else, so a
// planet comes out the same each time.
Picture paintPlanet(int number) {
  const PlanetStyle& style = kStyles[number - 1];
  const PlanetPainter painter(style, 0x9E3779B9u * static_cast<uint32_t>(number) + 0x1234567u);
  constexpr float kCentre = 255.5f;
  constexpr float kRadius = 238;
  Picture picture(kPlanetPictureSize, kPlanetPictureSize, 3);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const float nx = (static_cast<float>(x) - kCentre) / kRadius;
      // Picture rows grow downwards while the planet's y grows upwards, so this axis is flipped.
      const float ny = (kCentre - static_cast<float>(y)) / kRadius;
      const float r2 = nx * nx + ny * ny;
      // Pixels outside the disc stay as the new picture holds them; the test also keeps the square
      // root below real.
      if (r2 >= 1) continue;
      // This lifts the point from the disc to the near half of a unit sphere, ready to be turned
      // into the planet's own space.
      const float z = std::sqrt(1 - r2);
      const Vector3 p = painter.orientation().transform(Vector3(nx, ny, z));
      Vector3 colour = painter.surface(p);
      // The atmosphere thickens toward the limb and glows at the very edge.
      const float limb = 1 - z;
      // limb is 0 at the middle of the disc and nears 1 at its edge. With haze 0.7 the atmosphere
      // takes about 15 percent at limb 0.5 and 70 percent at the edge, where the next line adds up
      // to a further 0.245 of its colour.
      colour = mix(colour, style.atmosphere, style.haze * std::pow(limb, 2.2f));
      colour += style.atmosphere * (style.haze * 0.35f * std::pow(limb, 8.0f));
      uint8_t* pixel = picture.at(x, y);
      pixel[0] = toByte(colour.x);
      pixel[1] = toByte(colour.y);
      pixel[2] = toByte(colour.z);
    }
  }
  return picture;
}

}  // namespace karvossa
