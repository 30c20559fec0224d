#include <mirelune/AppDelegate.h>

#include <mirelune/AnalyticsSdk.h>
#include <mirelune/ProductAnalyticsReporter.h>
#include <mirelune/ShellDashboard.h>
#include <mirelune/ShellViews.h>
#include <mirelune/StatusBarController.h>
#include <mirelune/StatusPopover.h>

#include <keelbase/settings/MireluneUpdateAvailabilityStore.h>
#include <mirelunestorage/AppPrivacySettings.h>
#include <mirelunesettings/SettingsView.h>
#include <mirelunesettings/SettingsViewModel.h>
#include <mirelunestorage/StorageKeys.h>
#include <padquill/WindowRole.h>
#include <sonatrasettings/aiproviders/AIProvidersSettingsPageModel.h>

#include <base/JsonCoding.h>
#include <base/Localizer.h>
#include <base/RawValues.h>
#include <platform/Displays.h>
#include <platform/Scheduler.h>
#include <platform/UserDefaults.h>
#include <platform/Workspace.h>
#include <platform/ui/FormwellStyle.h>
#include <platform/ui/WindowFrame.h>

#include <QCloseEvent>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace mirelune {

namespace {

using mirelunestorage::StorageKeys;

constexpr const char* consentAnsweredProperty = "mireluneConsentAnswered";
using mirelunesettings::SettingsViewModel;
constexpr QSize mainWindowContentSize{int(SettingsViewModel::openingWidth), int(SettingsViewModel::openingHeight)};
constexpr QSize mainWindowMinimumContentSize{int(SettingsViewModel::minimumWidth), int(SettingsViewModel::minimumHeight)};

std::string onboardingScreenName(prefalda::OnboardingStep step) {
    switch (step) {
    case prefalda::OnboardingStep::welcome: return "onboarding_welcome";
    case prefalda::OnboardingStep::pairSiriRemote: return "onboarding_pair_siri_remote";
    case prefalda::OnboardingStep::finished: return "onboarding_finished";
    }
    return "onboarding_welcome";
}

QRect toQRect(const platform::Rect& rect) {
    return QRect(int(rect.minX()), int(rect.minY()), int(rect.size.width), int(rect.size.height));
}

}  // namespace

AppDelegate::AppDelegate(AppDelegateEnvironment environment) : environment_(std::move(environment)) {}

AppDelegate::~AppDelegate() {
    for (QWidget* window : {mainWindow_.data(), onboardingWindow_.data(), analyticsConsentWindow_.data(), sonatraDebuggerWindow_.data(),
                            aiProviderModelDebuggerWindow_.data(), acknowledgmentsWindow_.data()}) {
        delete window;
    }
}

void AppDelegate::applicationDidFinishLaunching() {
    configureUpdater();
    storeFirstRunSpeechDefaultIfNeeded();
    if (environment_.configureDownloadSourceEnvironment) environment_.configureDownloadSourceEnvironment();

    const auto wanted = StorageKeys.hideDockIcon.read(environment_.defaults) ? platform::ActivationPolicy::accessory
                                                                              : platform::ActivationPolicy::regular;
    if (environment_.workspace.activationPolicy() != wanted) environment_.workspace.setActivationPolicy(wanted);

    popover_ = std::make_unique<StatusPopover>(environment_.views.makeRootView());
    if (environment_.makeStatusBar) {
        statusBarController_ = environment_.makeStatusBar(*popover_, [this] { recordScreen("remote_status_popover", "MireluneRootView"); });
        connect(statusBarController_.get(), &StatusBarController::trayChanged, this, &AppDelegate::offerStatusMenuWithoutTray);
    }

    observe(mirelunestorage::mirelunePrivacySettingsChanged, [this](const base::Notification&) {
        applyCollectionSwitches();
        platform::postToMainThread([self = QPointer(this)] {
            if (self) self->environment_.dashboard.applyFullPrivacyModeIfNeeded();
        });
    });

    if (StorageKeys.onboardingCompleted.read(environment_.defaults)) {
        presentAnalyticsConsentIfNeeded([this] { enterAfterTheGates(); });
    } else {
        showOnboarding();
    }

    observe(padquill::mireluneOpenMainWindow, [this](const base::Notification& notification) {
        showMainWindow(padquill::deepLink(notification).value_or(keelbase::SettingsDeepLink::general));
    });
    observe("Mirelune.ShowOnboarding", [this](const base::Notification&) { showOnboarding(); });
    observe(mirelunesettings::SettingsViewModel::showSonatraDebuggerNotification, [this](const base::Notification&) { showSonatraDebugger(); });
    observe(sonatrasettings::AIProvidersSettingsPageModel::showModelDebuggerNotification,
            [this](const base::Notification&) { showAIProviderModelDebugger(); });
    observe("Mirelune.ShowAcknowledgements", [this](const base::Notification&) { showAcknowledgements(); });
}

