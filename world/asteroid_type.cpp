/*
 * Turns asteroid blocks of a text stream into the shared asteroidTypes list, then draws types from
 * it at random. The work has three stages in a fixed order: reading fills in models and numbers,
 * preparing adds collision shapes, sums the biases and sorts by volume, and picking relies on both
 * that sum and that order. Anything that adds types later must be followed by another prepare
 * before the next pick.
 */
#include "world/asteroid_type.h"

#include <algorithm>
#include <string_view>

#include "base/text_compare.h"
#include "core/config_tokenizer.h"
#include "core/log.h"
#include "core/resource_stream.h"
#include "render/model.h"
#include "render/resource_cache.h"
#include "world/ellipsoid_shape.h"

namespace karvossa {

std::vector<std::unique_ptr<AsteroidType>> asteroidTypes;
float biasSum = 0;

namespace {

// Keys that a block leaves out keep these values; bounds left at zero select the mesh shape.
struct Block {
  std::string modelFile;
  Vector3 ellipsoidBounds;
  float bias = 1;
  float maxSpin = 0.3f;
};

void readKey(ConfigTokenizer& tokens, std::string_view key, Block& block) {
  if (equalsNoCase(key, "ModelFile")) {
    block.modelFile = tokens.readString();
  } else if (equalsNoCase(key, "EllipsoidBounds")) {
    block.ellipsoidBounds = tokens.readVector();
  } else if (equalsNoCase(key, "Bias")) {
    block.bias = tokens.readFloat();
  } else if (equalsNoCase(key, "MaxSpin")) {
    block.maxSpin = tokens.readFloat();
  }
}

// After "Asteroid": the two tokens after the name (normally "=" and "{") are dropped, then one key a line up to
// "}". False when the input ends first.
bool readBlock(ConfigTokenizer& tokens, ConfigToken& token, Block& block) {
  tokens.next(token);
  tokens.next(token);
  TokenType kind = tokens.next(token);
  while (kind != TokenType::CloseBrace) {
    if (kind == TokenType::End) return false;
    if (kind == TokenType::Identifier) readKey(tokens, token.text, block);
    // Drops what is left of the line after its first token and value, so a closing brace ends the
    // block only when it starts a line.
    tokens.readLine();
    kind = tokens.next(token);
  }
  return true;
}

// A type without a shape counts as volume 0 and so sorts ahead of the shaped ones.
float volumeOf(const AsteroidType& type) { return type.shape ? type.shape->volume() : 0; }

void buildAsteroidShape(AsteroidType& type) {
  if (type.shape || !type.model || type.model->levels.empty()) return;
  if (type.ellipsoidBounds != Vector3()) {
    type.shape = std::make_unique<EllipsoidShape>(*type.model, 1, 1, type.ellipsoidBounds);
  } else {
    type.shape = std::make_unique<MeshShape>(*type.model, 1, 1);
  }
  // Mass equals volume here: a volume of 4 gives an inverse mass of 0.25.
  type.inverseMass = 1 / type.shape->volume();
}

}  // namespace

void loadAsteroidTypes() {
  clearAsteroidTypes();
  ResourceStream input("asteroids.cfg");
  readAsteroidTypes(input);
}

void readAsteroidTypes(std::istream& input) {
  ConfigTokenizer tokens(input);
  ConfigToken token;
  while (true) {
    const TokenType kind = tokens.next(token);
    if (kind == TokenType::End) return;
    // The tokenizer stays on an Error: the rest of its line goes with it.
    if (kind == TokenType::Error) {
      tokens.readLine();
      continue;
    }
    // The block name must match in case, unlike the keys inside the block.
    if (kind != TokenType::Identifier || token.text != "Asteroid") continue;
    Block block;
    if (!readBlock(tokens, token, block)) return;
    auto type = std::make_unique<AsteroidType>();
    type->model.reset(ResourceCache::acquireModel(block.modelFile));
    type->ellipsoidBounds = block.ellipsoidBounds;
    type->bias = block.bias;
    type->maxSpin = block.maxSpin;
    asteroidTypes.push_back(std::move(type));
  }
}

void prepareAsteroidTypes() {
  // Starting from zero lets a repeated call count each bias once.
  biasSum = 0;
  for (const auto& type : asteroidTypes) {
    buildAsteroidShape(*type);
    if (!type->shape) log.warning() << "An asteroid type has no model to build its shape from" << std::endl;
    biasSum += type->bias;
  }
  std::stable_sort(asteroidTypes.begin(), asteroidTypes.end(),
                   [](const auto& a, const auto& b) { return volumeOf(*a) < volumeOf(*b); });
}

const AsteroidType* pickAsteroidType(Random& random, int32_t density) {
  // Drawn before the empty check, so each call advances the generator by one step whatever it
  // returns.
  const uint32_t u = random.next();
  if (asteroidTypes.empty()) return nullptr;
  // The list is sorted by volume, so leaving out the largest means cutting the tail: 5 types at
  // density 120 leave the first 4.
  const size_t excluded = density < 100 ? 2 : (density < 150 ? 1 : 0);
  if (asteroidTypes.size() <= excluded) return asteroidTypes.front().get();
  const size_t allowed = asteroidTypes.size() - excluded;
  // Drawn against the allowed types' own sum, so that the largest types left out of a sparse field do not
  // hand their share to the largest one allowed.
  float allowedSum = biasSum;
  for (size_t i = allowed; i < asteroidTypes.size(); ++i) allowedSum -= asteroidTypes[i]->bias;
  // Scales the draw to 0 up to allowedSum. With allowed biases 1, 2, 1 and u at half its range the
  // threshold is 2; the running sum goes 1, 3, so the second type is returned.
  const float threshold = static_cast<float>(u) * allowedSum * (1.0f / 4294967296.0f);
  float running = 0;
  for (size_t i = 0; i < allowed; ++i) {
    running += asteroidTypes[i]->bias;
    if (threshold <= running) return asteroidTypes[i].get();
  }
  // Reached when float rounding leaves the threshold just above the running total.
  return asteroidTypes[allowed - 1].get();
}

void clearAsteroidTypes() {
  asteroidTypes.clear();
  biasSum = 0;
}

}  // namespace karvossa
