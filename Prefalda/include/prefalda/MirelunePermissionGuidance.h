#pragma once

#include <prefalda/PermissionGuidancePresenter.h>
#include <prefalda/PermissionKind.h>
#include <prefalda/PermissionStatus.h>

#include <QCoro/QCoroTask>
#include <QRectF>

#include <optional>

namespace prefalda {

// The microphone request and the ways to the privacy settings, over PermissionServices. Without
// an anchor the guidance stands beside a 32-point square centred on the pointer. Main thread.
namespace MirelunePermissionGuidance {

inline constexpr const char* speechRecognitionSettingsURL =
    "x-apple.systempreferences:com.apple.preference.security?Privacy_SpeechRecognition";

void requestAccessibility(std::optional<QRectF> sourceFrameInScreen);
// Asks when not yet decided; shows the microphone guidance unless the result is granted.
QCoro::Task<PermissionStatus> requestMicrophone();
// Speech recognition opens its settings address; the other two show their guidance.
void openPrivacyPane(PermissionKind kind, std::optional<QRectF> sourceFrameInScreen);
void openPrivacyPane(PrivacyPane pane, std::optional<QRectF> sourceFrameInScreen);
PermissionStatus microphoneStatus();
QRectF defaultAnchor();
// The one suggested application: the running program.
std::vector<std::string> suggestedApplications();

}  // namespace MirelunePermissionGuidance

}  // namespace prefalda