void AppDelegate::storeFirstRunSpeechDefaultIfNeeded() {
    if (!StorageKeys.transcriptionSelectedModel.isStored(environment_.defaults)) {
        StorageKeys.transcriptionSelectedModel.write(firstRunSpeechModel, environment_.defaults);
    }
}

void AppDelegate::applicationWillTerminate() { environment_.dashboard.flushAnalytics(true); }

bool AppDelegate::applicationShouldHandleReopen() {
    const bool isDockIconVisible = environment_.workspace.activationPolicy() == platform::ActivationPolicy::regular;
    const bool opens = isDockIconVisible || !showsTrayItem();
    if (opens) padquill::SettingsWindowHelpers::openSettingsWindow();
    return opens;
}

bool AppDelegate::showsTrayItem() const { return !statusBarController_ || statusBarController_->showsItem(); }

void AppDelegate::enterAfterTheGates() {
    startRuntimeServicesIfNeeded();
    if (!showsTrayItem()) showMainWindow(keelbase::SettingsDeepLink::general);
}

void AppDelegate::offerStatusMenuWithoutTray() {
    auto* view = qobject_cast<mirelunesettings::SettingsView*>(mainWindow_.data());
    if (!view || !statusBarController_) return;
    const bool offered = view->statusMenuButton()->menu() != nullptr;
    if (offered == showsTrayItem()) view->setStatusMenu(offered ? nullptr : statusBarController_->makeWindowMenu());
}

void AppDelegate::presentAnalyticsConsentIfNeeded(std::function<void()> continuation) {
    if (StorageKeys.analyticsConsentCompleted.read(environment_.defaults)) {
        applyCollectionSwitches();
        continuation();
        return;
    }
    if (analyticsConsentWindow_) {
        bringForward(*analyticsConsentWindow_);
    } else {
        showAnalyticsConsentWindow(std::move(continuation));
    }
}

void AppDelegate::showAnalyticsConsentWindow(std::function<void()> continuation) {
    auto content = environment_.views.makeAnalyticsConsentView([this, continuation] { answerConsent(continuation); });
    QWidget* window = content.release();
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->setWindowTitle(QString::fromStdString(base::Localizer::string("Prefalda", "AnalyticsConsent.Title")));
    window->setProperty(padquill::windowRoleProperty, padquill::WindowRole::analyticsConsent);
    const QSize hint = window->sizeHint();
    const int fittedWidth = std::min(hint.width(), 480);
    const int forWidth = window->hasHeightForWidth() ? window->heightForWidth(480) : -1;
    const int fittedHeight = forWidth >= 0 ? forWidth : hint.height();
    window->setFixedSize(std::max(fittedWidth, 440), std::max(fittedHeight, 200));
    centerWindowOnMainScreen(*window);
    window->installEventFilter(this);
    analyticsConsentWindow_ = window;
    bringForward(*window);
}

void AppDelegate::answerConsent(const std::function<void()>& continuation) {
    applyCollectionSwitches();
    if (QWidget* window = analyticsConsentWindow_) {
        window->setProperty(consentAnsweredProperty, true);
        window->close();
    }
    platform::postToMainThread([self = QPointer(this), continuation] {
        if (!self) return;
        if (self->analyticsConsentWindow_) self->analyticsConsentWindow_->deleteLater();
        self->analyticsConsentWindow_ = nullptr;
        continuation();
    });
}

void AppDelegate::completeOnboarding(bool isPresented) {
    if (isPresented) return;
    if (onboardingWindow_) onboardingWindow_->close();
    if (!StorageKeys.onboardingCompleted.read(environment_.defaults)) return;
    presentAnalyticsConsentIfNeeded([self = QPointer(this)] {
        if (self) self->enterAfterTheGates();
    });
}

