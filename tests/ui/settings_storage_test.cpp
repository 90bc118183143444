// Accept on a settings screen stores settings.cfg at once (replaced whole), so that a crash or a kill afterwards
// keeps what the player accepted; the profile's files are left as they were.
#include <gtest/gtest.h>

#include <filesystem>

#include "campaign/profile.h"
#include "core/settings.h"
#include "tests/support/file_fixtures.h"
#include "tests/ui/menu_flow_fixture.h"
#include "ui/menu_commands.h"
#include "ui/menu_hooks.h"
#include "ui/settings_screens.h"
#include "ui/ui_state.h"

namespace karvossa::testing {
namespace {

struct AcceptCase {
  const char* name;
  UiState screen;
  bool stores;
};

class AcceptStores : public MenuFlowTest, public ::testing::WithParamInterface<AcceptCase> {};

TEST_P(AcceptStores, SettingsCfgAtOnce) {
  const std::string folder = makeProfile("Yul");
  ASSERT_TRUE(profile.load(folder));
  const std::string playerBefore = readBytes(folder + "player.dat");
  writeBytes("settings.cfg", "Ren.WindowedSize.x = 800\n");
  enterUiState(GetParam().screen);
  command(UiCommand::AcceptSettings);
  EXPECT_EQ(getUiState(), UiState::SettingsMenu);
  saveSettings("expected.cfg");
  EXPECT_EQ(readBytes("settings.cfg"), GetParam().stores ? readBytes("expected.cfg") : "Ren.WindowedSize.x = 800\n");
  EXPECT_FALSE(std::filesystem::exists("settings.cfg.tmp"));
  EXPECT_EQ(readBytes(folder + "player.dat"), playerBefore);
}

INSTANTIATE_TEST_SUITE_P(Table, AcceptStores,
                         ::testing::Values(AcceptCase{"Video", UiState::VideoSettings, true},
                                           AcceptCase{"Audio", UiState::AudioSettings, true},
                                           AcceptCase{"Controls", UiState::ControlSettings, true},
                                           AcceptCase{"Devices", UiState::DeviceSettings, true},
                                           AcceptCase{"NoSettingsScreen", UiState::SettingsMenu, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A quit on the control screen (the window closed, a logout) saves the profile as Cancel would have left it.
struct QuitCase {
  const char* name;
  void (*edit)();
};

class QuitOnTheControlScreen : public MenuFlowTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitOnTheControlScreen, KeepsOnlyTheAcceptedBindings) {
  ASSERT_TRUE(profile.load(makeProfile("Zed")));
  profile.controls().fire.addBinding(DeviceType::Key, 0, SDLK_q, PositiveAxis);
  enterUiState(UiState::ControlSettings);
  command(UiCommand::AcceptSettings);
  const std::string accepted = readBytes(profile.folder + "controls.dat");
  enterUiState(UiState::ControlSettings);
  GetParam().edit();
  dropUnacceptedSettings();
  ASSERT_TRUE(profile.save());
  EXPECT_EQ(readBytes(profile.folder + "controls.dat"), accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Table, QuitOnTheControlScreen,
    ::testing::Values(QuitCase{"AfterDefaults",
                               [] { onUiCommand(static_cast<int32_t>(UiCommand::RestoreDefaultBindings)); }},
                      QuitCase{"AfterARebind",
                               [] { profile.controls().boost.addBinding(DeviceType::Key, 0, SDLK_F8, PositiveAxis); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace karvossa::testing
