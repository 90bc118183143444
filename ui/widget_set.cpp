/*
 * Defines the menu and PAD widgets as global objects that live as long as the program, so the
 * screens can pass around plain pointers to them. Each is built with its fixed command id, caption
 * and tooltip; the layouts give it a rect and put it in the active list, so the order here is not
 * the focus order. Between visits a widget keeps its state, which is why a screen being entered
 * has to load the values to show.
 */
#include "ui/widget_set.h"

namespace karvossa {

namespace {

// Separate bits, so one from each direction can be joined with |: kBottom | kRight is 20, kMiddle
// | kCentre is 40.
constexpr int kRight = 4;
constexpr int kCentre = 8;
constexpr int kBottom = 16;
constexpr int kMiddle = 32;

}  // namespace

LetterboxBar letterboxBar;
Panel menuPanel(0.4f);
// A panel of its own lets the box be placed without moving menuPanel on the screen beneath.
Panel boxPanel(0.03f);
Label promptLabel("", 0, false);
Label messageLabel("", 0, false);
ProfileList profileList(8, "");
MenuButton selectProfileButton(7, "Select", kMiddle, "Select profile.");
MenuButton deleteProfileButton(6, "Delete", kMiddle, "Delete profile.");
MenuButton newProfileButton(4, "New", kMiddle, "Create new profile.");
// Reports id 5, next to the ids 2 and 3 of the buttons that confirm or cancel the name.
TextEntry nameEntry(5, "");
// The new-profile screen's own pair: the exit question over it places the box's.
MenuButton nameOkButton(2, "Ok", kBottom, "");
MenuButton nameCancelButton(3, "Cancel", kBottom | kRight, "");
MenuButton startButton(12, "Start", kBottom | kRight, "Start game.");
// Shares id 12 with startButton: activate passes on only the id, so both captions lead to the same
// command.
MenuButton continueButton(12, "Continue", kBottom | kRight, "Continue game.");
MenuButton profileButton(9, "Profile", kBottom, "Change current profile.");
MenuButton settingsButton(11, "Settings", kBottom, "Change video, audio and control settings.");
MenuButton manualButton(10, "Manual", kBottom, "View manual.  Requires minimising the game.");
// Id 1 is shared with backButton, resumeButton, discardButton and padBackButton. What it does has
// to be decided from the current screen, as the id does not tell which button was pressed.
MenuButton exitButton(1, "Exit", kBottom, "Exit game.");
MenuButton backButton(1, "Back", kBottom, "Return to previous menu.");
MenuButton resumeButton(1, "Continue", kMiddle | kCentre, "Continue mission.");
MenuButton referenceButton(91, "Reference", kMiddle | kCentre, "View default controls quick reference.");
MenuButton pauseSettingsButton(90, "Settings", kMiddle | kCentre, "Change video, audio and control settings.");
MenuButton quitButton(92, "Quit", kMiddle | kCentre, "Return to main menu.");
MenuButton videoButton(17, "Video", kMiddle | kCentre, "Change video options.");
MenuButton audioButton(18, "Audio", kMiddle | kCentre, "Change audio volumes.");
MenuButton controlsButton(19, "Controls", kMiddle | kCentre, "Change the control bindings.");
MenuButton devicesButton(20, "Devices", kMiddle | kCentre, "Choose between mouse or joystick control.");
// Carries the same id as backButton; what differs is the caption and the tooltip.
MenuButton discardButton(1, "Cancel", kBottom, "Discard changes.");
MenuButton defaultsButton(22, "Defaults", kBottom | kCentre, "Restore defaults.");
MenuButton acceptButton(21, "Accept", kBottom | kRight, "Accept changes.");
// This and the video widgets below hold the player's edits until applyVideoSettings reads them; a
// rebuild for a new window size must not reload them from the settings. With no item chosen, the
// size falls back to the stored one.
DropDownList resolutionList(23, "Resolution", "The current resolution.  Recommended are 800x600 or 1024x768.");
// Also picks which stored size, fullscreen or windowed, is used when the resolution list yields
// none.
CheckBox fullscreenCheck(24, "Fullscreen", "Selects fullscreen or windowed mode.");
// The order of the items carries meaning: index 0 switches trilinear filtering off, every other
// index switches it on, and the index also gives the anisotropy. The tooltip's pieces are joined
// by the compiler, so each needs its own trailing space.
DropDownList textureFilterList(26, "Texture filter",
                               "The method used to render textures.  Better quality filters increase visual quality, "
                               "and are listed last.  However, they may result in slower performance.");
CheckBox frameSyncCheck(27, "Frame Sync",
                        "Prevents flickering images when the frame rate is high, but degrades performance when the "
                        "frame rate is too low.");
// Where bump mapping is not supported, the video screen disables this box and clears it, so
// accepting then stores it as off.
CheckBox bumpMappingCheck(28, "Bump Mapping", "Improves the appearance of ships, but may cause slower performance.");
// Its value is not the setting itself: it is converted from lodScale when the screen opens and
// back to it on accept.
Slider detailSlider(29, "Level of Detail",
                    "Effects bump mapping and object detail distances.  Higher improves quality at the cost of "
                    "performance.");
CheckBox smokeCheck(30, "Smoke Effects",
                    "Visible smoke trails from ships as they are being damage.  May cause slower performance on lower "
                    "end video cards.");
Slider viewLagSlider(31, "Outside View Lag", "The inertia of the camera in the ship's outside view.");
// Like the other settings rows it has an id of its own, so notifyValueChanged tells exactly which
// setting changed.
DropDownList soundDeviceList(32, "Device",
                             "Method used to play sound.  The default driver is preferred unless you are experiencing "
                             "sound problems.");
Slider musicVolumeSlider(33, "Music volume", "The volume of music.");
Slider effectsVolumeSlider(34, "Effects volume", "The volume of menu and in-game effects.");
CheckBox shuffleMusicCheck(35, "Shuffle music",
                           "Randomly selects another music track when one is complete.  This may cause a slight pause "
                           "when loading the next track.");
CheckBox noDefaultMusicCheck(36, "No default music",
                             "If custom music is found in the Music folder, this will prevent the default battle music "
                             "from being played.");
DropDownList inputDeviceList(37, "Input Device", "The input device.");
CheckBox invertYCheck(38, "Invert y-axis", "Causes the ship to fly upwards when the mouse or joystick is moved down.");
Slider sensitivitySlider(39, "Sensitivity", "Influences how sharp the ship turns when the mouse or joystick is moved.");
// The outer braces are the std::array's, the inner ones its element list, which may not hold more
// than kBindingRowCount rows; there are 23 here. Ids do not follow the row order (index 0 has 40,
// index 2 has 56), so a row cannot be found by subtracting from its id. The last flag is true for
// exactly the five rows that take an axis.
std::array<BindingRow, kBindingRowCount> bindingRows{{
    {40, "Fire", "Fire primary weapon.", 1, false},
    {41, "Special", "Activate ship special weapon/device.", 1, false},
    {56, "Boost", "Boost forward.", 1, false},
    {51, "Increase throttle", "Increase the ship target speed.", 4, false},
    {52, "Decrease throttle", "Decrease the ship target speed.", 8, false},
    {55, "Zero throttle", "Sets the ship's target speed to zero.", 1, false},
    {53, "Throttle absolute axis",
     "Sets the speed of the ship based on the current position of an axis.  Only for joystick axes.", 2, true},
    {54, "Throttle relative axis",
     "Increase or descreases the speed of the ship by the position of an axis.  Only for joystick axes.", 4, true},
    {42, "Yaw left", "Turn ship left.", 2, false},
    {43, "Yaw right", "Turn ship right.", 1, false},
    {44, "Yaw axis", "Turn ship left and right based on an axis.  Only for joystick axes.", 1, true},
    {45, "Pitch up", "Rotate ship upwards.", 1, false},
    {46, "Pitch down", "Rotate ship downwards.", 2, false},
    {47, "Pitch axis", "Rotate ship up and down based on an axis.  Only for joystick axes.", 1, true},
    {49, "Roll left", "Roll ship counter-clockwise", 2, false},
    {48, "Roll right", "Roll ship clockwise", 1, false},
    {50, "Roll axis", "Roll ship based on an axis.  Only for joystick axes.", 1, true},
    {58, "Look up", "Look upward while button held down.", 1, false},
    {59, "Look down", "Look down while button held down.", 2, false},
    {60, "Look left", "Look left while button held down.", 2, false},
    {61, "Look right", "Look right while button held down.", 1, false},
    {62, "Look behind", "Look behind ship while button held down.", 1, false},
    {63, "Lock target",
     "Lock current target.  The object will remain targeted until it is destroyed or this is pressed again.", 1, false},
}};
PadFrame padFrame;
// The ids of the four entries are not consecutive (66, 74, 79, 71), so they have to be matched one
// by one.
PadEntryButton emailsEntry(66, "Emails");
PadEntryButton missionEntry(74, "Mission");
PadEntryButton shipEntry(79, "Ship");
PadEntryButton archiveEntry(71, "Archive");
Label weekLabel("", kBottom, true);
Label debtLabel("", kBottom | kRight, true);
// Same id as the menus' backButton, so leaving a PAD screen arrives as the same command.
TextButton padBackButton(1, "Back", kMiddle);
MenuButton nextWeekButton(64, "Next Week", kBottom | kRight, "");
MenuButton flyMissionButton(65, "Fly Mission", kBottom | kRight, "");
MailList mailList(67, "");
TextButton replyButton(68, "Reply", kMiddle | kRight);
OptionList replyOptions(69);
// Ids 2 and 3 are those of nameOkButton and nameCancelButton, but a widget has a single rect:
// placing the name pair for a box would move it on the screen underneath.
MenuButton boxOkButton(2, "Ok", kBottom, "");
MenuButton boxCancelButton(3, "Cancel", kBottom | kRight, "");
// Centred twins with the same ids, so a handler need not know which form the box used.
MenuButton boxOkCentreButton(2, "Ok", kBottom | kCentre, "");
MenuButton boxCancelCentreButton(3, "Cancel", kBottom | kCentre, "");
ArchiveList archiveList(72);
// Each text view keeps its own paragraphs, scroll position and reveal clock, so the mission and
// ship texts further down are separate objects and can be shown side by side.
TextView textView;
Label missionCaption("", 0, true);
// Consecutive ids make the index id - 75: 76 is button 1.
std::array<ImageButton, 3> missionButtons{ImageButton(75), ImageButton(76), ImageButton(77)};
TextView missionText;
// Slot i has the id 80 + i and the second argument -0.15 * i, so slot 4 gets 84 and -0.6. A new
// slot has to continue both series and fit kShipSlotCount.
std::array<ModelButton, kShipSlotCount> shipSlots{
    ModelButton(80, 0),     ModelButton(81, -0.15f), ModelButton(82, -0.3f), ModelButton(83, -0.45f),
    ModelButton(84, -0.6f), ModelButton(85, -0.75f), ModelButton(86, -0.9f), ModelButton(87, -1.05f),
    ModelButton(88, -1.2f), ModelButton(89, -1.35f)};
ModelView shipView;
TextView shipStatsText;
TextView shipDescriptionText;
// Has an id of its own, unlike the other Ok buttons, which share 2, so closing the results can be
// told from confirming a box.
MenuButton resultsOkButton(93, "Ok", kBottom | kRight, "");

}  // namespace karvossa
