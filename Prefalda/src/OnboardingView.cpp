#include <prefalda/OnboardingView.h>

#include <prefalda/MirelunePermissionGuidance.h>
#include <prefalda/PermissionServices.h>
#include <prefalda/PrefaldaModelProtocol.h>

#include "PrefaldaStrings.h"

#include <mirelunestorage/StorageKeys.h>

#include <platform/Accessibility.h>
#include <platform/SyntheticInput.h>

#include <QPointer>

namespace prefalda {

namespace {

using mirelunestorage::StorageKeys;
using platform::SpeechRecognizerAuthorizationStatus;

bool isTrusted() { return PermissionServices::current().accessibility->isProcessTrusted(); }

bool isRefused(PermissionStatus status) { return status == PermissionStatus::denied || status == PermissionStatus::restricted; }

PermissionAction requestUnlessGranted(PermissionStatus status) {
    return status == PermissionStatus::granted ? PermissionAction::none : PermissionAction::request;
}

PermissionAction settingsWhenRefused(PermissionStatus status) {
    return isRefused(status) ? PermissionAction::openSettings : PermissionAction::none;
}

}  // namespace

OnboardingView::OnboardingView(PrefaldaModelProtocol& model, platform::ui::Binding<bool> isPresented,
                               std::function<void(OnboardingStep)> onScreenViewed, platform::UserDefaults& defaults)
    : model_(model),
      isPresented_(std::move(isPresented)),
      onScreenViewed_(std::move(onScreenViewed)),
      defaults_(defaults),
      isAccessibilityGranted_(isTrusted()),
      speechAuthorizationStatus_(platform::SystemSpeechRecognizer::authorizationStatus()),
      appThemeMode_(StorageKeys.appTheme.read(defaults)) {
    auto& center = base::NotificationCenter::defaultCenter();
    themeObserver_ = base::ObserverRegistration(center, center.addObserver(themeChangedNotification, [this](const base::Notification&) {
        readTheme();
    }));
}

OnboardingView::~OnboardingView() {
    if (checkTimer_) checkTimer_->cancel();
}

template <class T>
bool OnboardingView::assign(T& field, const T& value) {
    if (field == value) return false;
    field = value;
    changes_.notify();
    return true;
}

bool OnboardingView::isContinueDisabled() const {
    if (currentStep_ != OnboardingStep::welcome) return false;
    return !(isAccessibilityGranted_ && microphoneStatus_ == PermissionStatus::granted &&
             speechAuthorizationStatus_ == SpeechRecognizerAuthorizationStatus::authorized);
}

std::optional<platform::ui::ColorScheme> OnboardingView::preferredColorScheme() const {
    if (appThemeMode_ == "system") return std::nullopt;
    return appThemeMode_ == "light" ? platform::ui::ColorScheme::light : platform::ui::ColorScheme::dark;
}

std::vector<PermissionRowState> OnboardingView::permissionRowStates() const {
    const std::string settings = localized("Onboarding.PermissionsOpenSettingsButton");
    const PermissionStatus accessibility = isAccessibilityGranted_ ? PermissionStatus::granted : PermissionStatus::notDetermined;
    const PermissionStatus speech = speechPermissionStatusValue();
    return {
        {PermissionKind::accessibility, "hand.raised.fill", localized("Onboarding.PermissionsAccessibilityTitle"),
         localized(platform::isWaylandSession() ? "Onboarding.PermissionsAccessibilityWaylandBody" : "Onboarding.PermissionsAccessibilityBody"),
         accessibility, localized("Onboarding.PermissionsRequestAccessibilityButton"),
         requestUnlessGranted(accessibility), settings, PermissionAction::none, false},
        {PermissionKind::microphone, "mic.fill", localized("Onboarding.PermissionsMicrophoneTitle"),
         localized("Onboarding.PermissionsMicrophoneBody"), microphoneStatus_, localized("Onboarding.PermissionsRequestMicrophoneButton"),
         requestUnlessGranted(microphoneStatus_), settings, settingsWhenRefused(microphoneStatus_), isRequestingMicrophone_},
        {PermissionKind::speechRecognition, "waveform.badge.magnifyingglass", localized("Onboarding.PermissionsSpeechRecognitionTitle"),
         localized("Onboarding.PermissionsSpeechRecognitionBody"), speech,
         localized("Onboarding.PermissionsRequestSpeechRecognitionButton"), requestUnlessGranted(speech), settings,
         settingsWhenRefused(speech), isRequestingSpeech_},
    };
}

void OnboardingView::appear() {
    recordCurrentStepScreen();
    refreshStatuses();
    if (currentStep_ == OnboardingStep::pairSiriRemote) {
        model_.startBluetoothScan();
        model_.startPacketLoggerCapture();
    }
    if (!checkTimer_) schedulePoll();
}

void OnboardingView::disappear() {
    if (checkTimer_) checkTimer_->cancel();
    checkTimer_.reset();
    model_.stopBluetoothScan();
}

void OnboardingView::schedulePoll() {
    checkTimer_ = platform::Scheduler::shared().after(pollInterval, [this] {
        refreshStatuses();
        schedulePoll();
    });
}

void OnboardingView::refreshStatuses() {
    assign(isAccessibilityGranted_, isTrusted());
    assign(speechAuthorizationStatus_, platform::SystemSpeechRecognizer::authorizationStatus());
    assign(microphoneStatus_, model_.microphonePermissionStatus());
    assign(isBluetoothProfileInstalled_, model_.isBluetoothProfileInstalled());
    assign(isHelperInstalled_, model_.isPacketLoggerHelperInstalled());
    assign(isAudioDriverInstalled_, model_.isAudioDriverInstalled());
}

void OnboardingView::back() {
    if (currentStep_ == OnboardingStep::welcome) return;
    moveTo(OnboardingStep(int(currentStep_) - 1));
}

void OnboardingView::continueToNextStep() {
    if (currentStep_ == OnboardingStep::finished) return;
    moveTo(OnboardingStep(int(currentStep_) + 1));
}

void OnboardingView::moveTo(OnboardingStep step) {
    const OnboardingStep from = currentStep_;
    currentStep_ = step;
    errorMessage_.reset();
    changes_.notify();
    stepChanged(from, step);
}

void OnboardingView::stepChanged(OnboardingStep from, OnboardingStep to) {
    recordCurrentStepScreen();
    if (to == OnboardingStep::pairSiriRemote) {
        model_.startBluetoothScan();
        model_.startPacketLoggerCapture();
    } else if (from == OnboardingStep::pairSiriRemote) {
        model_.stopBluetoothScan();
    }
}

void OnboardingView::finish() {
    StorageKeys.onboardingCompleted.write(true, defaults_);
    isPresented_.set(false);
}

void OnboardingView::recordCurrentStepScreen() {
    if (onScreenViewed_) onScreenViewed_(currentStep_);
}

void OnboardingView::readTheme() { assign(appThemeMode_, StorageKeys.appTheme.read(defaults_)); }

void OnboardingView::handlePermissionAction(PermissionKind kind, bool secondary) {
    if (secondary) {
        MirelunePermissionGuidance::openPrivacyPane(kind, std::nullopt);
        return;
    }
    switch (kind) {
    case PermissionKind::accessibility: requestAccessibilityAction(); return;
    case PermissionKind::microphone: requestMicrophoneAction(); return;
    case PermissionKind::speechRecognition: requestSpeechRecognitionAction(); return;
    }
}

void OnboardingView::requestAccessibilityAction() {
    MirelunePermissionGuidance::requestAccessibility(std::nullopt);
    assign(isAccessibilityGranted_, isTrusted());
}

void OnboardingView::requestMicrophoneAction() {
    if (isRequestingMicrophone_) return;
    isRequestingMicrophone_ = true;
    errorMessage_.reset();
    changes_.notify();
    [](QPointer<OnboardingView> self) -> QCoro::Task<void> {
        const PermissionStatus status = co_await MirelunePermissionGuidance::requestMicrophone();
        if (self) self->microphoneAnswered(status);
    }(QPointer<OnboardingView>(this));
}

void OnboardingView::microphoneAnswered(PermissionStatus status) {
    microphoneStatus_ = status;
    isRequestingMicrophone_ = false;
    changes_.notify();
    refreshStatuses();
    if (isRefused(microphoneStatus_)) assign(errorMessage_, std::optional(localized("Onboarding.PermissionsMicrophoneDeniedError")));
}

void OnboardingView::requestSpeechRecognitionAction() {
    if (isRequestingSpeech_) return;
    isRequestingSpeech_ = true;
    errorMessage_.reset();
    changes_.notify();
    platform::SystemSpeechRecognizer::requestAuthorization([self = QPointer<OnboardingView>(this)](SpeechRecognizerAuthorizationStatus status) {
        platform::postToMainThread([self, status] {
            if (self) self->speechAnswered(status);
        });
    });
}

void OnboardingView::speechAnswered(SpeechRecognizerAuthorizationStatus status) {
    speechAuthorizationStatus_ = status;
    isRequestingSpeech_ = false;
    changes_.notify();
    if (isRefused(permissionStatus(status))) assign(errorMessage_, std::optional(localized("Onboarding.SpeechRecognitionDeniedError")));
}

}  // namespace prefalda
