#pragma once

#include <platform/ui/Notifier.h>

#include <base/NotificationCenter.h>

#include <QObject>

#include <string>

namespace platform {
class UserDefaults;
}

namespace prefalda {

class PrefaldaModelProtocol;

// The General page's state and rules, drawn by GeneralSettingsPageWidget: the theme, launch at
// login (platform::LoginItem::mainApp()), the taskbar entry (platform::ui::workspace()),
// push-to-talk, the update check, full privacy mode with its confirmation, the analytics switch
// (which counts as the consent answer), the voice history with its offer to clear, and the three
// links. Stored values are written before the notifications that announce them. While shown the
// page re-reads its keys whenever the program becomes active. changes() fires after every
// change of what it shows, and only then. Main thread.
class GeneralSettingsPage final : public QObject {
    Q_OBJECT

public:
    static constexpr const char* themeChangedNotification = "SiriRemoteAppThemeChanged";

    GeneralSettingsPage(PrefaldaModelProtocol& model, platform::UserDefaults& defaults);
    ~GeneralSettingsPage() override;

    platform::ui::Notifier& changes() { return changes_; }
    PrefaldaModelProtocol& model() const { return model_; }

    bool isLaunchAtLoginEnabled() const { return isLaunchAtLoginEnabled_; }
    bool isHideDockIconEnabled() const { return isHideDockIconEnabled_; }
    bool isPushToTalkEnabled() const { return isPushToTalkEnabled_; }
    const std::string& appThemeMode() const { return appThemeMode_; }
    bool showHistoryClearConfirmation() const { return showHistoryClearConfirmation_; }
    bool showFullPrivacyModeConfirmation() const { return showFullPrivacyModeConfirmation_; }
    bool isFullPrivacyModeEnabled() const { return isFullPrivacyModeEnabled_; }
    bool isAnalyticsEventsEnabled() const { return isAnalyticsEventsEnabled_; }
    bool showsAnalyticsRow() const { return !isFullPrivacyModeEnabled_; }
    bool isHistoryEnabled() const { return isHistoryEnabled_; }

    // The host shows and hides the page; showing refreshes it.
    void appear();
    void disappear();
    void refresh();

    void chooseTheme(const std::string& tag);
    void setLaunchAtLoginEnabled(bool enabled);
    void setHideDockIconEnabled(bool enabled);
    void setPushToTalkEnabled(bool enabled);
    void checkForUpdates();
    // On asks for confirmation first; off applies at once.
    void setFullPrivacyModeEnabled(bool enabled);
    void confirmFullPrivacyMode();
    void cancelFullPrivacyMode();
    void setAnalyticsEventsEnabled(bool enabled);
    void setHistoryEnabled(bool enabled);
    void clearHistory();
    void keepHistory();

    void openPrivacyPolicy() const;
    void openReviewEvents() const;
    void openSupportPage() const;
    // "https://" + the privacy pages' host + "/support".
    static std::string supportPageURL();

private:
    void updateLaunchAtLoginStatus();
    void updateHideDockIconStatus();
    void toggleLaunchAtLogin(bool enabled);
    void toggleHideDockIcon(bool enabled);
    void applyFullPrivacyMode(bool enabled);
    void readTheme();

    PrefaldaModelProtocol& model_;
    platform::UserDefaults& defaults_;
    platform::ui::Notifier changes_;

    bool isLaunchAtLoginEnabled_ = false;
    bool isHideDockIconEnabled_ = false;
    bool isPushToTalkEnabled_ = false;
    std::string appThemeMode_;
    bool showHistoryClearConfirmation_ = false;
    bool showFullPrivacyModeConfirmation_ = false;
    bool isFullPrivacyModeEnabled_ = false;
    bool isAnalyticsEventsEnabled_ = false;
    bool isHistoryEnabled_ = false;

    bool isShown_ = false;
    base::ObserverRegistration themeObserver_;
};

}  // namespace prefalda
