/*
 * Turns each row of a shape table into a tiling colour picture, a height picture and a mesh at
 * three levels of detail. Rock makes the row into a function from direction to surface point, and
 * rockLevel samples it at the corners of a subdivided icosahedron, so coarse and fine levels lie
 * on the same surface. LatticeNoise and craterProfile serve both halves: the pictures use wrapping
 * noise, the mesh noise without a period. The seeds come from the table, which ties the look of a
 * rock to its row.
 */
#include "tools/datakit/content/asteroid_rocks.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "base/random.h"
#include "base/vector.h"
#include "tools/datakit/content/data_set.h"
#include "tools/datakit/content/mesh_builder.h"
#include "tools/datakit/formats/model_writer.h"
#include "tools/datakit/formats/png_writer.h"

namespace karvossa {

const std::array<AsteroidModel, 5> kAsteroidModels = {{
    {"Models/Asteroids/Asteroid1.model", 4},
    {"Models/Asteroids/Asteroid2.model", 8},
    {"Models/Asteroids/Asteroid3.model", 14},
    {"Models/Asteroids/Asteroid4.model", 24},
    {"Models/Asteroids/Asteroid5.model", 40},
}};

namespace {

// Value noise on an integer lattice, hashed rather than stored; a period > 0 wraps x and y so that a picture
// sampled over one period tiles.
class LatticeNoise {
 public:
  LatticeNoise(uint32_t seed, int period) : seed_(seed), period_(period) {}

  // Blends the eight lattice values around the point, first along x, then y, then z. The result
  // stays in 0 to 1, because the values do and the eased weights do too.
  float at(Vector3 p) const {
    const int ix = static_cast<int>(std::floor(p.x));
    const int iy = static_cast<int>(std::floor(p.y));
    const int iz = static_cast<int>(std::floor(p.z));
    const float fx = smooth(p.x - static_cast<float>(ix));
    const float fy = smooth(p.y - static_cast<float>(iy));
    const float fz = smooth(p.z - static_cast<float>(iz));
    const auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    float plane[2];
    for (int k = 0; k < 2; ++k) {
      const float top = lerp(value(ix, iy, iz + k), value(ix + 1, iy, iz + k), fx);
      const float bottom = lerp(value(ix, iy + 1, iz + k), value(ix + 1, iy + 1, iz + k), fx);
      plane[k] = lerp(top, bottom, fy);
    }
    return lerp(plane[0], plane[1], fz);
  }

  // Octaves of halving amplitude and doubling frequency, in about [-1, 1].
  float fractal(Vector3 p, int octaves) const {
    float sum = 0, amplitude = 0.5f;
    for (int o = 0; o < octaves; ++o) {
      // The period doubles with the frequency, or the finer octaves would not tile: with period 8,
      // octave 1 crosses 16 cells where octave 0 crosses 8. A period of 0 stays 0.
      const LatticeNoise octave(seed_ + static_cast<uint32_t>(o) * 977u, period_ << o);
      sum += amplitude * (2 * octave.at(p * static_cast<float>(1 << o)) - 1);
      amplitude *= 0.5f;
    }
    return sum;
  }

 private:
  static float smooth(float t) { return t * t * (3 - 2 * t); }
  float value(int x, int y, int z) const {
    if (period_ > 0) {
      // The remainder of a negative number is negative in C++, hence the second step: for period
      // 8, -1 gives -1, then 7. Only x and y wrap; z merely selects a slice.
      x = ((x % period_) + period_) % period_;
      y = ((y % period_) + period_) % period_;
    }
    uint32_t h = seed_ ^ (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(y) * 19349663u) ^
                 (static_cast<uint32_t>(z) * 83492791u);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
  }

