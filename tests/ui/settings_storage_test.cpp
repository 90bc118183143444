// Accept on a settings screen stores settings.cfg at once (replaced whole), so that a crash or a kill afterwards
// keeps what the player accepted; the profile's files are left as they were.
#include <gtest/gtest.h>

#include <filesystem>

#include "campaign/profile.h"
#include "core/settings.h"
#include "tests/support/file_fixtures.h"
#include "tests/ui/menu_flow_fixture.h"
#include "ui/menu_commands.h"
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

}  // namespace
}  // namespace karvossa::testing
