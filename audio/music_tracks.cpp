#include "audio/music_tracks.h"

#include "base/global_order.h"

namespace karvossa {

MusicMode musicMode = MusicMode::Silence;
[[gnu::init_priority(global_order::kAudio)]] MemoryFile musicFile;

void setMusicMode(MusicMode mode) { musicMode = mode; }

}  // namespace karvossa
