/*
 * Gives a test of the settings page a controlled world and ways to look at the results. A test
 * first scripts the fake model or writes user defaults, then calls page(), which builds the page
 * on first use, so whatever was prepared is there when the page reads it. Actions on the page then
 * show up in the model, the defaults file, the sound recorder or the notification spy. Time moves
 * when settle() advances the manual clock.
 */
#pragma once

#include <tappelinsettings/TappelinSettingsPage.h>
#include <tappelinsettings/testing/FakeTappelinSettingsModel.h>

#include <keyvarn/ModifierFlags.h>
#include <keyvarn/ShortcutKey.h>
#include <keyvarn/SidedModifierFlags.h>
#include <mirelunestorage/StorageKeys.h>
#include <tappelin/TappelinNotifications.h>

#include <platform/UserDefaults.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/NotificationSpy.h>
#include <platform/testing/Testing.h>
#include <platform/ui/testing/RecordingSoundEffectPlayer.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <base/JsonCoding.h>

#include <memory>
#include <optional>
#include <string>

namespace tappelinsettings::testing {

// Declared before a fixture's other members, so the widget application exists before any of
// them.
struct TappelinWidgetApplicationFirst {
    TappelinWidgetApplicationFirst() { platform::ui::testing::ensureWidgetApplication(); }
};

// The page over the fake model, a user-defaults file in a temporary home, the manual clock, the
// recording sound player and a spy on the page's notifications.
class TappelinSettingsFixture : private TappelinWidgetApplicationFirst {
public:
    // Members are initialised in declaration order, so home_ must stay declared above defaults_,
    // whose file path is taken from it.
    TappelinSettingsFixture() : defaults_(platform::UserDefaults::atFile(home_.path() / "defaults.json")) {}

    FakeTappelinSettingsModel& model() { return model_; }
    platform::UserDefaults& defaults() { return *defaults_; }
    // The page is built once and then reused, so defaults written after the first call do not
    // reach it. A test that needs several starting states has to construct its own pages.
    TappelinSettingsPage& page() {
        if (!page_) page_ = std::make_unique<TappelinSettingsPage>(model_, *defaults_);
        return *page_;
    }
    // Builds the page if none exists, so the result is not null. page_ is left empty, and a later
    // page() call makes a new one over the same model and defaults.
    std::unique_ptr<TappelinSettingsPage> takePage() {
        page();
        return std::move(page_);
    }
    // The stored toggle shortcut's bytes as text; none when the key is absent.
    std::optional<std::string> storedShortcut() const {
        const auto data = mirelunestorage::StorageKeys.tappelinToggleShortcut.read(*defaults_);
        if (!data) return std::nullopt;
        return std::string(data->begin(), data->end());
    }
    static std::string storedForm(const keyvarn::ShortcutKey& shortcut) { return base::writeJson(base::Json(shortcut)); }
    // The clock moves first and the event queue is drained second, so events queued by timers that
    // have just come due are handled before the test looks at the result.
    void settle(double seconds = 0.001) {
        scheduler_.advance(platform::Duration{seconds});
        platform::testing::processEvents();
    }

    static inline const keyvarn::ShortcutKey commandK{40, keyvarn::ModifierFlags::command, keyvarn::SidedModifierFlags::leftCommand};
    static inline const keyvarn::ShortcutKey rightCommandJ{38, keyvarn::ModifierFlags::command, keyvarn::SidedModifierFlags::rightCommand};

protected:
    platform::testing::ScopedHome home_;
    platform::testing::ManualScheduler scheduler_;
    platform::testing::ScopedSharedScheduler sharedScheduler_{scheduler_};
    // Declared above page_, as model_ is, so that the page, which is built over both, is destroyed
    // before them.
    std::unique_ptr<platform::UserDefaults> defaults_;
    FakeTappelinSettingsModel model_;
    platform::ui::testing::RecordingSoundEffectPlayer sounds_;
    platform::testing::NotificationSpy spy_{{tappelin::TappelinNotifications::haloColorChanged, tappelin::TappelinNotifications::themeChanged,
                                             tappelin::TappelinNotifications::glowChanged,
                                             tappelin::TappelinNotifications::siriRemoteKeyboardBurstEffectChanged(),
                                             TappelinSettingsPage::toggleShortcutChangedNotification}};
    std::unique_ptr<TappelinSettingsPage> page_;
};

}  // namespace tappelinsettings::testing
