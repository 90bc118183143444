// Music by situation: the program asks for a MusicMode and the track is chosen here, read whole into
// musicFile and handed to the audio system.
#pragma once

#include "audio/memory_file.h"

namespace karvossa {

enum class MusicMode : int {
  Silence = 0,
  BattlePlaylist = 1,
  BattleOpening = 2,
  Menu = 3,
  Cell = 4,
  ShortPiece = 5,
};

// The mode last asked for.
extern MusicMode musicMode;
// The bytes of the current track.
extern MemoryFile musicFile;

// Changes the music to the mode's track; asking for the recorded mode does nothing.
void setMusicMode(MusicMode mode);

}  // namespace karvossa
