#include <prefalda/MirelunePermissionGuidance.h>

#include <prefalda/PermissionServices.h>

#include <platform/MicrophoneSource.h>
#include <platform/SyntheticInput.h>
#include <platform/ui/QtWorkspace.h>

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace prefalda {

namespace {

constexpr double anchorSide = 32;

void guide(PrivacyPane pane, std::optional<QRectF> anchor) {
    PermissionServices::current().presenter->guide(pane, MirelunePermissionGuidance::suggestedApplications(),
                                                   anchor.value_or(MirelunePermissionGuidance::defaultAnchor()));
}

}  // namespace

namespace MirelunePermissionGuidance {

std::vector<std::string> suggestedApplications() { return {QCoreApplication::applicationFilePath().toStdString()}; }

QRectF defaultAnchor() {
    const auto pointer = PermissionServices::current().pointer->pointerLocation().value_or(platform::Point{});
    return {pointer.x - anchorSide / 2, pointer.y - anchorSide / 2, anchorSide, anchorSide};
}

void requestAccessibility(std::optional<QRectF> sourceFrameInScreen) { guide(PrivacyPane::accessibility, sourceFrameInScreen); }

PermissionStatus microphoneStatus() { return permissionStatus(PermissionServices::current().microphone->authorizationStatus()); }

QCoro::Task<PermissionStatus> requestMicrophone() {
    auto microphone = PermissionServices::current().microphone;
    const auto authorization = microphone->authorizationStatus();
    PermissionStatus status = permissionStatus(authorization);
    if (authorization == platform::MicrophoneAuthorization::notDetermined) {
        // The system's question blocks until the user answers, so it is asked off the main thread.
        QFuture<bool> asking = QtConcurrent::run([source = microphone.get()] { return source->requestAccess(); });
        const bool allowed = co_await asking;
        status = allowed ? PermissionStatus::granted : PermissionStatus::denied;
    }
    if (status != PermissionStatus::granted) guide(PrivacyPane::microphone, std::nullopt);
    co_return status;
}

void openPrivacyPane(PermissionKind kind, std::optional<QRectF> sourceFrameInScreen) {
    switch (kind) {
    case PermissionKind::accessibility: guide(PrivacyPane::accessibility, sourceFrameInScreen); return;
    case PermissionKind::microphone: guide(PrivacyPane::microphone, sourceFrameInScreen); return;
    case PermissionKind::speechRecognition: platform::ui::workspace().open(speechRecognitionSettingsURL); return;
    }
}

void openPrivacyPane(PrivacyPane pane, std::optional<QRectF> sourceFrameInScreen) { guide(pane, sourceFrameInScreen); }

}  // namespace MirelunePermissionGuidance

}  // namespace prefalda
