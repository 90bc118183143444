#include "audio/music_tracks.h"

#include <algorithm>

#include "audio/audio_system.h"
#include "base/global_order.h"
#include "core/directory_iterator.h"
#include "core/file_paths.h"
#include "core/log.h"
#include "core/settings.h"

namespace karvossa {

MusicMode musicMode = MusicMode::Silence;
std::string lastMusicTrack;
[[gnu::init_priority(global_order::kMusicFile)]] MemoryFile musicFile;

namespace {

// The battle playlist as last listed and those of its tracks that could not be decoded: they are neither read
// nor logged again until the list changes.
std::vector<std::string> knownPlaylist;
std::vector<std::string> undecodableTracks;

// False when the track was refused unread, or it (or the previous bytes, when it cannot be read) could not be
// decoded.
bool startTrack(const std::string& path, bool loop) {
  std::string refusal;
  musicFile.load(path, &refusal);
  if (!refusal.empty()) {
    log.error() << "Could not play music \"" << path << "\": " << refusal << std::endl;
    return false;
  }
  if (!musicFile.holdsBytes()) return true;
  return audioSystem.playMusic(&musicFile, loop);
}

void startBattlePlaylist(Random& random) {
  std::vector<std::string> list = battlePlaylist(settings.playDefaultMusic);
  if (list != knownPlaylist) {
    knownPlaylist = list;
    undecodableTracks.clear();
  }
  std::erase_if(list, [](const std::string& track) {
    return std::find(undecodableTracks.begin(), undecodableTracks.end(), track) != undecodableTracks.end();
  });
  while (!list.empty()) {
    lastMusicTrack = chooseBattleTrack(list, lastMusicTrack, random);
    if (startTrack(lastMusicTrack, !settings.shuffleMusic)) return;
    undecodableTracks.push_back(lastMusicTrack);
    std::erase(list, lastMusicTrack);
  }
}

}  // namespace

std::vector<std::string> battlePlaylist(bool playDefaultMusic) {
  std::vector<std::string> list;
  DirectoryIterator entries;
  if (entries.open("Music")) {
    while (entries.next()) {
      if (entries.kind() == FileEntry && fileExtension(entries.name()) == "ogg")
        list.push_back("Music/" + entries.name());
    }
  }
  if (playDefaultMusic || list.empty()) {
    list.push_back("Music/Default/battle1.ogg");
    list.push_back("Music/Default/battle5.ogg");
  }
  return list;
}

std::string chooseBattleTrack(const std::vector<std::string>& list, const std::string& last, Random& random) {
  const size_t n = list.size();
  const size_t e = static_cast<size_t>(std::find(list.begin(), list.end(), last) - list.begin());
  const size_t count = e < n ? n - 1 : n;
  if (count == 0) return list.front();
  const size_t r = random.next() % count;
  return list[r < e ? r : r + 1];
}

void setMusicMode(MusicMode mode) {
  if (mode == musicMode) return;
  musicMode = mode;
  Random random;
  random.seedFromTime();
  audioSystem.playMusic(nullptr, true);
  switch (mode) {
    case MusicMode::Silence:
      return;
    case MusicMode::BattleOpening:
      musicMode = MusicMode::BattlePlaylist;
      startTrack("Music/Default/battle5.ogg", true);
      return;
    case MusicMode::Menu:
      startTrack("Music/Default/menu1.ogg", true);
      return;
    case MusicMode::Cell:
      startTrack(random.next() % 2 == 0 ? "Music/Default/cell.ogg" : "Music/Default/intro music.ogg", true);
      return;
    case MusicMode::ShortPiece:
      startTrack("Music/Default/shortone.ogg", true);
      return;
    default:
      startBattlePlaylist(random);
      return;
  }
}

void playCellMusic() {
  musicMode = MusicMode::Cell;
  audioSystem.playMusic(nullptr, true);
  startTrack("Music/Default/cell.ogg", true);
}

}  // namespace karvossa
