// The settings screens: what each shows of the settings and the profile's controls, what Accept writes back,
// and that leaving without Accept changes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/audio_system.h"
#include "campaign/profile.h"
#include "core/settings.h"
#include "render/gl_caps.h"
#include "tests/support/recorded_input_devices.h"
#include "tests/ui/screen_fixtures.h"
#include "tests/ui/widget_events.h"
#include "ui/choice_lists.h"
#include "ui/menu_layout.h"
#include "ui/screen_layouts.h"
#include "ui/settings_values.h"
#include "ui/video_mode_hook.h"
#include "ui/widget_set.h"

namespace karvossa {
namespace {

using testing::runLayout;

// Keeps the list's order, so a comparison with the result checks the sorting as well as the texts.
std::vector<std::string> itemTexts(const DropDownList& list) {
  std::vector<std::string> texts;
  for (const DropDownItem& item : list.items()) texts.push_back(item.text);
  return texts;
}

class SettingsScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::useStandInFonts();
    settings.setDefaults();
    // Set before the lists are filled: a limit of 8 gives the filter list its 2x, 4x and 8x items,
    // five in all.
    glCaps.maxAnisotropy = 8;
    // The lambda reads modes at each call, so a test can change the vector and fill the list
    // again.
    setDisplayModeSource([this] { return modes; });
    setVideoModeChanger([this](int w, int h, int bits, bool fullscreen) {
      modeRequests.push_back({w, h, bits, fullscreen});
    });
    // Has to follow the mode source and the anisotropy limit, because the lists are built from
    // both.
    fillChoiceLists();
  }
  void TearDown() override {
    // Both callbacks hold this fixture's address, so they are taken out before the fixture is
    // destroyed.
    setDisplayModeSource(nullptr);
    setVideoModeChanger(nullptr);
    settings.setDefaults();
    glCaps = GLCapabilities{};
    // The lists name modes of the stand-in source: fill them from the display's own again.
    fillChoiceLists();
  }

  struct ModeRequest {
    int width, height, bits;
    bool fullscreen;
  };
  // Unsorted on purpose for the list test, with 800x600 twice and 320x240, which the list leaves
  // out.
  std::vector<Vector2i> modes{{1024, 768}, {640, 480}, {800, 600}, {320, 240}, {800, 600}, {1280, 1024}};
  std::vector<ModeRequest> modeRequests;
  testing::RecordingMenus menus;
  testing::ScreenProfile screenProfile;
};

TEST_F(SettingsScreenTest, ChoiceListsHoldTheMachinesOffer) {
  EXPECT_EQ(itemTexts(resolutionList), (std::vector<std::string>{"640x480", "800x600", "1024x768", "1280x1024"}));
  std::vector<int> values;
  for (const DropDownItem& item : resolutionList.items()) values.push_back(item.value);
  // Each item's value is the mode's index in the source, not its place in the list: 640x480 comes
  // first but has value 1. Of the two 800x600 entries, index 2 is kept and index 4 dropped.
  EXPECT_EQ(values, (std::vector<int>{1, 2, 0, 5}));
  EXPECT_EQ(itemTexts(textureFilterList),
            (std::vector<std::string>{"Bilinear", "Trilinear", "Anisotropic 2x", "Anisotropic 4x", "Anisotropic 8x"}));
  EXPECT_EQ(itemTexts(inputDeviceList)[0], "Keyboard only");
  EXPECT_EQ(itemTexts(inputDeviceList)[1], "Mouse");
}

TEST_F(SettingsScreenTest, SettingsMenuStacksItsButtonsOneStepApart) {
  const auto placement = runLayout(
      layoutSettingsMenu, {&letterboxBar, &videoButton, &audioButton, &controlsButton, &devicesButton, &backButton});
  EXPECT_EQ(placement.placed.size(), 6u);
  EXPECT_EQ(placement.picture, MenuPicture::None);
  EXPECT_EQ(audioButton.getRect().y0 - videoButton.getRect().y0, rowStep());
  // The controls button takes menuArea itself, so this pins the whole stack to the screen, while
  // the other checks only compare distances.
  EXPECT_EQ(controlsButton.getRect(), menuArea);
  EXPECT_EQ(devicesButton.getRect().y0 - controlsButton.getRect().y0, rowStep());
}

