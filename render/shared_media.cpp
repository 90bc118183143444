#include "render/shared_media.h"

#include <string>
#include <utility>

#include "base/global_order.h"
#include "core/data_file_fault.h"
#include "core/exception.h"
#include "render/large_font_widths.h"
#include "render/resource_cache.h"

namespace karvossa {

[[gnu::init_priority(global_order::kRender)]] Texture normalizationCubeMap;
[[gnu::init_priority(global_order::kRender)]] Font standardFont;
[[gnu::init_priority(global_order::kRender)]] Font boldFont;
[[gnu::init_priority(global_order::kRender)]] Font largeFont;
[[gnu::init_priority(global_order::kRender)]] TiledImage titleImage;
[[gnu::init_priority(global_order::kRender)]] TiledImage ratingStarImage;
[[gnu::init_priority(global_order::kRender)]] TextureHandle checkOnTexture;
[[gnu::init_priority(global_order::kRender)]] TextureHandle dropArrowTexture;
[[gnu::init_priority(global_order::kRender)]] TextureHandle cursorTexture;
[[gnu::init_priority(global_order::kRender)]] TextureHandle hudBitsTexture;
[[gnu::init_priority(global_order::kRender)]] SoundHandle hudMessageSound;
[[gnu::init_priority(global_order::kRender)]] SoundHandle moveAlertSound;
[[gnu::init_priority(global_order::kRender)]] TextureHandle particleTexture;
[[gnu::init_priority(global_order::kRender)]] TextureHandle puffTexture;
[[gnu::init_priority(global_order::kRender)]] TextureHandle streakTexture;
[[gnu::init_priority(global_order::kRender)]] SoundHandle buttonClickSound;
[[gnu::init_priority(global_order::kRender)]] SoundHandle padButtonSound;
[[gnu::init_priority(global_order::kRender)]] SoundHandle smallExplosionSound;
[[gnu::init_priority(global_order::kRender)]] SoundHandle largeExplosionSound;
[[gnu::init_priority(global_order::kRender)]] SoundHandle mineExplosionSound;
[[gnu::init_priority(global_order::kRender)]] SoundHandle smallCollisionSound;
[[gnu::init_priority(global_order::kRender)]] SoundHandle waveSound;
[[gnu::init_priority(global_order::kRender)]] SoundHandle warpInSound;
[[gnu::init_priority(global_order::kRender)]] SoundHandle warpOutSound;
[[gnu::init_priority(global_order::kRender)]] ModelHandle launchBayModel;
[[gnu::init_priority(global_order::kRender)]] ModelHandle waveModel;
[[gnu::init_priority(global_order::kRender)]] ModelHandle podModel;
[[gnu::init_priority(global_order::kRender)]] ModelHandle lockModel;

namespace {

void hold(TextureHandle& handle, const char* file, GLint format, uint32_t flags) {
  handle.reset(ResourceCache::acquireTexture(file, format, flags));
}

void hold(SoundHandle& handle, const char* file) { handle.reset(ResourceCache::acquireSound(file)); }

void hold(ModelHandle& handle, const char* file) { handle.reset(ResourceCache::acquireModel(file)); }

void loadPictures() {
  titleImage.load("Images/Menu/Title.png");
  ratingStarImage.load("Images/Pad/RatingStar.png");
}

}  // namespace

void loadFonts() {
  // Without them the screens have no small text: the data set is broken, as with a model that does not load.
  const std::pair<Font*, const char*> fonts[] = {{&standardFont, "Fonts/standard.font"},
                                                 {&boldFont, "Fonts/standard_bold.font"}};
  for (auto [font, name] : fonts) {
    if (!font->load(name))
      throw Exception(std::string("Failed to load font ") + name + ": the file " + dataFileFault(name));
  }
  // Their pictures are read at once, so that a damaged one is refused as a damaged font file is.
  ResourceCache::loadPending();
  for (auto [font, name] : fonts) {
    if (!font->checkPictures(name))
      throw Exception(std::string("Failed to load font ") + name + ": a picture of it is missing or damaged");
  }
}

void loadMedia() {
  normalizationCubeMap.buildNormalizationCubeMap(64);
  loadPictures();
  largeFont.buildFromGrid(ResourceCache::acquireTexture("Images/Menu/FontLarge.png", GL_ALPHA, 0), kLargeFontWidths, 27,
                          0, 1);
  hold(checkOnTexture, "Images/Menu/CheckOn.png", GL_ALPHA, Texture::NoMipmaps);
  hold(dropArrowTexture, "Images/Menu/DropArrow.png", GL_RGBA, Texture::NoMipmaps);
  hold(cursorTexture, "Images/Menu/Cursor.png", GL_RGBA, Texture::NoMipmaps);
  hold(hudBitsTexture, "Images/HUD/Bits.png", GL_ALPHA, 0);
  hold(hudMessageSound, "Sounds/Hudmessages.wav");
  hold(moveAlertSound, "Sounds/Movealert.wav");
  hold(particleTexture, "Images/Weapons/Particle1.jpg", GL_ALPHA, 0);
  hold(puffTexture, "Images/Weapons/Puff2.jpg", GL_ALPHA, 0);
  hold(streakTexture, "Images/Weapons/Streak1.jpg", GL_ALPHA, 0);
  hold(buttonClickSound, "Sounds/Menu/Button_click.wav");
  hold(padButtonSound, "Sounds/PAD/Button_PAD.wav");
  hold(smallExplosionSound, "Sounds/ExplosionSmall.wav");
  hold(largeExplosionSound, "Sounds/ExplosionLarge.wav");
  hold(mineExplosionSound, "Sounds/MineExplosion.wav");
  hold(smallCollisionSound, "Sounds/CollisionSmall.wav");
  hold(waveSound, "Sounds/Wave.wav");
  hold(warpInSound, "Sounds/WarpIn.wav");
  hold(warpOutSound, "Sounds/WarpOut.wav");
  hold(launchBayModel, "Models/Humans/LaunchBay.model");
  hold(waveModel, "Models/Effects/Wave.model");
  hold(podModel, "Models/Humans/Pod.model");
  hold(lockModel, "Models/Humans/lock.model");
}

void reloadMediaAfterModeChange() {
  // The old context's names may already name objects of the new one: forgotten, never deleted.
  normalizationCubeMap.name = 0;
  normalizationCubeMap.buildNormalizationCubeMap(64);
  titleImage.forget();
  ratingStarImage.forget();
  loadPictures();
  standardFont.forgetDisplayLists();
  boldFont.forgetDisplayLists();
  largeFont.forgetDisplayLists();
}

void releaseMedia() {
  normalizationCubeMap.release();
  standardFont.clear();
  boldFont.clear();
  largeFont.clear();
  for (TextureHandle* handle : {&checkOnTexture, &dropArrowTexture, &cursorTexture, &hudBitsTexture, &particleTexture,
                                &puffTexture, &streakTexture})
    handle->release();
  for (SoundHandle* handle :
       {&hudMessageSound, &moveAlertSound, &buttonClickSound, &padButtonSound, &smallExplosionSound,
        &largeExplosionSound, &mineExplosionSound, &smallCollisionSound, &waveSound, &warpInSound, &warpOutSound})
    handle->release();
  for (ModelHandle* handle : {&launchBayModel, &waveModel, &podModel, &lockModel}) handle->release();
  titleImage.release();
  ratingStarImage.release();
}

}  // namespace karvossa
