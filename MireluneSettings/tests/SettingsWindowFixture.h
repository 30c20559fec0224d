/*
 * Gives a test class that derives from it a working settings window with no setup of its own. The
 * first view() makes and shows the window, later calls return the same one until closeView() drops
 * it, and settle() moves the clock and the pending events on. The window is handed pointers into
 * this object, so the order in which the members are declared decides what exists before it and
 * what outlives it.
 */
#pragma once

#include <mirelunesettings/SettingsView.h>

#include <padquillsettings/SiriRemoteKeyBindingManager.h>
#include <padquillsettings/testing/FakePadquillSettingsModel.h>
#include <prefalda/testing/FakePrefaldaModel.h>
#include <sonatrasettings/testing/FakeModelHarness.h>
#include <tappelinsettings/testing/FakeTappelinSettingsModel.h>

#include <platform/ModifierKeyState.h>
#include <platform/UserDefaults.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/ScriptedAccessibility.h>
#include <platform/testing/ScriptedHardwareKeys.h>
#include <platform/testing/ScriptedModifierKeyState.h>
#include <platform/testing/ScriptedWorkspace.h>
#include <platform/testing/SimulatedEventTaps.h>
#include <platform/testing/Testing.h>
#include <platform/ui/testing/ScopedWorkspace.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <memory>
#include <string>
#include <vector>

namespace mirelunesettings::testing {

// The settings window over the libraries' own fakes, in a temporary home with a manual clock,
// a scripted desktop and simulated key sources; the screens it reports are collected.
class SettingsWindowFixture {
public:
    // First of all, the application; no modifier key is down.
    struct Application {
        Application() {
            platform::ui::testing::ensureWidgetApplication();
            platform::ModifierKeyState::setCurrent(std::make_shared<platform::testing::ScriptedModifierKeyState>(std::set<std::uint16_t>{}));
        }
        // The application is the first member and so is destroyed last: the key state is taken
        // back only after the window and the fakes are gone.
        ~Application() { platform::ModifierKeyState::setCurrent(nullptr); }
    };

    SettingsModels models() { return {prefalda_, padquill_, tappelin_, sonatra_.model()}; }
    // The defaults and the bindings are lent, not handed over, so the fixture must outlive a
    // window made from this. The empty list of applications keeps the result independent of what
    // is installed on the machine.
    SettingsEnvironment environment() {
        SettingsEnvironment environment;
        environment.defaults = defaults_.get();
        environment.bindings = &bindings_;
        environment.applications = [] { return std::vector<padquillsettings::InstalledApp>{}; };
        environment.keys = {taps_.factory(), keyboards_.factory(), accessibility_, defaults_.get()};
        return environment;
    }
    // The callback holds this, so a copied or moved fixture would leave it pointing at the wrong
    // object; copying is deleted below.
    SettingsViewModel::ScreenReport recordScreens() {
        return [this](const std::string& screen) { screens_.push_back(screen); };
    }
    // A window of its own at the size the program opens it at, shown.
    SettingsView& view(std::optional<keelbase::SettingsDeepLink> deepLink = std::nullopt, bool reportsScreens = true) {
        // The arguments count only while there is no window. A later call with another deep link
        // returns the existing window and ignores the link, so a test has to pass it in its first
        // call or after closeView().
        if (!view_) {
            view_ = std::make_unique<SettingsView>(models(), deepLink, reportsScreens ? recordScreens() : nullptr, environment());
            view_->resize(static_cast<int>(SettingsViewModel::openingWidth), static_cast<int>(SettingsViewModel::openingHeight));
            view_->show();
            settle();
        }
        return *view_;
    }
    // The window goes first; then the clock runs on, so waits the pages started end too.
    ~SettingsWindowFixture() {
        view_.reset();
        settle(1);
    }
    SettingsWindowFixture() = default;
    SettingsWindowFixture(const SettingsWindowFixture&) = delete;
    SettingsWindowFixture& operator=(const SettingsWindowFixture&) = delete;

    void closeView() { view_.reset(); }
    // The default millisecond lets short waits end but stays well below the toolbar's 0.05 s
    // delay, so the setup buttons are still hidden when view() returns.
    void settle(double seconds = 0.001) {
        scheduler_.advance(platform::Duration{seconds});
        platform::testing::processEvents();
    }

protected:
    // Construction runs from here downwards: the application before any widget, the home before
    // its defaults file, the defaults and the workspace before the bindings that use both.
    Application application_;
    platform::testing::ScopedHome home_;
    platform::testing::ManualScheduler scheduler_;
    platform::testing::ScopedSharedScheduler sharedScheduler_{scheduler_};
    std::unique_ptr<platform::UserDefaults> defaults_ = platform::UserDefaults::atFile(home_.path() / "defaults.json");
    platform::testing::ScriptedWorkspace workspace_;
    platform::ui::testing::ScopedWorkspace scopedWorkspace_{workspace_};
    padquillsettings::SiriRemoteKeyBindingManager bindings_{*defaults_, workspace_};
    platform::testing::SimulatedEventTaps taps_;
    platform::testing::ScriptedHardwareKeys keyboards_;
    // Starts without the accessibility permission. The lambda sets the flag before any other
    // member can read it.
    std::shared_ptr<platform::testing::ScriptedAccessibility> accessibility_ = [] {
        auto scripted = std::make_shared<platform::testing::ScriptedAccessibility>();
        scripted->trusted = false;
        return scripted;
    }();
    prefalda::testing::FakePrefaldaModel prefalda_;
    padquillsettings::testing::FakePadquillSettingsModel padquill_;
    tappelinsettings::testing::FakeTappelinSettingsModel tappelin_;
    sonatrasettings::testing::FakeModelHarness sonatra_;
    std::vector<std::string> screens_;
    std::unique_ptr<SettingsView> view_;
};

}  // namespace mirelunesettings::testing
