/*
 * Turns a backdrop recipe and seed into a sky: star points, nebula domes and planet quads, plus
 * the light that shades them. regenerate releases the old sky, plans and textures a new one, then
 * renders the cube maps from its light. The first draw afterwards records everything into a
 * display list and empties items_; later draws only replay that list. The recorded list uses the
 * textures by name, so the texture vectors keep them alive until release.
 */
#include "render/environment.h"

#include <cmath>
#include <string>

#include "base/matrix.h"
#include "render/camera.h"
#include "render/picture_file.h"
#include "render/planet_lighting.h"
#include "render/resource_cache.h"
#include "render/sky_cube_maps.h"
#include "render/surface.h"

namespace karvossa {

namespace {

constexpr float kPi = 3.14159265359f;
constexpr float kPlanetAmbient = 0.05f;

// The dome spans the half of the sky around its direction: the picture's disc from its centre to the rim.
void drawNebulaDome(const BackdropItem& item, const Matrix3& frame) {
  constexpr int kRings = 3;
  constexpr int kSectors = 8;
  Vector3 vertices[kRings][kSectors];
  float coordinates[kRings][kSectors][2];
  for (int i = 0; i < kRings; ++i) {
    // Height above the rim and picture radius change in equal steps: ring 0 is the rim at radius
    // 1, ring 1 lies 30 degrees up at 2/3, ring 2 lies 60 degrees up at 1/3, and the fan's centre
    // ends it at 90 degrees and radius 0.
    const float phi = static_cast<float>(i) * kPi / 6;
    const float rho = 1 - static_cast<float>(i) / 3;
    for (int k = 0; k < kSectors; ++k) {
      const float theta = static_cast<float>(k) * kPi / 4;
      vertices[i][k] =
          item.direction * std::sin(phi) + (frame.c1 * std::cos(theta) - frame.c0 * std::sin(theta)) * std::cos(phi);
      coordinates[i][k][0] = 0.5f + 0.5f * rho * std::cos(theta);
      coordinates[i][k][1] = 0.5f - 0.5f * rho * std::sin(theta);
    }
  }
  const auto emit = [&](int i, int k) {
    glTexCoord2fv(coordinates[i][k]);
    glVertex3f(vertices[i][k].x, vertices[i][k].y, vertices[i][k].z);
  };
  for (int lower = 0; lower < 2; ++lower) {
    glBegin(GL_QUAD_STRIP);
    // The ninth step wraps to sector 0 and closes the band.
    for (int k = 0; k <= kSectors; ++k) {
      emit(lower, k % kSectors);
      emit(lower + 1, k % kSectors);
    }
    glEnd();
  }
  glBegin(GL_TRIANGLE_FAN);
  glTexCoord2f(0.5f, 0.5f);
  glVertex3f(item.direction.x, item.direction.y, item.direction.z);
  emit(2, 0);
  for (int k = kSectors - 1; k >= 0; --k) emit(2, k);
  glEnd();
}

void drawPlanetQuad(const BackdropItem& item, const Matrix3& frame) {
  const float c = std::cos(item.roll);
  const float s = std::sin(item.roll);
  // u and v stay perpendicular under any roll, so the quad stays square. It touches the tip of the
  // direction vector, and size is half its side there: with a unit direction, 0.1 reaches about
  // 5.7 degrees to each side.
  const Vector3 u = (frame.c1 * c + frame.c0 * s) * item.size;
  const Vector3 v = (frame.c0 * c - frame.c1 * s) * item.size;
  const Vector3 d = item.direction;
  const auto corner = [](float s0, float t0, Vector3 p) {
    glTexCoord2f(s0, t0);
    glVertex3f(p.x, p.y, p.z);
  };
  glBegin(GL_QUADS);
  corner(0, 0, d + u - v);
  corner(1, 0, d + u + v);
  corner(1, 1, d - u + v);
  corner(0, 1, d - u - v);
  glEnd();
}

}  // namespace

Environment::~Environment() { release(); }

// Only stores the values. recordList reads seed_ again for the stars, so a call between regenerate
// and the first draw would mix the new seed's stars with the old plan's items.
void Environment::setRace(const BackdropRecipe& recipe, uint32_t seed) {
  recipe_ = recipe;
  seed_ = seed;
}

void Environment::regenerate() {
  // generate appends to the item and texture vectors, so they have to be emptied first. The cube
  // maps come last because they take the light colour and position that generate sets.
  release();
  generate();
  renderSkyCubeMap(skyCubeMap, lightColor, light.toVector3(), {0.16f, 0.18f, 0.2f}, {0.16f, 0.16f, 0.16f});
  renderAmbientCubeMap(ambientCubeMap, lightColor);
}

void Environment::release() {
  if (backdropList_ != 0) glDeleteLists(backdropList_, 1);
  backdropList_ = 0;
  for (Texture* texture : nebulaTextures_) ResourceCache::releaseTexture(texture);
  nebulaTextures_.clear();
  planetTextures_.clear();
  // The items hold plain pointers to the planet textures destroyed just above.
  items_.clear();
}

// Planet names are zeroed before their textures are destroyed, so no name of the lost context is
// left to delete. nebulaTextures_ is kept, so that the release inside the next regenerate still
// hands those back to the cache.
void Environment::forgetGraphics() {
  backdropList_ = 0;
  skyCubeMap.name = 0;
  ambientCubeMap.name = 0;
  for (std::unique_ptr<Texture>& texture : planetTextures_) texture->name = 0;
  planetTextures_.clear();
  // The items point at those planets; a list not yet recorded would draw them.
  items_.clear();
}

void Environment::generate() {
  const BackdropPlan plan = planBackdrop(recipe_, seed_);
  // Has to be set before the loop, because buildPlanetTexture works this light into the planet
  // pixels.
  light = {0, 1, 0, 0};
  lightColor = plan.lightColor;
  ambientColor = plan.ambientColor;
  starCount_ = plan.starCount;
  for (const PlannedBackdropItem& planned : plan.items) {
    BackdropItem item{nullptr, planned.direction, planned.roll, planned.size, planned.tint, planned.planet == nullptr};
    if (item.isNebula) {
      // A dome spreads its picture's 256-texel radius over a quarter turn of the sky, so it is magnified in any
      // window: mipmaps would never be read, and without them the rasteriser works out no level per pixel.
      item.texture = ResourceCache::acquireTexture(kEnvironmentFolder + planned.file, 0, Texture::NoMipmaps);
      nebulaTextures_.push_back(item.texture);
    } else {
      std::unique_ptr<Texture> texture = buildPlanetTexture(planned);
      // A planet whose picture cannot be read is left out of the sky.
      if (!texture) continue;
      // The plain pointer stays valid when the vector grows: only the unique_ptr moves, not the
      // texture.
      item.texture = texture.get();
      planetTextures_.push_back(std::move(texture));
    }
    items_.push_back(item);
  }
}

// The shading depends on the planet's direction and roll, so each planned planet gets a texture of
// its own instead of a shared one from the cache.
std::unique_ptr<Texture> Environment::buildPlanetTexture(const PlannedBackdropItem& planned) const {
  OwnedSurface decoded(readPicture(kEnvironmentFolder + planned.file));
  if (decoded.get() == nullptr) return nullptr;
  // The lighting works on raw bytes, so the picture is first brought to 32 bits with a fixed
  // channel layout.
  OwnedSurface rgba(convertSurface(decoded.get(), 32, kRedMask, kGreenMask, kBlueMask, kAlphaMask, false));
  SDL_Surface* surface = rgba.get();
  SDL_LockSurface(surface);
  lightPlanetPixels(static_cast<uint8_t*>(surface->pixels), surface->w, surface->h, surface->pitch,
                    {planned.direction, planned.roll, planned.planet->lightWrap, kPlanetAmbient, light});
  SDL_UnlockSurface(surface);
  auto texture = std::make_unique<Texture>();
  texture->upload(surface, 0, 0);
  return texture;
}

void Environment::draw(const Camera& camera, float) {
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (backdropList_ == 0) recordList();
  const Vector3 position = camera.position();
  glPushMatrix();
  // Centring the sky on the camera keeps it from shifting as the camera travels; only turning the
  // view changes what is seen.
  glTranslatef(position.x, position.y, position.z);
  glCallList(backdropList_);
  glPopMatrix();
}

void Environment::recordList() {
  Random random = backdropRandom(seed_);
  backdropList_ = glGenLists(1);
  glNewList(backdropList_, GL_COMPILE);
  glDisable(GL_DEPTH_TEST);
  // Without depth writes the sky leaves the cleared depth untouched, so whatever is drawn later
  // covers it. The list turns depth testing, depth writes and culling back on at its end, but
  // leaves lighting off.
  glDepthMask(GL_FALSE);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  drawStars(random);
  drawBackdropItems();
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glEndList();
  // The list now holds the geometry and texture names. With items_ empty, recording again without
  // a new generate would give stars only.
  items_.clear();
}

void Environment::drawStars(Random& random) const {
  std::vector<float> positions;
  std::vector<float> colors;
  positions.reserve(static_cast<size_t>(starCount_) * 3);
  colors.reserve(static_cast<size_t>(starCount_) * 4);
  for (int32_t i = 0; i < starCount_; ++i) {
    // x runs from 0.4 to 1 and its fourth power is the alpha, so bright stars are rare: a middle
    // draw gives 0.7 and an alpha of 0.24, the lowest about 0.026. Brightness is drawn before
    // position; swapping the two would change every seed's sky.
    const float x = 0.4f + static_cast<float>(random.draw()) * 0.6f / 4294967296.0f;
    colors.insert(colors.end(), {0.7f, 0.7f, 0.7f, x * x * x * x});
    const Vector3 p = randomPointInBall(random);
    positions.insert(positions.end(), {p.x, p.y, p.z});
  }
  glPointSize(1.5f);
  glEnable(GL_POINT_SMOOTH);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  // Array pointers and client states are not recorded in a list; they take effect at once, and
  // glDrawArrays copies the vertices into the list. The two vectors may therefore end with this
  // method.
  glVertexPointer(3, GL_FLOAT, 0, positions.data());
  glColorPointer(4, GL_FLOAT, 0, colors.data());
  glDrawArrays(GL_POINTS, 0, starCount_);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisable(GL_POINT_SMOOTH);
  glPointSize(1);
}

void Environment::drawBackdropItems() {
  glEnable(GL_BLEND);
  // The picture's alpha says how much of the sky behind shows through: at 0 the texel replaces the
  // stars, at 1 its colour is added to them. The tint's alpha of 1 leaves that value unchanged.
  glBlendFunc(GL_ONE, GL_SRC_ALPHA);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  // With depth testing off, plan order decides what covers what: later items go over earlier ones.
  for (const BackdropItem& item : items_) {
    // A nebula picture the batch load could not read stays out of the sky rather than showing as a blank.
    if (item.texture == nullptr || item.texture->name == 0) continue;
    const Matrix3 frame = Matrix3::fromForwardUp(item.direction, Vector3(0, 1, 0));
    glColor4f(item.tint.x, item.tint.y, item.tint.z, 1);
    glBindTexture(item.texture->target, item.texture->name);
    glEnable(item.texture->target);
    if (item.isNebula) {
      drawNebulaDome(item, frame);
    } else {
      drawPlanetQuad(item, frame);
    }
    glDisable(item.texture->target);
  }
  glDisable(GL_BLEND);
}

}  // namespace karvossa
