// Music by situation: the program asks for a MusicMode and the track is chosen here, read whole into
// musicFile and handed to the audio system. Fixed situations have built-in tracks under "Music/Default/"; the
// battle playlist draws from the player's own .ogg files in "Music" and the two built-in battle tracks, never
// repeating the last battle track when another one is there. A decoding failure is logged and the music stays
// silent; the playlist then takes another of its tracks, and passes over the failed ones until its list changes.
#pragma once

#include <string>
#include <vector>

#include "audio/memory_file.h"
#include "base/random.h"

namespace karvossa {

// Any other value counts as BattlePlaylist.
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
// The path of the last battle-playlist track chosen.
extern std::string lastMusicTrack;
// The bytes of the current track.
extern MemoryFile musicFile;

// Changes the music to the mode's track; asking for the recorded mode does nothing.
void setMusicMode(MusicMode mode);
// Records Cell and plays "Music/Default/cell.ogg" looping, whatever mode was recorded.
void playCellMusic();

// The playlist: "Music/" + every .ogg file entry of the working directory's Music folder in listing order,
// then the two built-in battle tracks when defaults are wanted or nothing was found.
std::vector<std::string> battlePlaylist(bool playDefaultMusic);
// An entry of the list other than `last` (that one again when it is the only entry), each equally likely.
std::string chooseBattleTrack(const std::vector<std::string>& list, const std::string& last, Random& random);

}  // namespace karvossa
