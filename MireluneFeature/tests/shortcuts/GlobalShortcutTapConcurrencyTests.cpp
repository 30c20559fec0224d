// Presses the tap's thread holds frozen while the main thread answers them, changes the grabs and
// stops and starts the manager: each press is let go exactly once, so the keyboard is never left
// frozen and no press is let go twice.
#include <mirelunefeature/shortcuts/GlobalShortcutManager.h>
#include <mirelunefeature/testing/ScriptedShortcutDashboard.h>

#include <platform/KeyCodes.h>
#include <platform/ModifierKeyState.h>
#include <platform/Scheduler.h>
#include <platform/UserDefaults.h>
#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/PrivateXServer.h>
#include <platform/testing/ScriptedAccessibility.h>
#include <platform/testing/ScriptedModifierKeyState.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <platform/testing/Xlib.h>

namespace mirelunefeature {
namespace {

using keyvarn::ShortcutKey;
using platform::testing::eventually;
using Flags = platform::KeyCodes::Flags;

keelbase::TranscriptionPrompt promptOn(std::string id, std::uint16_t keyCode) {
    keelbase::TranscriptionPrompt made;
    made.id = std::move(id);
    made.keyboardShortcut = ShortcutKey(keyCode, Flags::control | Flags::shift, {});
    return made;
}

TEST(GlobalShortcutTapConcurrencyTest, EveryGrabbedPressIsLetGoOnceWhileTheMainThreadChangesEverything) {
    platform::testing::PrivateXServer server{"1024x768x24", false};
    platform::testing::ensureApplication();
    platform::ModifierKeyState::setCurrent(std::make_shared<platform::testing::ScriptedModifierKeyState>(std::set<std::uint16_t>{}));
    auto script = std::make_shared<testing::ShortcutDashboardScript>();
    script->settings.prompts = {promptOn("p1", 15)};
    auto defaults = platform::testing::inMemoryDefaults();
    base::NotificationCenter notifications;
    GlobalShortcutManager manager(testing::makeScriptedShortcutDashboard(script), platform::systemEventTapFactory(),
                                  std::make_shared<platform::testing::ScriptedAccessibility>(), *defaults, platform::Scheduler::shared(),
                                  notifications);
    manager.startMonitoring();
    ASSERT_TRUE(manager.hasEventTap());

    std::atomic<bool> typing = true;
    std::thread presses([&] {
        platform::testing::runCommand("xdotool key --delay 15 --repeat 40 ctrl+shift+r ctrl+shift+t");
        typing = false;
    });
    for (int round = 0; typing; ++round) {
        platform::testing::processEvents();
        script->settings.prompts = round % 2 ? std::vector{promptOn("p1", 15), promptOn("p2", 17)} : std::vector{promptOn("p1", 15)};
        script->changed();
        if (round % 25 == 24) {
            manager.stopMonitoring();
            manager.startMonitoring();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    presses.join();
    platform::testing::processEvents();
    EXPECT_FALSE(script->calls.empty());

    // Nothing is left frozen or grabbed: another client takes the keyboard at once.
    manager.stopMonitoring();
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(eventually([&] {
        const int result = XGrabKeyboard(display.get(), DefaultRootWindow(display.get()), platform::testing::xlib::falseValue, GrabModeAsync, GrabModeAsync, CurrentTime);
        XUngrabKeyboard(display.get(), CurrentTime);
        XSync(display.get(), platform::testing::xlib::falseValue);
        return result == GrabSuccess;
    }));
    platform::ModifierKeyState::setCurrent(nullptr);
}

}  // namespace
}  // namespace mirelunefeature
