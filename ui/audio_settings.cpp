/*
 * Links the audio screen's widgets with the stored settings: the layout step fills and places
 * them, and the apply step reads them back, stores them and passes them on to the audio system.
 * Music already playing is touched only in battle playlist mode.
 */
#include <string_view>

#include "audio/audio_system.h"
#include "audio/music_tracks.h"
#include "core/settings.h"
#include "ui/menu_layout.h"
#include "ui/screen_layouts.h"
#include "ui/settings_screens.h"
#include "ui/widget_set.h"

namespace karvossa {

namespace {

// The closing slash keeps a folder such as Music/Default2 from matching.
constexpr std::string_view kDefaultMusicFolder = "Music/Default/";

void showAudioSettings() {
  soundDeviceList.clear();
  const int count = audioSystem.listDevices();
  for (int i = 0; i < count; ++i) soundDeviceList.addItem(audioSystem.deviceNames()[static_cast<size_t>(i)], i);
  soundDeviceList.selectByText(settings.audioDevice);
  musicVolumeSlider.setValue(settings.musicVolume);
  effectsVolumeSlider.setValue(settings.effectsVolume);
  shuffleMusicCheck.checked = settings.shuffleMusic;
  noDefaultMusicCheck.checked = !settings.playDefaultMusic;
}

}  // namespace

MenuPicture layoutAudioSettings() {
  placeSettingsPanel(kOptionsBand);
  // During a rebuild the widgets keep their values, so that edits not yet applied are not
  // overwritten.
  if (!rebuildingUiState()) showAudioSettings();
  Widget* const rows[] = {&soundDeviceList, &musicVolumeSlider, &effectsVolumeSlider, &shuffleMusicCheck,
                          &noDefaultMusicCheck};
  for (int row = 0; row < 5; ++row) addSettingsRow(*rows[row], row);
  placeCancelButton();
  placeAcceptButton();
  return MenuPicture::None;
}

void applyAudioSettings() {
  const auto& devices = soundDeviceList.items();
  // With no device listed there is no item to index, so the device is left alone.
  if (!devices.empty()) selectAudioDevice(devices[static_cast<size_t>(soundDeviceList.selectedIndex())].text);
  settings.musicVolume = musicVolumeSlider.value();
  settings.effectsVolume = effectsVolumeSlider.value();
  settings.shuffleMusic = shuffleMusicCheck.checked;
  const bool battleMusic = musicMode == MusicMode::BattlePlaylist;
  if (battleMusic) audioSystem.setMusicLoop(!settings.shuffleMusic);
  settings.playDefaultMusic = !noDefaultMusicCheck.checked;
  if (!settings.playDefaultMusic && battleMusic && std::string_view(lastMusicTrack).starts_with(kDefaultMusicFolder)) {
    // The track playing is one the player has just ruled out. Leaving the playlist mode first
    // makes the next call a real change of mode, and playDefaultMusic already holds the new choice
    // by then.
    musicMode = MusicMode::Silence;
    setMusicMode(MusicMode::BattlePlaylist);
  }
  audioSystem.setEffectsVolume(settings.effectsVolume);
  audioSystem.setMusicVolume(settings.musicVolume);
}

}  // namespace karvossa
