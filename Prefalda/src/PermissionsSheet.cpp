/*
 * Keeps the microphone and speech recognition permissions current while the sheet is shown and
 * carries out the rows' buttons. The statuses are read again on appearing, when the application
 * becomes active and on a repeating timer, since the user may change them elsewhere. Listeners are
 * told through changes_ and then read rowStates().
 */
#include <prefalda/PermissionsSheet.h>

#include <prefalda/MirelunePermissionGuidance.h>

#include "ApplicationActivation.h"
#include "PrefaldaStrings.h"

#include <QPointer>

namespace prefalda {

namespace {

using platform::SpeechRecognizerAuthorizationStatus;

bool isRefusedStatus(PermissionStatus status) { return status == PermissionStatus::denied || status == PermissionStatus::restricted; }

const char* microphoneBodyKey(PermissionStatus status) {
    if (isRefusedStatus(status)) return "Onboarding.PermissionsMicrophoneDeniedBody";
    return status == PermissionStatus::granted ? "Onboarding.PermissionsMicrophoneGrantedBody" : "Onboarding.PermissionsMicrophoneRequiredBody";
}

const char* speechBodyKey(PermissionStatus status) {
    if (isRefusedStatus(status)) return "Onboarding.PermissionsSpeechRecognitionDeniedBody";
    return status == PermissionStatus::granted ? "Onboarding.PermissionsSpeechRecognitionGrantedBody"
                                               : "Onboarding.PermissionsSpeechRecognitionRequiredBody";
}

// The two actions decide what the row displays. Not determined gives request and none, hence the
// grant button; denied or restricted gives request and openSettings, hence the settings button;
// granted gives none twice, hence the badge.
PermissionRowState sheetRow(PermissionKind kind, const char* icon, const char* title, const char* body, PermissionStatus status,
                            const char* primaryLabel, bool isRequesting) {
    return {kind,
            icon,
            localized(title),
            localized(body),
            status,
            localized(primaryLabel),
            status == PermissionStatus::granted ? PermissionAction::none : PermissionAction::request,
            localized("Onboarding.PermissionsOpenSettingsButton"),
            isRefusedStatus(status) ? PermissionAction::openSettings : PermissionAction::none,
            isRequesting};
}

}  // namespace

PermissionsSheet::PermissionsSheet() : speechStatus_(platform::SystemSpeechRecognizer::authorizationStatus()) {
    onApplicationActivation(this, [this] {
        if (isShown_) refresh();
    });
}

PermissionsSheet::~PermissionsSheet() {
    // The timer's callback uses this object directly, so it must not fire after destruction.
    if (refreshTimer_) refreshTimer_->cancel();
}

std::vector<PermissionRowState> PermissionsSheet::rowStates() const {
    // The speech status is stored in the platform's type and converted here, while the
    // microphone's is already converted.
    const PermissionStatus speech = permissionStatus(speechStatus_);
    return {
        sheetRow(PermissionKind::microphone, "mic.fill", "Onboarding.PermissionsMicrophoneTitle", microphoneBodyKey(microphoneStatus_),
                 microphoneStatus_, "Onboarding.PermissionsRequestMicrophoneButton", isRequestingMicrophone_),
        sheetRow(PermissionKind::speechRecognition, "waveform.badge.magnifyingglass", "Onboarding.PermissionsSpeechRecognitionTitle",
                 speechBodyKey(speech), speech, "Onboarding.PermissionsRequestSpeechRecognitionButton", isRequestingSpeech_),
    };
}

void PermissionsSheet::appear() {
    isShown_ = true;
    refresh();
    // A second appear() without disappear() refreshes but does not start a second timer.
    if (!refreshTimer_) scheduleRefresh();
}

void PermissionsSheet::disappear() {
    isShown_ = false;
    if (refreshTimer_) refreshTimer_->cancel();
    refreshTimer_.reset();
}

// Each timer fires once, so the callback arms the next one. disappear() ends the chain by
// cancelling the pending timer.
void PermissionsSheet::scheduleRefresh() {
    refreshTimer_ = platform::Scheduler::shared().after(refreshInterval, [this] {
        refresh();
        scheduleRefresh();
    });
}

void PermissionsSheet::refresh() {
    microphoneStatus_ = MirelunePermissionGuidance::microphoneStatus();
    speechStatus_ = platform::SystemSpeechRecognizer::authorizationStatus();
    // Sent on every refresh, even when neither status changed.
    changes_.notify();
}

void PermissionsSheet::handleAction(PermissionKind kind, bool secondary) {
    // This sheet has no accessibility row. Without this line the kind would fall through to the
    // speech request below.
    if (kind == PermissionKind::accessibility) return;
    if (secondary) {
        MirelunePermissionGuidance::openPrivacyPane(kind, std::nullopt);
        return;
    }
    if (kind == PermissionKind::microphone) {
        // Ignores further clicks while a request is pending.
        if (isRequestingMicrophone_) return;
        isRequestingMicrophone_ = true;
        // Lets the row show its requesting label before the answer arrives.
        changes_.notify();
        // The pointer is a parameter and not a capture: parameters are copied into the coroutine's
        // frame, while captures would vanish with this temporary lambda at the first suspension.
        [](QPointer<PermissionsSheet> self) -> QCoro::Task<void> {
            const PermissionStatus status = co_await MirelunePermissionGuidance::requestMicrophone();
            // The sheet may have been destroyed while the request was waiting; QPointer is null
            // then.
            if (!self) co_return;
            self->microphoneStatus_ = status;
            self->isRequestingMicrophone_ = false;
            self->refresh();
        }(QPointer<PermissionsSheet>(this));
        return;
    }
    if (isRequestingSpeech_) return;
    isRequestingSpeech_ = true;
    changes_.notify();
    platform::SystemSpeechRecognizer::requestAuthorization([self = QPointer<PermissionsSheet>(this)](SpeechRecognizerAuthorizationStatus status) {
        // The pointer is checked and the members are changed on the main thread, whichever thread
        // delivers the answer.
        platform::postToMainThread([self, status] {
            if (!self) return;
            self->speechStatus_ = status;
            self->isRequestingSpeech_ = false;
            self->changes_.notify();
        });
    });
}

}  // namespace prefalda
