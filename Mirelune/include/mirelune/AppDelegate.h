#pragma once

#include <mirelune/Updater.h>

#include <keelbase/presentation/SettingsDeepLink.h>
#include <padquill/SettingsWindowHelpers.h>

#include <base/NotificationCenter.h>

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>  // its window pointers are QPointers, whose use needs the class

#include <functional>
#include <memory>
#include <vector>

namespace platform {
class Displays;
class UserDefaults;
class Workspace;
}  // namespace platform

namespace mirelune {

class AnalyticsSdk;
class ShellDashboard;
class ShellViews;
class StatusBarController;
class StatusPopover;

// What the application delegate works with.
struct AppDelegateEnvironment {
    platform::UserDefaults& defaults;
    platform::Workspace& workspace;
    platform::Displays& displays;
    ShellDashboard& dashboard;
    ShellViews& views;
    AnalyticsSdk& analytics;
    std::function<std::unique_ptr<Updater>(UpdaterDelegate&)> makeUpdater;
    std::function<void()> configureDownloadSourceEnvironment;
    std::function<void()> startGlobalShortcutMonitoring;
    std::function<padquill::ApplicationNames()> applicationNames;
    // The tray item over the popover; none: no tray item (tests of the start-up alone).
    std::function<std::unique_ptr<StatusBarController>(StatusPopover&, std::function<void()> onPopoverViewed)> makeStatusBar;
};

// The program's delegate: the launch, the two first-run gates before the runtime services, the
// top-level windows (built on demand, raised instead of doubled), the updater's answers and the
// end of the process. Where no tray shows the program's item, the settings window is the way in:
// it opens by itself past the gates, at every reopen, and offers the status menu in its toolbar
// until a tray comes. Lives as long as the process. Main thread.
class AppDelegate final : public QObject, public UpdaterDelegate {
    Q_OBJECT

public:
    explicit AppDelegate(AppDelegateEnvironment environment);
    ~AppDelegate() override;

    void applicationDidFinishLaunching();
    void applicationWillTerminate();
    static constexpr bool applicationShouldTerminateAfterLastWindowClosed() { return false; }
    bool applicationShouldHandleReopen();

    void presentAnalyticsConsentIfNeeded(std::function<void()> continuation);
    void startRuntimeServicesIfNeeded();

    void showMainWindow(keelbase::SettingsDeepLink deepLink);
    void showOnboarding();
    void showSonatraDebugger();
    void showAIProviderModelDebugger();
    void showAcknowledgements();

    // The window's client size is brought up to 980 x 700 when it is below 900 x 560.
    static void repairMainWindowFrameIfNeeded(QWidget& window);
    void centerWindowOnMainScreen(QWidget& window);

    void configureUpdater();

    // UpdaterDelegate
    void didFindValidUpdate(const UpdateItem& item) override;
    void didNotFindUpdate() override;
    void didNotFindUpdate(const std::string& error) override;
    bool supportsGentleScheduledUpdateReminders() const override { return true; }
    bool shouldHandleShowingScheduledUpdate(const UpdateItem& item, bool immediateFocus) override;
    void didGiveUserAttentionToUpdate(const UpdateItem& item) override;

    StatusPopover* popover() const { return popover_.get(); }
    StatusBarController* statusBarController() const { return statusBarController_.get(); }
    QWidget* mainWindow() const { return mainWindow_; }
    QWidget* onboardingWindow() const { return onboardingWindow_; }
    QWidget* analyticsConsentWindow() const { return analyticsConsentWindow_; }
    QWidget* sonatraDebuggerWindow() const { return sonatraDebuggerWindow_; }
    QWidget* aiProviderModelDebuggerWindow() const { return aiProviderModelDebuggerWindow_; }
    QWidget* acknowledgmentsWindow() const { return acknowledgmentsWindow_; }
    Updater* updater() const { return updaterController_.get(); }
    bool hasStartedRuntimeServices() const { return hasStartedRuntimeServices_; }

    // The system recogniser runs on a fresh machine with no key and no download.
    static constexpr const char* firstRunSpeechModel = "apple-speech";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void storeFirstRunSpeechDefaultIfNeeded();
    // Past the first-run gates: the runtime services, and the settings window without a tray.
    void enterAfterTheGates();
    bool showsTrayItem() const;
    void offerStatusMenuWithoutTray();
    void completeOnboarding(bool isPresented);
    void observe(const char* name, std::function<void(const base::Notification&)> handler);
    void recordScreen(const std::string& name, const std::string& screenClass);
    void applyCollectionSwitches();
    void bringForward(QWidget& window);
    QWidget* adoptWindow(std::unique_ptr<QWidget> content, const QString& title, QSize contentSize, QSize minimumSize,
                         const char* role);
    void showAnalyticsConsentWindow(std::function<void()> continuation);
    void answerConsent(const std::function<void()>& continuation);
    QRect mainScreenVisibleFrame(QRect fallback) const;

    AppDelegateEnvironment environment_;
    std::unique_ptr<StatusPopover> popover_;
    std::unique_ptr<StatusBarController> statusBarController_;
    QPointer<QWidget> mainWindow_;
    QPointer<QWidget> onboardingWindow_;
    QPointer<QWidget> analyticsConsentWindow_;
    QPointer<QWidget> sonatraDebuggerWindow_;
    QPointer<QWidget> aiProviderModelDebuggerWindow_;
    QPointer<QWidget> acknowledgmentsWindow_;
    std::unique_ptr<Updater> updaterController_;
    bool hasStartedRuntimeServices_ = false;
    std::vector<base::ObserverRegistration> observers_;
};

}  // namespace mirelune
