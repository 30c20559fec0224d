#pragma once

#include <mirelune/AlertPresenter.h>
#include <mirelune/AnalyticsSdk.h>
#include <mirelune/AppDelegate.h>
#include <mirelune/ShellViews.h>
#include <mirelune/Updater.h>

#include <QSize>

#include <functional>
#include <string>
#include <vector>

namespace mirelune::testing {

// An analytics service that keeps what it is given.
class RecordingAnalyticsSdk final : public AnalyticsSdk {
public:
    struct Event {
        std::string name;
        AnalyticsParameters parameters;
        friend bool operator==(const Event&, const Event&) = default;
    };
    struct Property {
        std::string name;
        std::optional<std::string> value;
        friend bool operator==(const Property&, const Property&) = default;
    };

    bool hasConfiguration = false;
    int configureCount = 0;
    std::vector<bool> analyticsSwitches;
    std::vector<bool> crashReportSwitches;
    std::vector<Event> events;
    std::vector<Property> properties;

    bool configureFromResource() override;
    void setAnalyticsCollectionEnabled(bool enabled) override { analyticsSwitches.push_back(enabled); }
    void setCrashReportCollectionEnabled(bool enabled) override { crashReportSwitches.push_back(enabled); }
    void logEvent(const std::string& name, const AnalyticsParameters& parameters) override { events.push_back({name, parameters}); }
    void setUserProperty(const std::string& name, const std::optional<std::string>& value) override { properties.push_back({name, value}); }
    std::vector<std::string> screens() const;
};

// An updater whose answers the test gives through the delegate; it counts the requests.
class ScriptedUpdater final : public Updater {
public:
    explicit ScriptedUpdater(UpdaterDelegate& delegate) : delegate(delegate) {}
    UpdaterDelegate& delegate;
    int starts = 0;
    int backgroundChecks = 0;
    int userChecks = 0;
    void start() override { ++starts; }
    void checkForUpdateInformation() override { ++backgroundChecks; }
    void checkForUpdates() override { ++userChecks; }
};

// Alerts answered by a script: each warning takes the next answer (-1 when none is left).
class ScriptedAlertPresenter final : public AlertPresenter {
public:
    struct Shown {
        std::string title;
        std::string message;
        std::vector<std::string> buttons;
    };
    std::vector<int> answers;
    std::vector<Shown> shown;
    int runWarning(const std::string& title, const std::string& message, const std::vector<std::string>& buttons) override;
    void showInformation(const std::string& title, const std::string& message) override;
};

// Plain widgets of a fixed preferred size as the windows' contents; the callbacks each view was
// given are kept, so a test can play the user (finish the assistant, answer the consent).
class FixedShellViews final : public ShellViews {
public:
    QSize consentSize{300, 150};
    std::function<void(bool)> setOnboardingPresented;
    std::function<void(prefalda::OnboardingStep)> onboardingScreenViewed;
    std::function<void()> completeConsent;
    std::function<void(const std::string&)> settingsScreenViewed;
    std::vector<std::string> made;

    std::unique_ptr<QWidget> makeSettingsView(keelbase::SettingsDeepLink deepLink, std::function<void(const std::string&)> onScreenViewed) override;
    std::unique_ptr<QWidget> makeOnboardingView(std::function<void(bool)> setPresented,
                                                std::function<void(prefalda::OnboardingStep)> onScreenViewed) override;
    std::unique_ptr<QWidget> makeAnalyticsConsentView(std::function<void()> onComplete) override;
    std::unique_ptr<QWidget> makeSonatraDebuggerView() override;
    std::unique_ptr<QWidget> makeAIProviderModelDebuggerView() override;
    std::unique_ptr<QWidget> makeAcknowledgmentsView() override;
    std::unique_ptr<QWidget> makeRootView() override;
};

// The delegate's environment for tests of its windows: the updater scripted, no download source,
// no shortcut monitoring and no tray item.
AppDelegateEnvironment windowsEnvironment(platform::UserDefaults& defaults, platform::Workspace& workspace, platform::Displays& displays,
                                          ShellDashboard& dashboard, ShellViews& views, AnalyticsSdk& analytics);

}  // namespace mirelune::testing
