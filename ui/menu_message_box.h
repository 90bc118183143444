// The modal box over the current screen: a confirmation (Ok, Cancel), a notice (one Ok) or the replies to the
// open mail. While a box is open its widgets take all input instead of the screen's; its buttons report Ok and
// Cancel, whose effect depends on the box. At most one is open; opening another replaces it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/profile_list.h"

namespace karvossa {

class Widget;

enum class MessageBoxKind : int {
  None = 0,
  ConfirmExit = 1,
  ProfileExists = 2,
  ConfirmDelete = 3,
  NameRequired = 4,
  ReplyOptions = 5,
  UnreadMail = 6,
  NoMissionChosen = 7,
  SpecialMissionNote = 8,
  NoShipChosen = 9,
  ConfirmManual = 10,
  SaveFailed = 11,
  LoadFailed = 12,
};

extern MessageBoxKind messageBoxKind;
extern std::vector<Widget*> messageBoxWidgets;
extern int messageBoxFocus;

// Opens the box of that kind over the current screen; None closes the open box and gives the screen its focus
// back.
void showMessageBox(MessageBoxKind kind);

// Opens the notice of a failed save of the profile: the file, the reason and what the game does about it.
void showSaveFailure(const std::string& file, const std::string& reason, std::string_view consequence);
// Opens the notice of a listed profile that would not load, by its shown name.
void showLoadFailure(const std::string& shownName);

// The text a box of that kind shows over the current screen (empty for the reply list).
std::string messageBoxText(MessageBoxKind kind);

// The profile the delete question names: the list's selection when it opened (no folder when there was none).
// The question holds it, so that a screen built again beneath the box, which scans the list anew, cannot
// change what Ok removes.
const ProfileEntry& profileAskedAbout();

}  // namespace karvossa
