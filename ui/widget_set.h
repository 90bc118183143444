// Every widget of the menu and PAD screens: global objects built before the program body, none depending on
// another, with their command ids, captions, caption alignment and tooltips. The screens only place them and
// fill their contents; what they hold stays as the last screen left it.
#pragma once

#include <array>

#include "ui/archive_list.h"
#include "ui/binding_row.h"
#include "ui/check_box.h"
#include "ui/drop_down_list.h"
#include "ui/image_button.h"
#include "ui/label.h"
#include "ui/letterbox_bar.h"
#include "ui/mail_list.h"
#include "ui/menu_button.h"
#include "ui/model_button.h"
#include "ui/model_view.h"
#include "ui/option_list.h"
#include "ui/pad_entry_button.h"
#include "ui/pad_frame.h"
#include "ui/panel.h"
#include "ui/profile_list.h"
#include "ui/slider.h"
#include "ui/text_button.h"
#include "ui/text_entry.h"
#include "ui/text_view.h"

namespace karvossa {

// These lines only declare the widgets, so each one needs exactly one definition in a source file.
// Widgets defined in the same source file are built in the order of their definitions there, not
// in the order below. Between source files the order is not fixed, so the constructor of another
// global object must not use a widget from this list.
extern LetterboxBar letterboxBar;
extern Panel menuPanel;
extern Panel boxPanel;
extern Label promptLabel;
extern Label messageLabel;
extern ProfileList profileList;
extern MenuButton selectProfileButton;
extern MenuButton deleteProfileButton;
extern MenuButton newProfileButton;
extern TextEntry nameEntry;
extern MenuButton nameOkButton;
extern MenuButton nameCancelButton;
extern MenuButton startButton;
extern MenuButton continueButton;
extern MenuButton profileButton;
extern MenuButton settingsButton;
extern MenuButton manualButton;
extern MenuButton exitButton;
extern MenuButton backButton;
extern MenuButton resumeButton;
extern MenuButton referenceButton;
extern MenuButton pauseSettingsButton;
extern MenuButton quitButton;
extern MenuButton videoButton;
extern MenuButton audioButton;
extern MenuButton controlsButton;
extern MenuButton devicesButton;
extern MenuButton discardButton;
extern MenuButton defaultsButton;
extern MenuButton acceptButton;
extern DropDownList resolutionList;
extern CheckBox fullscreenCheck;
extern DropDownList textureFilterList;
extern CheckBox frameSyncCheck;
extern CheckBox bumpMappingCheck;
extern Slider detailSlider;
extern CheckBox smokeCheck;
extern Slider viewLagSlider;
extern DropDownList soundDeviceList;
extern Slider musicVolumeSlider;
extern Slider effectsVolumeSlider;
extern CheckBox shuffleMusicCheck;
extern CheckBox noDefaultMusicCheck;
extern DropDownList inputDeviceList;
extern CheckBox invertYCheck;
extern Slider sensitivitySlider;
// The count is part of the array's type, so the definition of bindingRows must use it too, and the
// rows are indexed 0 to 22. Because the constant is inline, every source file that includes this
// header shares the one definition.
inline constexpr int kBindingRowCount = 23;
// In the order the control-binding screen shows them.
extern std::array<BindingRow, kBindingRowCount> bindingRows;
extern PadFrame padFrame;
extern PadEntryButton emailsEntry;
extern PadEntryButton missionEntry;
extern PadEntryButton shipEntry;
extern PadEntryButton archiveEntry;
extern Label weekLabel;
extern Label debtLabel;
extern TextButton padBackButton;
extern MenuButton nextWeekButton;
extern MenuButton flyMissionButton;
extern MailList mailList;
extern TextButton replyButton;
extern OptionList replyOptions;
extern MenuButton boxOkButton;
extern MenuButton boxCancelButton;
extern MenuButton boxOkCentreButton;
extern MenuButton boxCancelCentreButton;
extern ArchiveList archiveList;
extern TextView textView;
extern Label missionCaption;
// The size 3 has no named constant here, so code that walks the buttons should use
// missionButtons.size() or a range loop to follow a change of the size. Valid indexes are 0 to 2.
extern std::array<ImageButton, 3> missionButtons;
extern TextView missionText;
// This is a fixed capacity, not the number of ships on show. A screen with more than ten ships to
// offer must limit or page them itself, because operator[] of std::array does not have to check
// its index and slot 10 is already past the end.
inline constexpr int kShipSlotCount = 10;
extern std::array<ModelButton, kShipSlotCount> shipSlots;
extern ModelView shipView;
extern TextView shipStatsText;
extern TextView shipDescriptionText;
extern MenuButton resultsOkButton;

}  // namespace karvossa
