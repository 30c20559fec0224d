/*
 * Runs four reader threads against one binding manager while the main thread makes 200 rounds of
 * changes. Readers count implausible values in an atomic, and the total is checked once they have
 * all stopped.
 */
#include <padquillsettings/SiriRemoteKeyBindingManager.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/ScriptedWorkspace.h>
#include <platform/testing/Testing.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace padquillsettings {
namespace {

using keelbase::RemoteCommand;

// The transport, gesture and tap threads read while the main thread changes bindings and the
// frontmost application.
TEST(SiriRemoteKeyBindingManagerConcurrencyTest, ReadersOnOtherThreadsSeeWholeValues) {
    platform::ui::testing::ensureWidgetApplication();
    auto defaults = platform::testing::inMemoryDefaults();
    platform::testing::ScriptedWorkspace workspace;
    // Declared after the defaults and the workspace it is built on, so it is destroyed before
    // them.
    SiriRemoteKeyBindingManager bindings(*defaults, workspace);
    bindings.addProfile("org.gnome.TextEditor");

    std::atomic<bool> done = false;
    std::atomic<int> unexpected = 0;
    std::vector<std::thread> readers;
    for (int reader = 0; reader < 4; ++reader) {
        readers.emplace_back([&] {
            while (!done) {
                const auto profile = bindings.activeAppBundleID();
                const RemoteAction action = bindings.action(RemoteCommand::mute, profile);
                // The loop below stores only these two actions for mute. Readers may run before
                // round 0, so the initial action has to be one of them too.
                if (!action.is<RemoteAction::ToggleTappelin>() && !action.is<RemoteAction::None>()) ++unexpected;
                (void)bindings.isOriginalActionEnabled(RemoteCommand::select, profile);
                // Stored speeds run from 1 to 5, so zero or less cannot come from a whole write.
                if (bindings.cursorSpeed(profile.value_or("global")) <= 0) ++unexpected;
                (void)bindings.activeAppName();
            }
        });
    }
    for (int round = 0; round < 200; ++round) {
        // Every third round writes to the application's profile, the others to global. Odd and
        // even rounds alternate the action, so both profiles receive both: round 0 stores none and
        // round 3 the toggle for TextEditor.
        bindings.setAction(round % 2 ? RemoteAction::toggleTappelin() : RemoteAction::none(), RemoteCommand::mute,
                           round % 3 ? "global" : "org.gnome.TextEditor");
        bindings.setOriginalActionEnabled(round % 2 == 0, RemoteCommand::select, "global");
        bindings.setCursorSpeed(1 + round % 5, "org.gnome.TextEditor");
        workspace.activate(platform::RunningApplication{round % 2 ? "org.gnome.TextEditor" : "org.gnome.Nautilus", "App", round});
        platform::testing::processEvents();
    }
    done = true;
    // Joining comes before the checks and before the locals captured by reference go away.
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(unexpected, 0);
    // The last round is 199, an odd one, which activated TextEditor.
    EXPECT_EQ(bindings.activeAppBundleID(), "org.gnome.TextEditor");
}

}  // namespace
}  // namespace padquillsettings