void AppDelegate::startRuntimeServicesIfNeeded() {
    if (hasStartedRuntimeServices_) return;
    hasStartedRuntimeServices_ = true;
    if (environment_.startGlobalShortcutMonitoring) environment_.startGlobalShortcutMonitoring();
    applyCollectionSwitches();
    auto& dashboard = environment_.dashboard;
    dashboard.configureAnalytics(std::make_shared<ProductAnalyticsReporter>(environment_.analytics, environment_.defaults));
    dashboard.applyFullPrivacyModeIfNeeded();
    dashboard.useConnectedRemote();
    dashboard.startPacketLoggerCapture();
    dashboard.loadIfNeeded();
}

void AppDelegate::showMainWindow(keelbase::SettingsDeepLink deepLink) {
    if (mainWindow_) {
        base::NotificationCenter::defaultCenter().post(padquill::mireluneOpenSettingsSection,
                                                       base::Json{{keelbase::settingsDeepLinkUserInfoKey, std::string(base::rawValue(deepLink))}});
    } else {
        auto content = environment_.views.makeSettingsView(deepLink, [this](const std::string& screen) { recordScreen(screen, "SettingsView"); });
        const auto title = padquill::applicationDisplayName(environment_.applicationNames ? environment_.applicationNames() : padquill::ApplicationNames{});
        QWidget* window = adoptWindow(std::move(content), QString::fromStdString(title), mainWindowContentSize, mainWindowMinimumContentSize, nullptr);
        platform::ui::FormwellStyle::configureMainWindow(*window);
        mainWindow_ = window;
        offerStatusMenuWithoutTray();
        repairMainWindowFrameIfNeeded(*window);
        centerWindowOnMainScreen(*window);
    }
    repairMainWindowFrameIfNeeded(*mainWindow_);
    if (mainWindow_->isMinimized()) mainWindow_->showNormal();
    bringForward(*mainWindow_);
}

void AppDelegate::showOnboarding() {
    if (onboardingWindow_) {
        bringForward(*onboardingWindow_);
    } else {
        auto content = environment_.views.makeOnboardingView([this](bool isPresented) { completeOnboarding(isPresented); },
                                                             [this](prefalda::OnboardingStep step) {
                                                                 recordScreen(onboardingScreenName(step), "OnboardingView");
                                                             });
        QWidget* window = adoptWindow(std::move(content), "Mirelune Setup Assistant", {900, 820}, {820, 640},
                                      padquill::WindowRole::setupAssistant);
        centerWindowOnMainScreen(*window);
        onboardingWindow_ = window;
        bringForward(*window);
    }
}

void AppDelegate::showSonatraDebugger() {
    if (sonatraDebuggerWindow_) {
        bringForward(*sonatraDebuggerWindow_);
    } else {
        const QRect visible = mainScreenVisibleFrame(QRect(0, 0, 900, 720));
        const int width = std::min(visible.width(), 680);
        QWidget* window = adoptWindow(environment_.views.makeSonatraDebuggerView(), "Speech Recognition Debugger", {680, 680},
                                      {std::min(620, width), std::min(420, visible.height())}, padquill::WindowRole::pipelineDebugger);
        platform::ui::WindowFrame::place(*window, QRect(visible.x() + visible.width() / 2 - width / 2, visible.y(), width, visible.height()));
        sonatraDebuggerWindow_ = window;
        bringForward(*window);
    }
    recordScreen("speech_recognition_debugger", "SonatraDebuggerView");
}

void AppDelegate::showAIProviderModelDebugger() {
    if (aiProviderModelDebuggerWindow_) {
        bringForward(*aiProviderModelDebuggerWindow_);
    } else {
        QWidget* window = adoptWindow(environment_.views.makeAIProviderModelDebuggerView(), "AI Provider Model Debugger", {760, 620},
                                      {620, 420}, padquill::WindowRole::pipelineDebugger);
        centerWindowOnMainScreen(*window);
        aiProviderModelDebuggerWindow_ = window;
        bringForward(*window);
    }
    recordScreen("ai_provider_model_debugger", "AIProviderModelDebuggerView");
}

void AppDelegate::showAcknowledgements() {
    if (acknowledgmentsWindow_) {
        bringForward(*acknowledgmentsWindow_);
    } else {
        QWidget* window = adoptWindow(environment_.views.makeAcknowledgmentsView(), "Acknowledgments", {550, 450}, {500, 400},
                                      padquill::WindowRole::acknowledgements);
        centerWindowOnMainScreen(*window);
        acknowledgmentsWindow_ = window;
        bringForward(*window);
    }
    recordScreen("acknowledgments", "AcknowledgmentsView");
}

