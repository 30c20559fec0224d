#pragma once

#include <prefalda/OnboardingStep.h>
#include <prefalda/PermissionKind.h>
#include <prefalda/PermissionRowState.h>
#include <prefalda/PermissionStatus.h>

#include <platform/Scheduler.h>
#include <platform/SystemSpeechRecognizer.h>
#include <platform/ui/Appearance.h>
#include <platform/ui/Binding.h>
#include <platform/ui/Notifier.h>

#include <base/NotificationCenter.h>

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class UserDefaults;
}

namespace prefalda {

class PrefaldaModelProtocol;

// The setup assistant's state and rules, drawn by OnboardingWidget: the step, the cached
// permission and install facts (read at appearance and on a 1 s poll through
// platform::Scheduler::shared(), each written only when it changed), the Continue gate, Back,
// Continue and Finish, the theme, and the three permission requests. changes() fires after
// every change. The system's answers are handled on the main thread; one that arrives after the
// assistant is gone is dropped. Main thread.
class OnboardingView final : public QObject {
    Q_OBJECT

public:
    static constexpr platform::Duration pollInterval{1.0};
    static constexpr const char* themeChangedNotification = "SiriRemoteAppThemeChanged";

    OnboardingView(PrefaldaModelProtocol& model, platform::ui::Binding<bool> isPresented,
                   std::function<void(OnboardingStep)> onScreenViewed, platform::UserDefaults& defaults);
    ~OnboardingView() override;

    PrefaldaModelProtocol& model() const { return model_; }
    platform::ui::Notifier& changes() { return changes_; }

    OnboardingStep currentStep() const { return currentStep_; }
    bool isAccessibilityGranted() const { return isAccessibilityGranted_; }
    platform::SpeechRecognizerAuthorizationStatus speechAuthorizationStatus() const { return speechAuthorizationStatus_; }
    PermissionStatus microphoneStatus() const { return microphoneStatus_; }
    bool isBluetoothProfileInstalled() const { return isBluetoothProfileInstalled_; }
    bool isHelperInstalled() const { return isHelperInstalled_; }
    bool isAudioDriverInstalled() const { return isAudioDriverInstalled_; }
    const std::string& appThemeMode() const { return appThemeMode_; }
    bool isRequestingMicrophone() const { return isRequestingMicrophone_; }
    bool isRequestingSpeech() const { return isRequestingSpeech_; }
    const std::optional<std::string>& errorMessage() const { return errorMessage_; }
    bool isInstallingProfile() const { return isInstallingProfile_; }
    bool isInstallingHelper() const { return isInstallingHelper_; }
    bool isInstallingDriver() const { return isInstallingDriver_; }

    // The connected remote, worked out from the model at every call.
    bool isSiriRemotePaired() const;
    std::string connectedSiriRemoteName() const;
    std::string connectedSiriRemoteAddressText() const;
    std::string connectedSiriRemoteStatusText() const;

    // The finished step's four lines: the three permissions, then the remote.
    struct SummaryLine {
        std::string label;
        bool isOK = false;
        friend bool operator==(const SummaryLine&, const SummaryLine&) = default;
    };
    std::vector<SummaryLine> finishedSummary() const;

    bool isContinueDisabled() const;
    bool showsBackButton() const { return currentStep_ != OnboardingStep::welcome; }
    bool showsFinishButton() const { return currentStep_ == OnboardingStep::finished; }
    // How many progress segments are green: the step's raw value + 1.
    int filledProgressSegments() const { return int(currentStep_) + 1; }
    // "system" follows the desktop, "light" is light, anything else dark.
    std::optional<platform::ui::ColorScheme> preferredColorScheme() const;
    PermissionStatus speechPermissionStatusValue() const { return permissionStatus(speechAuthorizationStatus_); }
    std::vector<PermissionRowState> permissionRowStates() const;

    // The host shows and hides the assistant.
    void appear();
    void disappear();
    void back();
    void continueToNextStep();
    void finish();
    void refreshStatuses();

    void handlePermissionAction(PermissionKind kind, bool secondary);
    void requestAccessibilityAction();
    void requestMicrophoneAction();
    void requestSpeechRecognitionAction();

    // Each starts its component's install unless one is running; a success of the helper or the
    // audio plug-in marks it installed at once, a failure's text goes to errorMessage.
    void installBluetoothProfileAction();
    void installHelperAction();
    void installDriverAction();

private:
    template <class T>
    bool assign(T& field, const T& value);
    void moveTo(OnboardingStep step);
    void stepChanged(OnboardingStep from, OnboardingStep to);
    void recordCurrentStepScreen();
    void schedulePoll();
    void readTheme();
    void microphoneAnswered(PermissionStatus status);
    void speechAnswered(platform::SpeechRecognizerAuthorizationStatus status);
    using Install = QCoro::Task<void> (PrefaldaModelProtocol::*)();
    void runInstall(bool OnboardingView::*isInstalling, Install install, bool OnboardingView::*installedOnSuccess);

    PrefaldaModelProtocol& model_;
    platform::ui::Binding<bool> isPresented_;
    std::function<void(OnboardingStep)> onScreenViewed_;
    platform::UserDefaults& defaults_;
    platform::ui::Notifier changes_;

    OnboardingStep currentStep_ = OnboardingStep::welcome;
    bool isAccessibilityGranted_ = false;
    platform::SpeechRecognizerAuthorizationStatus speechAuthorizationStatus_ = platform::SpeechRecognizerAuthorizationStatus::notDetermined;
    PermissionStatus microphoneStatus_ = PermissionStatus::notDetermined;
    bool isBluetoothProfileInstalled_ = false;
    bool isHelperInstalled_ = false;
    bool isAudioDriverInstalled_ = false;
    std::string appThemeMode_;
    bool isRequestingMicrophone_ = false;
    bool isRequestingSpeech_ = false;
    std::optional<std::string> errorMessage_;
    bool isInstallingProfile_ = false;
    bool isInstallingHelper_ = false;
    bool isInstallingDriver_ = false;

    std::optional<platform::TimerHandle> checkTimer_;
    base::ObserverRegistration themeObserver_;
};

}  // namespace prefalda