  uint32_t seed_;
  int period_;
};

struct Crater {
  Vector3 centre;  // unit direction
  float size;      // angular radius in radians
  float depth;     // share of the radius
};

// A bowl inside x < 1 (x the distance from the centre over the crater's size) with a raised rim that fades
// out by x = 2.
float craterProfile(float x) {
  // Both pieces give 0.3 at x = 1, so bowl and rim meet without a step; the centre lies at -1.
  const float rim = 0.3f;
  if (x < 1) return (x * x - 1) + rim * x * x * x * x;
  if (x < 2) return rim * (1 - (x - 1)) * (1 - (x - 1));
  return 0;
}

struct RockShape {
  uint32_t seed;
  Vector3 stretch;  // semi-axes as shares of the mean radius
  // Factor on the noise: four octaves sum to at most 0.9375, so 0.3 moves the surface by at most
  // 0.28 of the mean radius, before craters and stretch.
  float lumpiness;
  int craterCount;
  Vector3 colour;
};

// Row i belongs to kAsteroidModels[i]; both tables must keep the same length and order.
const RockShape kShapes[] = {
    {101, {1.1f, 0.8f, 0.75f}, 0.3f, 7, {0.36f, 0.33f, 0.3f}},
    {102, {1.35f, 0.85f, 0.8f}, 0.28f, 10, {0.4f, 0.34f, 0.28f}},
    {103, {1.0f, 0.95f, 0.85f}, 0.24f, 16, {0.33f, 0.32f, 0.31f}},
    {104, {1.5f, 0.8f, 0.9f}, 0.26f, 20, {0.38f, 0.31f, 0.25f}},
    {105, {1.1f, 1.0f, 0.88f}, 0.22f, 28, {0.3f, 0.29f, 0.3f}},
};

class Rock {
 public:
  // Keeps a reference to the shape, which must outlive the rock. The craters are drawn here once,
  // so that each level of detail sees the same ones.
  Rock(const RockShape& shape, float radius) : shape_(shape), radius_(radius), noise_(shape.seed, 0) {
    Random random(shape.seed);
    for (int i = 0; i < shape.craterCount; ++i) {
      Vector3 d;
      // Points outside the unit ball are drawn again, so that directions do not crowd towards the
      // corners of a cube; points too near the centre are refused because their direction is
      // poorly defined.
      do {
        d = Vector3(random.signedUnit(), random.signedUnit(), random.signedUnit());
      } while (length(d) > 1 || length(d) < 0.1f);
      // Many small craters, a few large ones.
      const float u = random.unsignedUnit();
      craters_.push_back({d.normalized(), 0.1f + 0.35f * u * u, 0.1f + 0.08f * random.unsignedUnit()});
    }
  }

  // The surface point in the direction d (a unit vector).
  Vector3 surface(Vector3 d) const {
    // Here r is a share of the mean radius. The shift by 7.1 keeps the sampled coordinates
    // positive for a unit direction.
    float r = 1 + shape_.lumpiness * noise_.fractal(d * 1.6f + Vector3(7.1f), 4);
    for (const Crater& c : craters_) {
      // Rounding can push the dot product of two unit vectors just past 1, where acos would return
      // NaN.
      const float angle = std::acos(std::clamp(dot(d, c.centre), -1.0f, 1.0f));
      // Depth grows with size, so small craters stay shallow: depth 0.1 and size 0.2 give a floor
      // 0.1 * 0.2 * 4 = 0.08 below the surface, and a rim 0.024 above it.
      r += c.depth * c.size * 4 * craterProfile(angle / c.size);
    }
    return Vector3(d.x * shape_.stretch.x, d.y * shape_.stretch.y, d.z * shape_.stretch.z) * (r * radius_);
  }

