#pragma once

#include <mirelunesettings/SettingsSection.h>

#include <keelbase/presentation/SettingsDeepLink.h>

#include <platform/Scheduler.h>
#include <platform/ui/Appearance.h>
#include <platform/ui/Notifier.h>

#include <base/NotificationCenter.h>

#include <QMetaObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class UserDefaults;
}
namespace prefalda {
class PrefaldaModelProtocol;
}

namespace mirelunesettings {

// The settings window's state and rules, drawn by SettingsView: the selected section, the
// application's theme choice against the system appearance, the delayed toolbar, the screen
// reports, deep links and the history switch. While it is on screen (between appear() and
// disappear()) it follows "SiriRemoteAppThemeChanged", "Mirelune.OpenSettingsSection" and the
// system colour scheme. changes() fires after every change of its state. Main thread; the delay
// goes through platform::Scheduler::shared().
class SettingsViewModel {
public:
    using ScreenReport = std::function<void(const std::string& screenName)>;

    // The size the window opens at, and the smallest it can be made.
    static constexpr double openingWidth = 980;
    static constexpr double openingHeight = 700;
    static constexpr double minimumWidth = 900;
    static constexpr double minimumHeight = 560;
    static constexpr double sidebarMinimumWidth = 210;
    static constexpr double sidebarIdealWidth = 210;
    static constexpr double sidebarMaximumWidth = 260;
    static constexpr platform::Duration appearanceDelay{0.05};
    static constexpr const char* showSonatraDebuggerNotification = "Mirelune.ShowSonatraDebugger";
    static constexpr const char* appThemeChangedNotification = "SiriRemoteAppThemeChanged";
    static constexpr const char* productNameKey = "Mirelune";

    SettingsViewModel(prefalda::PrefaldaModelProtocol& model, std::optional<keelbase::SettingsDeepLink> deepLink, ScreenReport onScreenViewed,
                      platform::UserDefaults& defaults);
    ~SettingsViewModel();
    SettingsViewModel(const SettingsViewModel&) = delete;
    SettingsViewModel& operator=(const SettingsViewModel&) = delete;

    platform::ui::Notifier& changes() { return changes_; }

    SettingsSection selectedSection() const { return selectedSection_; }
    // A different section is selected and reported; the selected one does nothing.
    void select(SettingsSection section);
    std::vector<SettingsSectionGroup> sidebarGroups() const;

    const std::string& appThemeMode() const { return appThemeMode_; }
    bool isSystemDark() const { return isSystemDark_; }
    bool isAppeared() const { return isAppeared_; }
    // "light" and "dark" fix the scheme; anything else follows the system.
    static platform::ui::ColorScheme resolvedColorScheme(const std::string& appThemeMode, bool isSystemDark);
    platform::ui::ColorScheme resolvedColorScheme() const { return resolvedColorScheme(appThemeMode_, isSystemDark_); }

    // The view came on screen: the system appearance is read, the section reported, and the
    // toolbar's buttons follow 0.05 s later. disappear() stops following the notifications.
    void appear();
    void disappear();

    // The toolbar: the setup buttons from the delay on, on general only; the debugger button
    // on the four speech sections, its menu offering the AI provider model debugger too.
    bool showsSetupButtons() const { return isAppeared_ && selectedSection_ == SettingsSection::general; }
    bool showsDebuggerButton() const;
    void showDebugger();
    void showModelDebugger();
    // The product name in the toolbar.
    static std::string productName();
    // The detail column's title: the section's, none for recognitionModels.
    std::optional<std::string> navigationTitle() const;

    // Handles one "Mirelune.OpenSettingsSection": a string raw value of a deep link under
    // "SettingsDeepLink", else nothing.
    void openSection(const base::Notification& notification);

private:
    void report(SettingsSection section) const;
    void historyChanged();
    void readSystemAppearance();
    void changed() { changes_.notify(); }

    prefalda::PrefaldaModelProtocol& model_;
    platform::UserDefaults& defaults_;
    ScreenReport onScreenViewed_;
    SettingsSection selectedSection_;
    std::string appThemeMode_;
    bool isSystemDark_ = false;
    bool isAppeared_ = false;
    bool historyEnabled_;
    std::vector<base::ObserverRegistration> observers_;
    QMetaObject::Connection systemAppearance_;
    QMetaObject::Connection history_;
    std::optional<platform::TimerHandle> appearance_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    platform::ui::Notifier changes_;
};

}  // namespace mirelunesettings
