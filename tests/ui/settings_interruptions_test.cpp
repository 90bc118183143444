// What a settings page keeps when something comes between the player and the widget he is using: a key in the
// middle of a slider drag, a device list closed without a choice.
#include <gtest/gtest.h>

#include <string>

#include "campaign/profile.h"
#include "core/settings.h"
#include "tests/ui/menu_flow_fixture.h"
#include "ui/ui_state.h"
#include "ui/widget_set.h"

namespace karvossa::testing {
namespace {

int middleOf(const Rect& rect) { return (rect.y0 + rect.y1) / 2; }

// The slider's track, as the slider lays it out.
int trackLeft(const Slider& slider) { return slider.getRect().x0 + 205; }
int trackRight(const Slider& slider) { return slider.getRect().x1 - 5; }

struct DragCase {
  const char* name;
  SDLKey key;
  uint16_t unicode;
  bool reenter;  // the key left the screen: the player comes back to it
};

class SliderDragInterrupted : public MenuFlowTest, public ::testing::WithParamInterface<DragCase> {
 protected:
  void TearDown() override {
    settings.setDefaults();
    MenuFlowTest::TearDown();
  }
};

TEST_P(SliderDragInterrupted, EndsWithItsButton) {
  const DragCase& c = GetParam();
  settings.musicVolume = 0.3f;
  enterUiState(UiState::AudioSettings);
  const Slider& music = musicVolumeSlider;
  const int y = middleOf(music.getRect());
  const int left = trackLeft(music);
  const int right = trackRight(music);
  pressMouse(left + (right - left) * 3 / 10, y);
  ASSERT_TRUE(music.dragging());
  press(c.key, c.unicode);
  releaseMouse(left + (right - left) * 3 / 10, y);
  if (c.reenter) command(UiCommand::OpenAudioSettings);
  ASSERT_EQ(getUiState(), UiState::AudioSettings);
  const float shown = music.value();
  hover(right, y);
  hover(left, y);
  EXPECT_FLOAT_EQ(music.value(), shown) << "no button is held";
  command(UiCommand::AcceptSettings);
  EXPECT_FLOAT_EQ(settings.musicVolume, shown);
}

INSTANTIATE_TEST_SUITE_P(Table, SliderDragInterrupted,
                         ::testing::Values(DragCase{"AnArrowMovesTheFocus", SDLK_DOWN, 0, false},
                                           DragCase{"EscapeLeavesTheScreen", SDLK_ESCAPE, 27, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// "Keyboard only" disables the two rows that only a pointing device uses; the list closed without a choice
// brings "Mouse" back, and the rows with it.
struct DeviceCancelCase {
  const char* name;
  bool byCaption;  // else by Escape
};

class DeviceListCancelled : public MenuFlowTest, public ::testing::WithParamInterface<DeviceCancelCase> {
 protected:
  void TearDown() override {
    profile.controls().mouseFlight = false;
    MenuFlowTest::TearDown();
  }
};

TEST_P(DeviceListCancelled, GivesTheRowsOfTheDeviceItShows) {
  profile.controls().mouseFlight = true;
  enterUiState(UiState::DeviceSettings);
  ASSERT_EQ(focusedWidget(), &inputDeviceList);
  ASSERT_EQ(inputDeviceList.selectedIndex(), 1);
  pressReturn();
  press(SDLK_UP);
  ASSERT_EQ(inputDeviceList.selectedIndex(), 0);
  ASSERT_FALSE(invertYCheck.enabled());
  if (GetParam().byCaption) {
    click(inputDeviceList.getRect().x0 + 20, middleOf(inputDeviceList.getRect()));
  } else {
    pressEscape();
  }
  ASSERT_FALSE(inputDeviceList.isOpen());
  EXPECT_EQ(inputDeviceList.selectedIndex(), 1);
  EXPECT_TRUE(invertYCheck.enabled());
  EXPECT_TRUE(sensitivitySlider.enabled());
  press(SDLK_DOWN);
  EXPECT_EQ(focusedWidget(), &invertYCheck);
}

INSTANTIATE_TEST_SUITE_P(Table, DeviceListCancelled,
                         ::testing::Values(DeviceCancelCase{"ByEscape", false}, DeviceCancelCase{"ByItsCaption", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A resize lays the page out again: the changes not yet accepted and the row the player is on stay.
struct RebuildCase {
  const char* name;
  UiState page;
  int rowsDown;
  void (*edit)();
  bool (*showsTheEdit)();
};

class PageRebuilt : public MenuFlowTest, public ::testing::WithParamInterface<RebuildCase> {
 protected:
  void TearDown() override {
    settings.setDefaults();
    profile.controls().mouseFlight = false;
    MenuFlowTest::TearDown();
  }
};

TEST_P(PageRebuilt, KeepsTheEditsAndTheFocus) {
  const RebuildCase& c = GetParam();
  profile.controls().mouseFlight = true;
  enterUiState(c.page);
  const Widget* firstRow = focusedWidget();
  c.edit();
  for (int i = 0; i < c.rowsDown; ++i) press(SDLK_DOWN);
  const Widget* focused = focusedWidget();
  ASSERT_NE(focused, firstRow);
  rebuildUiState();
  EXPECT_EQ(getUiState(), c.page);
  EXPECT_TRUE(c.showsTheEdit());
  EXPECT_EQ(focusedWidget(), focused);
  int lit = 0;
  for (const Widget* widget : activeWidgets) lit += widget->focused() ? 1 : 0;
  EXPECT_EQ(lit, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PageRebuilt,
    ::testing::Values(RebuildCase{"Video", UiState::VideoSettings, 3,
                                  [] {
                                    smokeCheck.checked = !settings.smoke;
                                    detailSlider.setValue(1);
                                  },
                                  [] { return smokeCheck.checked != settings.smoke && detailSlider.value() == 1; }},
                      RebuildCase{"Audio", UiState::AudioSettings, 2,
                                  [] {
                                    musicVolumeSlider.setValue(0.875f);
                                    shuffleMusicCheck.checked = !settings.shuffleMusic;
                                  },
                                  [] {
                                    return musicVolumeSlider.value() == 0.875f &&
                                           shuffleMusicCheck.checked != settings.shuffleMusic;
                                  }},
                      RebuildCase{"Devices", UiState::DeviceSettings, 2,
                                  [] {
                                    inputDeviceList.select(0);
                                    invertYCheck.checked = !profile.controls().invert;
                                  },
                                  [] {
                                    return inputDeviceList.selectedIndex() != 1 &&
                                           invertYCheck.checked != profile.controls().invert;
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// The resolution list shows the size in use: a window resized under a list the player left alone shows its new
// size, which Accept then keeps.
TEST_F(PageRebuilt, AnUntouchedResolutionFollowsTheWindow) {
  settings.windowedSize = {1024, 768};
  enterUiState(UiState::VideoSettings);
  const std::string before = resolutionList.items()[static_cast<size_t>(resolutionList.selectedIndex())].text;
  settings.windowedSize = {900, 700};
  rebuildUiState();
  EXPECT_EQ(resolutionList.items()[static_cast<size_t>(resolutionList.selectedIndex())].text, "900x700") << before;
}

}  // namespace
}  // namespace karvossa::testing
