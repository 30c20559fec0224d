#include "KeyboardTestSupport.h"

#include <mirelunefeature/dashboard/PhysicalKeyboardSync.h>

#include <platform/EventTap.h>
#include <platform/ModifierKeyState.h>
#include <platform/SyntheticInput.h>
#include <platform/testing/PrivateXServer.h>

namespace mirelunefeature {
namespace {

using platform::testing::eventually;
using platform::testing::runCommand;

// The mirror over the real raw-event feed of a private X server, into a harness dashboard whose
// keyboard shows.
class PhysicalKeyboardSyncIntegrationTest : public ::testing::Test {
protected:
    platform::testing::PrivateXServer server{"1280x800x24", true};
    testing::WidgetApplicationFirst application;
    testing::DashboardHarness harness;
    MireluneDashboardModel& dashboard = harness.dashboard();
    std::shared_ptr<PhysicalKeyboardSync> sync;

    void SetUp() override {
        platform::ModifierKeyState::setCurrent(nullptr);
        dashboard.setTappelinActive(true);
        sync = PhysicalKeyboardSync::make(platform::systemEventTapFactory(), harness.scheduler);
        sync->start(dashboard);
        ASSERT_TRUE(sync->hasEventTap());
    }
    void TearDown() override { sync->stop(); }

    void xdotool(const std::string& arguments) { ASSERT_EQ(runCommand("xdotool " + arguments).exitStatus, 0) << arguments; }
    bool settles(const std::function<bool()>& condition) {
        return eventually([&] {
            harness.settle();
            return condition();
        }, platform::testing::hangGuard);
    }
    std::optional<std::uint16_t> highlighted() const {
        return dashboard.highlightedKey() ? std::optional(dashboard.highlightedKey()->keyCode) : std::nullopt;
    }
};

TEST_F(PhysicalKeyboardSyncIntegrationTest, LightsTheUsersKeysAndNotTheDashboardsOwn) {
    xdotool("keydown a");
    ASSERT_TRUE(settles([&] { return dashboard.physicallyPressedKeyCodes() == std::set<std::uint16_t>{0}; }));
    EXPECT_EQ(highlighted(), std::uint16_t{0});
    xdotool("keyup a");
    ASSERT_TRUE(settles([&] { return dashboard.physicallyPressedKeyCodes().empty(); }));

    xdotool("keydown shift");
    EXPECT_TRUE(settles([&] { return dashboard.isShiftActive(); }));
    xdotool("keyup shift");
    EXPECT_TRUE(settles([&] { return !dashboard.isShiftActive(); }));

    // A key the dashboard posts carries its tag and lights nothing; the user's next key does.
    auto input = platform::makeX11SyntheticInput();
    platform::KeyEventDetails tagged;
    tagged.tag = MireluneDashboardModel::keyEventTag;
    ASSERT_TRUE(input->postKeyEvent(12, true, 0, tagged));  // q
    ASSERT_TRUE(input->postKeyEvent(12, false, 0, tagged));
    xdotool("key b");
    ASSERT_TRUE(settles([&] { return dashboard.keyBackgroundFadingKeyCodes().contains(11); }));
    EXPECT_FALSE(dashboard.keyBackgroundLitKeyCodes().contains(12));
    EXPECT_FALSE(dashboard.keyBackgroundFadingKeyCodes().contains(12));
    EXPECT_EQ(highlighted(), std::nullopt);  // b was the last key and is up again
}

}  // namespace
}  // namespace mirelunefeature