QWidget* AppDelegate::adoptWindow(std::unique_ptr<QWidget> content, const QString& title, QSize contentSize, QSize minimumSize,
                                  const char* role) {
    QWidget* window = content.release();
    window->setWindowFlags(Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setWindowTitle(title);
    if (role) window->setProperty(padquill::windowRoleProperty, role);
    window->resize(contentSize);
    window->setMinimumSize(minimumSize);
    window->installEventFilter(this);
    return window;
}

void AppDelegate::repairMainWindowFrameIfNeeded(QWidget& window) {
    const QSize size = window.size();
    if (size.width() < mainWindowMinimumContentSize.width() || size.height() < mainWindowMinimumContentSize.height()) {
        window.resize(mainWindowContentSize);
    }
}

void AppDelegate::centerWindowOnMainScreen(QWidget& window) {
    platform::ui::WindowFrame::centre(window, mainScreenVisibleFrame(QRect(0, 0, 1280, 800)));
}

QRect AppDelegate::mainScreenVisibleFrame(QRect fallback) const {
    const auto frames = environment_.displays.visibleFrames();
    return frames.empty() ? fallback : toQRect(frames.front());
}

// The program comes forward first: that raises the window active until now, which the window
// asked for must then cover.
void AppDelegate::bringForward(QWidget& window) {
    environment_.workspace.activateIgnoringOtherApps();
    window.show();
    window.raise();
    window.activateWindow();
}

bool AppDelegate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Close) return QObject::eventFilter(watched, event);
    auto* window = qobject_cast<QWidget*>(watched);
    if (window && window == mainWindow_) {
        event->ignore();
        window->hide();
        return true;
    }
    if (window && window == analyticsConsentWindow_) {
        if (window->property(consentAnsweredProperty).toBool()) return false;
        event->ignore();
        return true;
    }
    for (QPointer<QWidget>* field : {&onboardingWindow_, &sonatraDebuggerWindow_, &aiProviderModelDebuggerWindow_, &acknowledgmentsWindow_}) {
        if (window && *field == window) {
            platform::postToMainThread([self = QPointer(this), field, closed = QPointer(window)] {
                if (!self || !closed || *field != closed) return;
                *field = nullptr;
                closed->deleteLater();
            });
            break;
        }
    }
    return false;
}

void AppDelegate::configureUpdater() {
    updaterController_ = environment_.makeUpdater ? environment_.makeUpdater(*this) : makeSystemUpdater(*this);
    updaterController_->start();
    const auto userCheck = [this](const base::Notification&) {
        if (updaterController_) updaterController_->checkForUpdates();
    };
    observe(keelbase::UpdateNotificationName::mireluneCheckForUpdates, userCheck);
    observe(keelbase::UpdateNotificationName::mireluneInstallAvailableUpdate, userCheck);
    platform::postToMainThread([self = QPointer(this)] {
        if (self && self->updaterController_) self->updaterController_->checkForUpdateInformation();
    });
}

void AppDelegate::didFindValidUpdate(const UpdateItem& item) {
    keelbase::MireluneUpdateAvailabilityStore::setAvailableVersion(item.displayVersion, environment_.defaults);
}

void AppDelegate::didNotFindUpdate() { keelbase::MireluneUpdateAvailabilityStore::setAvailableVersion(std::nullopt, environment_.defaults); }

void AppDelegate::didNotFindUpdate(const std::string&) { didNotFindUpdate(); }

bool AppDelegate::shouldHandleShowingScheduledUpdate(const UpdateItem& item, bool) {
    keelbase::MireluneUpdateAvailabilityStore::setAvailableVersion(item.displayVersion, environment_.defaults);
    return false;
}

void AppDelegate::didGiveUserAttentionToUpdate(const UpdateItem&) { didNotFindUpdate(); }

void AppDelegate::observe(const char* name, std::function<void(const base::Notification&)> handler) {
    auto& center = base::NotificationCenter::defaultCenter();
    observers_.emplace_back(center, center.addObserver(name, std::move(handler)));
}

void AppDelegate::recordScreen(const std::string& name, const std::string& screenClass) {
    AnalyticsScreenReporter::recordScreen(name, screenClass, environment_.analytics, environment_.defaults);
}

void AppDelegate::applyCollectionSwitches() { applyAnalyticsCollectionSwitches(environment_.analytics, environment_.defaults); }

}  // namespace mirelune