TEST_F(SettingsScreenTest, VideoRowsStackInThePanel) {
  runLayout(layoutVideoSettings, {});
  // Rows start 20 pixels inside the panel on each side (250 + 20 and 774 - 20) and are 32 high.
  // The view lag slider is the eighth row, seven steps down at menuColumn.y + 244, and the panel
  // ends 20 below it.
  EXPECT_EQ(resolutionList.getRect(), (Rect{270, menuColumn.y + 20, 754, menuColumn.y + 52}));
  EXPECT_EQ(viewLagSlider.getRect().y0, menuColumn.y + 20 + 7 * 32);
  EXPECT_EQ(menuPanel.getRect(), (Rect{250, menuColumn.y, 774, viewLagSlider.getRect().y1 + 20}));
}

// The values are chosen so that the widgets show something other than the raw setting: lodScale 1
// becomes 0.5 on the detail slider, and outsideLag 0.05 becomes 0.25 on the lag slider.
TEST_F(SettingsScreenTest, VideoShowsTheSettings) {
  settings.fullScreen = false;
  settings.windowedSize = {800, 600};
  settings.trilinear = true;
  settings.anisotropy = 16;
  settings.refreshSync = true;
  settings.smoke = false;
  settings.lodScale = 1;
  settings.outsideLag = 0.05f;
  layoutVideoSettings();
  EXPECT_EQ(resolutionList.selectedIndex(), 1);
  EXPECT_FALSE(fullscreenCheck.checked);
  EXPECT_EQ(textureFilterList.selectedIndex(), 4) << "16x beyond the list's end selects its last item";
  EXPECT_TRUE(frameSyncCheck.checked);
  EXPECT_FALSE(smokeCheck.checked);
  EXPECT_FLOAT_EQ(detailSlider.value(), 0.5f);
  EXPECT_FLOAT_EQ(viewLagSlider.value(), 0.25f);
  EXPECT_FALSE(bumpMappingCheck.enabled()) << "no bump mapping on this card";
  EXPECT_FALSE(bumpMappingCheck.checked);
}

