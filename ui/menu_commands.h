// What each activated widget's command id does, by the screen shown and the box open; and the one value
// change the screens react to. Installed as the widgets' dispatcher by installMenus.
#pragma once

#include <cstdint>

namespace karvossa {

enum class UiCommand : int32_t {
  Back = 1,
  Ok = 2,
  Cancel = 3,
  CreateProfile = 4,
  SubmitProfileName = 5,
  DeleteProfile = 6,
  SelectProfile = 7,
  ProfileListChoice = 8,
  ChangeProfile = 9,
  OpenManual = 10,
  OpenSettings = 11,
  StartGame = 12,
  OpenVideoSettings = 17,
  OpenAudioSettings = 18,
  OpenControlSettings = 19,
  OpenDeviceSettings = 20,
  AcceptSettings = 21,
  RestoreDefaultBindings = 22,
  InputDevice = 37,
  NextWeek = 64,
  FlyMission = 65,
  OpenInbox = 66,
  OpenMessage = 67,
  Reply = 68,
  ChooseReply = 69,
  OpenArchive = 71,
  ShowArchiveEntry = 72,
  OpenMissions = 74,
  OpenShips = 79,
  ChooseShip = 80,  // + the slot, 0 to 9
  PauseSettings = 90,
  OpenReference = 91,
  QuitMission = 92,
  CloseResults = 93,
  StoryDone = 94,
};

// Any id without a command does nothing.
void runMenuCommand(int32_t commandId);
void runValueChanged(int32_t commandId);

// The menus take over the widgets' reports: commands, value changes and the bottom bar's text.
void installMenus();

}  // namespace karvossa
