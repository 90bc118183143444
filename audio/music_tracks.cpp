#include "audio/music_tracks.h"

namespace karvossa {

MusicMode musicMode = MusicMode::Silence;
MemoryFile musicFile;

void setMusicMode(MusicMode mode) { musicMode = mode; }

}  // namespace karvossa
