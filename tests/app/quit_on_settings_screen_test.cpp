// A quit while the control screen is open (the window closed, a logout, SIGTERM) runs the program's shutdown, which
// saves the profile as Cancel would have left it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/program.h"
#include "campaign/profile.h"
#include "recording_subsystems.h"
#include "tests/ui/menu_flow_fixture.h"
#include "ui/menu_commands.h"
#include "ui/menu_hooks.h"
#include "ui/ui_state.h"

namespace karvossa {

// The game's own implementation (app/live_subsystems.cpp).
Subsystems& liveSubsystems();

namespace {

// The shutdown's calls into the settings screens and the profile go to the game's own; the rest are recorded.
class ProfileSubsystems : public test::RecordingSubsystems {
 public:
  void dropUnacceptedSettings() override { liveSubsystems().dropUnacceptedSettings(); }
  bool isProfileLoaded() override { return liveSubsystems().isProfileLoaded(); }
  bool saveProfile(bool tellPlayer) override { return liveSubsystems().saveProfile(tellPlayer); }
};

struct QuitCase {
  const char* name;
  void (*edit)();
};

void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.name; }

class QuitOnTheControlScreen : public testing::MenuFlowTest, public ::testing::WithParamInterface<QuitCase> {
 protected:
  // Installed for the whole test: the menus' screens ask it whether a flight runs behind them.
  ProfileSubsystems subsystems_;
  test::ScopedSubsystems scope_{subsystems_};
};

TEST_P(QuitOnTheControlScreen, SavesOnlyTheAcceptedBindings) {
  ASSERT_TRUE(profile.load(makeProfile("Zed")));
  profile.controls().fire.addBinding(DeviceType::Key, 0, SDLK_q, PositiveAxis);
  enterUiState(UiState::ControlSettings);
  command(UiCommand::AcceptSettings);
  const std::string accepted = testing::readBytes(profile.folder + "controls.dat");
  enterUiState(UiState::ControlSettings);
  GetParam().edit();
  EXPECT_TRUE(shutDown());
  EXPECT_EQ(testing::readBytes(profile.folder + "controls.dat"), accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Table, QuitOnTheControlScreen,
    ::testing::Values(QuitCase{"AfterDefaults",
                               [] { onUiCommand(static_cast<int32_t>(UiCommand::RestoreDefaultBindings)); }},
                      QuitCase{"AfterARebind",
                               [] { profile.controls().boost.addBinding(DeviceType::Key, 0, SDLK_F8, PositiveAxis); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace karvossa
