#pragma once

#include <platform/MicrophoneSource.h>
#include <platform/SystemSpeechRecognizer.h>

namespace prefalda {

// Where a permission stands; restricted is shown as denied everywhere.
enum class PermissionStatus { notDetermined, granted, denied, restricted };

// The system's answers by meaning (the two put denied and restricted in opposite orders); a
// value neither knows is notDetermined.
PermissionStatus permissionStatus(platform::MicrophoneAuthorization authorization);
PermissionStatus permissionStatus(platform::SpeechRecognizerAuthorizationStatus authorization);

}  // namespace prefalda