// A size the display does not list (set by hand, or a window a window manager resized) is shown as an item of
// its own in its place in the list, and Accept without a touch keeps it.
TEST_F(SettingsScreenTest, ASizeNotListedIsShownInItsPlaceAndKept) {
  struct Case {
    const char* what;
    bool fullscreen;
    Vector2i size;
    std::vector<std::string> shown;
  };
  // The place in the list goes by width, not by area: 1234x567 has fewer pixels than 1024x768 but
  // comes after it. The cases share one list and run in order, so the last one also proves that
  // the item added for 1920x1080 is gone.
  const Case cases[] = {
      {"a resized window", false, {960, 540}, {"640x480", "800x600", "960x540", "1024x768", "1280x1024"}},
      {"a hand-set fullscreen size", true, {1234, 567}, {"640x480", "800x600", "1024x768", "1234x567", "1280x1024"}},
      {"a size below the list", false, {600, 400}, {"600x400", "640x480", "800x600", "1024x768", "1280x1024"}},
      {"a size above the list", false, {1920, 1080}, {"640x480", "800x600", "1024x768", "1280x1024", "1920x1080"}},
      {"a listed size takes the item away again", false, {800, 600}, {"640x480", "800x600", "1024x768", "1280x1024"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings.fullScreen = c.fullscreen;
    (c.fullscreen ? settings.fullScreenSize : settings.windowedSize) = c.size;
    // Requests pile up across the cases, and the check below expects exactly one from this Accept.
    modeRequests.clear();
    layoutVideoSettings();
    EXPECT_EQ(itemTexts(resolutionList), c.shown);
    // An assertion rather than an expectation, because the index is used as a subscript right
    // after it.
    ASSERT_LT(resolutionList.selectedIndex(), static_cast<int>(resolutionList.items().size()));
    EXPECT_EQ(resolutionList.items()[static_cast<size_t>(resolutionList.selectedIndex())].text,
              std::to_string(c.size.x) + "x" + std::to_string(c.size.y));
    applySettingsScreen(UiState::VideoSettings);
    ASSERT_EQ(modeRequests.size(), 1u);
    EXPECT_EQ(modeRequests[0].width, c.size.x);
    EXPECT_EQ(modeRequests[0].height, c.size.y);
    EXPECT_EQ(modeRequests[0].fullscreen, c.fullscreen);
  }
}

// The tick comes after the layout, so the list still has the windowed size selected. Accept takes
// the size from that selection and not from the stored fullScreenSize.
TEST_F(SettingsScreenTest, ASizeNotListedIsTheOneTakenWhenFullscreenIsTicked) {
  settings.fullScreen = false;
  settings.windowedSize = {960, 540};
  layoutVideoSettings();
  fullscreenCheck.checked = true;
  applySettingsScreen(UiState::VideoSettings);
  ASSERT_EQ(modeRequests.size(), 1u);
  EXPECT_EQ(modeRequests[0].width, 960);
  EXPECT_EQ(modeRequests[0].height, 540);
  EXPECT_TRUE(modeRequests[0].fullscreen);
}

// Each value goes through its widget and back: outsideLag 0.05 to 0.25 and back to 0.05,
// anisotropy 4 to filter item 3 and back to 4. Full screen and trilinear filtering are not set
// here and come from the defaults.
TEST_F(SettingsScreenTest, VideoAcceptWithoutATouchWritesTheSameValues) {
  settings.fullScreenSize = {1024, 768};
  settings.lodScale = 1;
  settings.outsideLag = 0.05f;
  settings.anisotropy = 4;
  layoutVideoSettings();
  applySettingsScreen(UiState::VideoSettings);
  EXPECT_FLOAT_EQ(settings.lodScale, 1);
  EXPECT_FLOAT_EQ(settings.outsideLag, 0.05f);
  EXPECT_TRUE(settings.trilinear);
  EXPECT_FLOAT_EQ(settings.anisotropy, 4);
  ASSERT_EQ(modeRequests.size(), 1u);
  EXPECT_EQ(modeRequests[0].width, 1024);
  EXPECT_EQ(modeRequests[0].height, 768);
  EXPECT_TRUE(modeRequests[0].fullscreen);
}

TEST_F(SettingsScreenTest, VideoAcceptWritesTheChangedControls) {
  layoutVideoSettings();
  // Item 3 of the sorted list is 1280x1024.
  resolutionList.select(3);
  fullscreenCheck.checked = false;
  textureFilterList.select(0);
  smokeCheck.checked = false;
  frameSyncCheck.checked = true;
  detailSlider.setValue(1);
  viewLagSlider.setValue(1);
  applySettingsScreen(UiState::VideoSettings);
  EXPECT_FALSE(settings.trilinear) << "Bilinear";
  EXPECT_FLOAT_EQ(settings.anisotropy, 1);
  EXPECT_FALSE(settings.smoke);
  EXPECT_TRUE(settings.refreshSync);
  // The detail slider runs against the setting: full detail stores the smallest lodScale, 0.
  EXPECT_FLOAT_EQ(settings.lodScale, 0);
  EXPECT_FLOAT_EQ(settings.outsideLag, 0.9f);
  ASSERT_EQ(modeRequests.size(), 1u);
  EXPECT_EQ(modeRequests[0].width, 1280) << "the windowed size comes from the list too";
  EXPECT_FALSE(modeRequests[0].fullscreen);
}

TEST_F(SettingsScreenTest, VideoAcceptWithNoModesKeepsTheWindowSize) {
  modes.clear();
  // SetUp has already filled the list from the old modes, so it is filled again after the vector
  // is emptied. The layout then adds the window's size as the only item.
  fillResolutionList();
  settings.fullScreen = false;
  settings.windowedSize = {1000, 700};
  layoutVideoSettings();
  EXPECT_EQ(itemTexts(resolutionList), (std::vector<std::string>{"1000x700"})) << "the box is never blank";
  applySettingsScreen(UiState::VideoSettings);
  ASSERT_EQ(modeRequests.size(), 1u);
  EXPECT_EQ(modeRequests[0].width, 1000);
  EXPECT_EQ(modeRequests[0].height, 700);
}

TEST_F(SettingsScreenTest, LeavingWithoutAcceptChangesNothing) {
  // SetUp does not reset these profile controls, so the test sets its own starting values.
  profile.controls().mouseFlight = true;
  profile.controls().invert = false;
  layoutVideoSettings();
  smokeCheck.checked = false;
  detailSlider.setValue(0);
  layoutAudioSettings();
  musicVolumeSlider.setValue(0);
  shuffleMusicCheck.checked = true;
  layoutDeviceSettings();
  inputDeviceList.select(0);
  invertYCheck.checked = true;

  // The edits went to the widgets alone. The expected settings are the defaults, and the profile
  // values are the ones set at the top.
  EXPECT_TRUE(settings.smoke);
  EXPECT_FLOAT_EQ(settings.musicVolume, 0.5f);
  EXPECT_FALSE(settings.shuffleMusic);
  EXPECT_TRUE(profile.controls().mouseFlight);
  EXPECT_FALSE(profile.controls().invert);
  EXPECT_TRUE(modeRequests.empty());
  // Entering again shows what is stored.
  layoutVideoSettings();
  EXPECT_TRUE(smokeCheck.checked);
  EXPECT_FLOAT_EQ(detailSlider.value(), 0.5f);
  layoutAudioSettings();
  EXPECT_FLOAT_EQ(musicVolumeSlider.value(), 0.5f);
  layoutDeviceSettings();
  // Item 1 is "Mouse", shown again because mouseFlight is still on, although item 0 was selected
  // before.
  EXPECT_EQ(inputDeviceList.selectedIndex(), 1);
  EXPECT_FALSE(invertYCheck.checked);
}

// The default music box has the opposite sense of its setting: playDefaultMusic false shows it
// ticked, and clearing it stores true.
TEST_F(SettingsScreenTest, AudioShowsAndAcceptsTheSettings) {
  settings.audioDevice = "No such device";
  settings.musicVolume = 0.25f;
  settings.effectsVolume = 0.75f;
  settings.shuffleMusic = true;
  settings.playDefaultMusic = false;
  layoutAudioSettings();
  ASSERT_FALSE(soundDeviceList.items().empty());
  EXPECT_EQ(soundDeviceList.items()[0].text, "Default");
  EXPECT_EQ(soundDeviceList.selectedIndex(), 0) << "an unknown device leaves the first item";
  EXPECT_FLOAT_EQ(musicVolumeSlider.value(), 0.25f);
  EXPECT_FLOAT_EQ(effectsVolumeSlider.value(), 0.75f);
  EXPECT_TRUE(shuffleMusicCheck.checked);
  EXPECT_TRUE(noDefaultMusicCheck.checked);

  musicVolumeSlider.setValue(1);
  effectsVolumeSlider.setValue(0.5f);
  noDefaultMusicCheck.checked = false;
  applySettingsScreen(UiState::AudioSettings);
  EXPECT_FLOAT_EQ(settings.musicVolume, 1);
  EXPECT_FLOAT_EQ(settings.effectsVolume, 0.5f);
  EXPECT_TRUE(settings.playDefaultMusic);
  // Accept also passes the volumes on to the running audio system, not just to settings.
  EXPECT_FLOAT_EQ(audioSystem.effectsVolume(), 0.5f);
  EXPECT_FLOAT_EQ(audioSystem.musicVolume(), 1);
  audioSystem.shutdown();
}

// One throttle action stands behind several rows. The key is bound with PositiveStep, so it
// appears in row 3 but not in row 4, and row 6 is tied to the same action.
TEST_F(SettingsScreenTest, ControlRowsShowTheProfilesBindings) {
  Controls& controls = profile.controls();
  controls.fire.addBinding(DeviceType::Key, 0, SDLK_SPACE, PositiveAxis);
  controls.throttle.addBinding(DeviceType::Key, 0, SDLK_a, PositiveStep);
  const auto placement = runLayout(layoutControlSettings,
                                   {&bindingRows[0], &bindingRows[22], &discardButton, &defaultsButton, &acceptButton});
  EXPECT_EQ(placement.placed.size(), 5u);
  EXPECT_EQ(bindingRows[0].getRect(), (Rect{220, barHeight + 40, 804, barHeight + 60}));
  // 23 rows of 20 pixels end 460 below the first row's top.
  EXPECT_EQ(bindingRows[22].getRect().y1, barHeight + 40 + 23 * 20);
  EXPECT_EQ(bindingRows[0].action(), &controls.fire);
  EXPECT_NE(bindingRows[0].bindingText(), "none");
  EXPECT_NE(bindingRows[3].bindingText(), "none") << "increase throttle";
  EXPECT_EQ(bindingRows[4].bindingText(), "none") << "decrease throttle";
  EXPECT_EQ(bindingRows[6].action(), &controls.throttle);
  EXPECT_EQ(bindingRows[22].action(), &controls.lockTarget);
}

TEST_F(SettingsScreenTest, ControlAcceptSavesAndCancelReloads) {
  Controls& controls = profile.controls();
  controls.fire.addBinding(DeviceType::Key, 0, SDLK_SPACE, PositiveAxis);
  layoutControlSettings();
  applySettingsScreen(UiState::ControlSettings);
  // Accept has to have written the file before the bindings are cleared, as loadControls reads
  // them back from the profile's folder.
  ASSERT_FALSE(testing::readBytes(profile.folder + "controls.dat").empty());
  controls.fire.bindings.clear();
  profile.loadControls();
  ASSERT_EQ(controls.fire.bindings.size(), 1u) << "Cancel brings back the saved bindings";
  EXPECT_EQ(controls.fire.bindings[0].index, SDLK_SPACE);
}

// shown is the expected item of the device list: 0 for the keyboard alone, 1 for the mouse, and
// the joystick index plus 2 for a stick.
struct DeviceCase {
  bool joystick;
  int joystickIndex;
  bool mouseFlight;
  int shown;
};

class DeviceSettingsTest : public SettingsScreenTest, public ::testing::WithParamInterface<DeviceCase> {
 protected:
  void SetUp() override {
    // Runs first because it fills the device list with its two fixed items, so the sticks added
    // below become items 2 and 3.
    SettingsScreenTest::SetUp();
    devices.joysticks = {std::make_shared<testing::RecordedJoystick>(), std::make_shared<testing::RecordedJoystick>()};
    profile.controls().setInputDevices(devices);
    // Both sticks carry the value 0, so it is the place in the list that tells them apart.
    inputDeviceList.addItem("Stick A", 0);
    inputDeviceList.addItem("Stick B", 0);
  }
  void TearDown() override {
    profile.controls().setJoystickEnabled(false);
    // Gives the controls SDL's devices again while the recorded ones still exist, since those are
    // a member of this fixture.
    profile.controls().setInputDevices(sdlInputDevices());
    SettingsScreenTest::TearDown();
  }
  testing::RecordedInputDevices devices;
};

TEST_P(DeviceSettingsTest, ShowsAndAcceptsTheDevice) {
  const DeviceCase c = GetParam();
  Controls& controls = profile.controls();
  controls.setJoystickEnabled(c.joystick);
  controls.selectJoystick(c.joystickIndex);
  controls.mouseFlight = c.mouseFlight;
  controls.invert = true;
  controls.response = 0.75f;
  layoutDeviceSettings();
  EXPECT_EQ(inputDeviceList.selectedIndex(), c.shown);
  EXPECT_TRUE(invertYCheck.checked);
  EXPECT_FLOAT_EQ(sensitivitySlider.value(), 0.75f);
  EXPECT_EQ(invertYCheck.enabled(), c.shown != 0);
  EXPECT_EQ(sensitivitySlider.enabled(), c.shown != 0);

  // Accept stores the screen's choice back, whatever was there.
  controls.setJoystickEnabled(false);
  controls.mouseFlight = !c.mouseFlight;
  controls.invert = false;
  applySettingsScreen(UiState::DeviceSettings);
  EXPECT_EQ(controls.joystickEnabled(), c.shown >= 2);
  EXPECT_EQ(controls.mouseFlight, c.shown == 1);
  if (c.shown >= 2) {
    EXPECT_EQ(controls.joystickIndex(), c.shown - 2);
  }
  // Holds for the keyboard too: a disabled row still stores what it shows.
  EXPECT_TRUE(controls.invert);
  EXPECT_FALSE(testing::readBytes(profile.folder + "controls.dat").empty());
}

// The third case has both the joystick and mouse flight on. The joystick wins, and Accept then
// turns mouse flight off.
INSTANTIATE_TEST_SUITE_P(Devices, DeviceSettingsTest,
                         ::testing::Values(DeviceCase{false, 0, false, 0}, DeviceCase{false, 0, true, 1},
                                           DeviceCase{true, 0, true, 2}, DeviceCase{true, 1, false, 3}));

TEST(SettingsValues, SlidersAndSettingsAreInverse) {
  struct Case {
    float lodScale, detail, lag, lagSlider;
  };
  // The samples fit two straight pieces meeting at slider 0.5. Over the lower half lodScale falls
  // from 4 to 1, so a third of the way along the slider gives 2, and over the upper half it falls
  // from 1 to 0.
  for (const Case c :
       {Case{4, 0, 0, 0}, Case{1, 0.5f, 0.1f, 0.5f}, Case{0, 1, 0.9f, 1}, Case{2, 1.0f / 3, 0.05f, 0.25f}}) {
    EXPECT_NEAR(detailSliderFromLodScale(c.lodScale), c.detail, 1e-6f) << c.lodScale;
    EXPECT_NEAR(lodScaleFromDetailSlider(c.detail), c.lodScale, 1e-5f) << c.detail;
    EXPECT_NEAR(lagSliderFromOutsideLag(c.lag), c.lagSlider, 1e-6f) << c.lag;
    EXPECT_NEAR(outsideLagFromLagSlider(c.lagSlider), c.lag, 1e-6f) << c.lagSlider;
  }
}

TEST(SettingsValues, TextureFilterIndexAndAnisotropy) {
  struct Case {
    bool trilinear;
    float anisotropy;
    int items, index;
  };
  // Without trilinear the index is 0 whatever the anisotropy. Otherwise 1, 2 and 4 give 1, 2 and
  // 3, and larger values stop at the last item: 16 gives 4 of five items, and 4 gives 1 of two.
  // Zero counts as no anisotropy.
  for (const Case c : {Case{false, 8, 5, 0}, Case{true, 1, 5, 1}, Case{true, 2, 5, 2}, Case{true, 4, 5, 3},
                       Case{true, 16, 5, 4}, Case{true, 4, 2, 1}, Case{true, 0, 5, 1}}) {
    EXPECT_EQ(textureFilterIndex(c.trilinear, c.anisotropy, c.items), c.index) << c.anisotropy;
  }
  // Items 0 and 1 both give 1, so the trilinear flag is needed to tell them apart.
  EXPECT_FLOAT_EQ(anisotropyOfFilter(0), 1);
  EXPECT_FLOAT_EQ(anisotropyOfFilter(1), 1);
  EXPECT_FLOAT_EQ(anisotropyOfFilter(2), 2);
  EXPECT_FLOAT_EQ(anisotropyOfFilter(3), 4);
}

}  // namespace
}  // namespace karvossa
