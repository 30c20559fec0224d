#pragma once

#include <padquillsettings/RemoteAction.h>
#include <padquillsettings/SiriRemoteKeyBindingManager.h>

#include <keelbase/catalogue/TranscriptionPrompt.h>
#include <keyvarn/controls/KeyCaptureEngine.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/ScriptedAccessibility.h>
#include <platform/ModifierKeyState.h>
#include <platform/testing/ScriptedHardwareKeys.h>
#include <platform/testing/ScriptedModifierKeyState.h>
#include <platform/testing/ScriptedWorkspace.h>
#include <platform/testing/SimulatedEventTaps.h>
#include <platform/ui/Binding.h>
#include <platform/ui/testing/ScopedWorkspace.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace padquillsettings {

// Defined with the action tests.
void PrintTo(const RemoteAction& action, std::ostream* out);

namespace testing {

// What the bindings views stand on: the widget application, a manual clock, a real store over
// in-memory defaults and a scripted desktop (installed as the program's), and recorder sources
// that are all scripted and untrusted, so a recorder takes the application's own key events.
struct BindingsFixture {
    // First of all, the application; no modifier key is down.
    struct Application {
        Application() {
            platform::ui::testing::ensureWidgetApplication();
            platform::ModifierKeyState::setCurrent(std::make_shared<platform::testing::ScriptedModifierKeyState>(std::set<std::uint16_t>{}));
        }
        ~Application() { platform::ModifierKeyState::setCurrent(nullptr); }
    } application;
    platform::testing::ManualScheduler scheduler;
    platform::testing::ScopedSharedScheduler scopedScheduler{scheduler};
    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
    platform::testing::ScriptedWorkspace workspace;
    platform::ui::testing::ScopedWorkspace scopedWorkspace{workspace};
    SiriRemoteKeyBindingManager store{*defaults, workspace};
    platform::testing::SimulatedEventTaps taps;
    platform::testing::ScriptedHardwareKeys keyboards;
    std::shared_ptr<platform::testing::ScriptedAccessibility> accessibility = [] {
        auto scripted = std::make_shared<platform::testing::ScriptedAccessibility>();
        scripted->trusted = false;
        return scripted;
    }();

    keyvarn::KeyCaptureEngine::Sources sources() { return {taps.factory(), keyboards.factory(), accessibility, defaults.get()}; }

    // A running application the store and the picker can name.
    void run(const std::string& bundleID, const std::string& name) { workspace.running.push_back({bundleID, name, 0}); }
};

// A binding over one variable that logs every write.
struct LoggedAction {
    RemoteAction value = RemoteAction::none();
    std::vector<RemoteAction> writes;

    platform::ui::Binding<RemoteAction> binding() {
        return {[this] { return value; }, [this](const RemoteAction& written) {
                    value = written;
                    writes.push_back(written);
                }};
    }
};

inline keelbase::TranscriptionPrompt prompt(std::string id, std::string name, keelbase::TranscriptionPromptMode mode) {
    keelbase::TranscriptionPrompt made;
    made.id = std::move(id);
    made.displayName = std::move(name);
    made.mode = mode;
    return made;
}

}  // namespace testing

}  // namespace padquillsettings
