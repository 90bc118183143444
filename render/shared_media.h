// The fixed media every part of the program uses for its whole run: the three fonts, the normalisation cube
// map of the bump-mapping paths, the menu pictures and the textures, sounds and models held from the resource
// cache. Each is a global built empty before the program body and destroyed at exit; the operations below
// fill and empty the set at start-up, after a video-mode change and at shutdown. Handles are empty until
// loaded (and stay empty for a file that fails; the batch load reports it).
#pragma once

#include "render/font.h"
#include "render/resource_handle.h"
#include "render/texture.h"
#include "render/tiled_image.h"

namespace karvossa {

// Unit vectors by direction, for the per-pixel normalisation of the bump-mapping paths (64 x 64 faces).
extern Texture normalizationCubeMap;

extern Font standardFont;
extern Font boldFont;
extern Font largeFont;

extern TiledImage titleImage;
extern TiledImage ratingStarImage;

extern TextureHandle checkOnTexture;
extern TextureHandle dropArrowTexture;
extern TextureHandle cursorTexture;
extern TextureHandle hudBitsTexture;
extern SoundHandle hudMessageSound;
extern SoundHandle moveAlertSound;
extern TextureHandle particleTexture;
extern TextureHandle puffTexture;
extern TextureHandle streakTexture;  // held for the whole run; nothing draws with it
extern SoundHandle buttonClickSound;
extern SoundHandle padButtonSound;
extern SoundHandle smallExplosionSound;
extern SoundHandle largeExplosionSound;
extern SoundHandle mineExplosionSound;
extern SoundHandle smallCollisionSound;
extern SoundHandle waveSound;
extern SoundHandle warpInSound;
extern SoundHandle warpOutSound;
extern ModelHandle launchBayModel;
extern ModelHandle waveModel;
extern ModelHandle podModel;
extern ModelHandle lockModel;

// The two fonts from their files and, in a batch load of their own, their pictures. Throws Exception naming the
// file when one, or a picture of it, cannot be read.
void loadFonts();
// The rest of the set, once the fonts can show the loading text; the next batch load reads the files.
void loadMedia();
// After a video-mode change, before the cache restores its textures: the cube map and the two pictures are
// built again and the fonts rebuild their display lists at their next draw.
void reloadMediaAfterModeChange();
// Empties the set at shutdown, before the audio system shuts down.
void releaseMedia();

}  // namespace karvossa