 private:
  const RockShape& shape_;
  float radius_;
  LatticeNoise noise_;
  std::vector<Crater> craters_;
};

// A unit icosahedron subdivided `steps` times, its corners pushed onto the sphere.
void icosphere(int steps, std::vector<Vector3>& points, std::vector<std::array<uint32_t, 3>>& faces) {
  const float g = (1 + std::sqrt(5.0f)) / 2;
  points = {{-1, g, 0},  {1, g, 0},  {-1, -g, 0}, {1, -g, 0}, {0, -1, g},  {0, 1, g},
            {0, -1, -g}, {0, 1, -g}, {g, 0, -1},  {g, 0, 1},  {-g, 0, -1}, {-g, 0, 1}};
  for (Vector3& p : points) p = p.normalized();
  faces = {{0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
           {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
           {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  for (int step = 0; step < steps; ++step) {
    // Two faces share each edge and name its ends in opposite order. Keying the middle by the
    // sorted pair gives both the same point; separate points would leave the mesh unconnected
    // along the edge.
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> middles;
    const auto middle = [&](uint32_t a, uint32_t b) {
      const auto key = std::minmax(a, b);
      // The index is taken before the point is appended, so it is the place the new point will
      // get.
      const auto [it, added] = middles.emplace(key, static_cast<uint32_t>(points.size()));
      if (added) points.push_back(((points[a] + points[b]) / 2).normalized());
      return it->second;
    };
    std::vector<std::array<uint32_t, 3>> finer;
    for (const auto& f : faces) {
      const uint32_t ab = middle(f[0], f[1]), bc = middle(f[1], f[2]), ca = middle(f[2], f[0]);
      // All four smaller faces keep the turning direction of their parent. Each step multiplies
      // the faces by four: 20, 80, 320, 1280, 5120.
      finer.push_back({f[0], ab, ca});
      finer.push_back({f[1], bc, ab});
      finer.push_back({f[2], ca, bc});
      finer.push_back({ab, bc, ca});
    }
    faces = std::move(finer);
  }
}

ModelFileLevel rockLevel(const Rock& rock, int steps, float unitsPerRepeat, float switchDistance) {
  std::vector<Vector3> directions;
  std::vector<std::array<uint32_t, 3>> faces;
  icosphere(steps, directions, faces);
  MeshBuilder mesh(unitsPerRepeat);
  mesh.addGroup(0, 1.1f);
  mesh.beginPart();
  std::vector<uint32_t> corners;
  for (const Vector3& d : directions) corners.push_back(mesh.vertex(rock.surface(d)));
  // Pushing corners along their own directions keeps each face turned the way it was on the sphere.
  for (const auto& f : faces) {
    mesh.triangleFacing(corners[f[0]], corners[f[1]], corners[f[2]],
                        directions[f[0]] + directions[f[1]] + directions[f[2]]);
  }
  mesh.endPart();
  return mesh.build(switchDistance);
}

// Clamping first keeps the cast in range, and adding 0.5 rounds to the nearest: 0.5 becomes 128.
uint8_t toByte(float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }

// The rock's tiling picture and height picture: mottled grey-brown stone, dust-filled small craters with
// bright rims, pits and specks.
void paintRock(const RockShape& shape, Picture& colour, Picture& height) {
  // The width serves for both directions and both pictures, so they must be square and of equal
  // size. At 256 pixels, 32 pixels span one noise cell.
  const int size = colour.width;
  const int period = 8;
  const LatticeNoise mottle(shape.seed * 31u, period);
  const LatticeNoise grain(shape.seed * 57u, period * 8);
  std::vector<float> relief(static_cast<size_t>(size * size));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const Vector3 p(static_cast<float>(x) * period / size, static_cast<float>(y) * period / size, 0.5f);
      relief[static_cast<size_t>(y * size + x)] = 0.5f + 0.25f * mottle.fractal(p, 4) + 0.08f * grain.fractal(p * 8, 2);
    }
  }
  Random random(shape.seed * 7919u);
  const int craterCount = 60;
  std::vector<float> dust(relief.size(), 0);
  for (int i = 0; i < craterCount; ++i) {
    const float cx = random.unsignedUnit() * size;
    const float cy = random.unsignedUnit() * size;
    const float u = random.unsignedUnit();
    // The cube favours small craters: u = 0.5 gives a radius of 3 + 22 * 0.125 = 5.75 pixels.
    const float r = 3 + 22 * u * u * u;
    // The profile ends at twice the radius, so nothing beyond this square changes.
    const int reach = static_cast<int>(r * 2) + 1;
    for (int dy = -reach; dy <= reach; ++dy) {
      for (int dx = -reach; dx <= reach; ++dx) {
        const float distance = std::sqrt(static_cast<float>(dx * dx + dy * dy)) / r;
        if (distance >= 2) continue;
        // Wrapping carries a crater across the picture's edge onto the opposite side, which keeps
        // the tiling. Adding size once is enough as long as reach does not exceed it.
        const size_t at = static_cast<size_t>(((static_cast<int>(cy) + dy + size) % size) * size +
                                              (static_cast<int>(cx) + dx + size) % size);
        relief[at] += 0.18f * craterProfile(distance);
        // Overlapping craters take the larger dust value instead of the sum, which holds it within
        // 0 to 1.
        if (distance < 0.8f) dust[at] = std::max(dust[at], 1 - distance / 0.8f);
      }
    }
  }
  // Colouring waits until all craters are in the relief, since the tone of a pixel depends on its
  // final height.
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const size_t at = static_cast<size_t>(y * size + x);
      // Another z slice than the relief's, so the mottling is not a copy of it. Doubling p repeats
      // this pattern twice across the picture, which still tiles.
      const Vector3 p(static_cast<float>(x) * period / size, static_cast<float>(y) * period / size, 1.5f);
      const float tone = 0.75f + 0.5f * (relief[at] - 0.5f) + 0.12f * mottle.fractal(p * 2, 2);
      // Crater floors are dusted darker and a little warmer.
      const Vector3 c = shape.colour * tone * (1 - 0.25f * dust[at]) + Vector3(0.03f, 0.015f, 0) * dust[at];
      uint8_t* pixel = colour.at(x, y);
      for (int k = 0; k < 3; ++k) pixel[k] = toByte(c[k]);
      *height.at(x, y) = toByte(relief[at]);
    }
  }
}

}  // namespace

void addAsteroids(DataSet& dataSet) {
  for (size_t i = 0; i < kAsteroidModels.size(); ++i) {
    const AsteroidModel& asteroid = kAsteroidModels[i];
    const RockShape& shape = kShapes[i];
    const std::string stem = "Images/Asteroids/Asteroid" + std::to_string(i + 1);
    Picture colour(256, 256, 3), height(256, 256, 1);
    paintRock(shape, colour, height);
    dataSet.add(stem + ".png", encodePng(colour));
    dataSet.add(stem + "_height.png", encodePng(height));

    ModelFile model;
    ModelFileMaterial rock;
    rock.base.texture = stem + ".png";
    rock.bumpHeight = stem + "_height.png";
    rock.bumpHeightScale = 0.8f;
    rock.textureCoordinates = true;
    model.materials.push_back(rock);
    const Rock surface(shape, asteroid.radius);
    // Faces per level: 5120, 1280 and 320 from radius 14 up, otherwise 1280, 320 and 80.
    const int finest = asteroid.radius >= 14 ? 4 : 3;
    const float unitsPerRepeat = asteroid.radius * 0.9f;
    model.levels.push_back(rockLevel(surface, finest, unitsPerRepeat, 0));
    // Switch distances scale with the rock: radius 4 changes level at 60 and 180.
    model.levels.push_back(rockLevel(surface, finest - 1, unitsPerRepeat, asteroid.radius * 15));
    model.levels.push_back(rockLevel(surface, finest - 2, unitsPerRepeat, asteroid.radius * 45));
    dataSet.add(asteroid.modelFile, writeModelFile(model));
  }
}

}  // namespace karvossa
