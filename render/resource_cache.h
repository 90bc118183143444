// The process-wide, reference-counted store of everything read from data files and shared: decoded
// images, OpenGL textures, models and sound buffers. Acquiring a key gives its payload at once (empty
// until loaded); the file is read by the next loadPending(), which the program runs at known moments.
// Every acquire is paired with exactly one release; a resource lives while someone holds it. Loaders do
// not throw, except that a model that cannot be loaded is fatal ("Failed to load model " + name).
// Main thread only. The operations are static; `resourceCache` names the same store for readability.
#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

namespace karvossa {

class Model;
class SoundBuffer;
class Texture;

class ResourceCache {
 public:
  // Each returns null for an empty name (either name for an alpha texture) and creates nothing then. Images are
  // cached too, acquired by the textures made from them.
  // format: a GL internal format, or 0 for the picture's own layout; flags: the Texture flags.
  static Texture* acquireTexture(const std::string& name, GLint format, uint32_t flags);
  static Texture* acquireAlphaTexture(const std::string& colourName, const std::string& alphaName, GLint format,
                                      uint32_t flags);
  static Texture* acquireNormalMap(const std::string& heightName, float scale);
  static Model* acquireModel(const std::string& name);
  static SoundBuffer* acquireSound(const std::string& name);

  // Give back one reference; null does nothing. releaseTexture serves plain, alpha and normal-map textures.
  static void releaseTexture(Texture* texture);
  static void releaseModel(Model* model);
  static void releaseSound(SoundBuffer* sound);

  // The batch load: models first, every dependant right after its dependency, the rest in acquire order.
  // What fails stays pending and is tried again at the next batch.
  static void loadPending();
  // After the OpenGL context was replaced: every texture is rebuilt and every model's lists recompiled
  // at the next loadPending (no model file is read again).
  static void resetGraphics();
  // After the audio device was closed: every loaded sound is reloaded at the next loadPending.
  static void reloadSounds();
  // Re-applies the filtering settings to every cached texture.
  static void applyTextureSampling();

  // Diagnostics: nodes held in all maps, nodes waiting to load, and one line per node in key order.
  static size_t resourceCount();
  static size_t pendingCount();
  static void describe(std::ostream& out);
};

inline ResourceCache resourceCache;

}  // namespace karvossa
