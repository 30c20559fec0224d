/*
 * Translates the platform's microphone and speech recognition authorizations into the one status
 * type that the permission rows use, so that both kinds are handled alike from there on.
 */
#include <prefalda/PermissionStatus.h>

namespace prefalda {

PermissionStatus permissionStatus(platform::MicrophoneAuthorization authorization) {
    using enum platform::MicrophoneAuthorization;
    // Having no default case lets the compiler warn when the platform enum gains a value.
    switch (authorization) {
    case notDetermined: return PermissionStatus::notDetermined;
    case restricted: return PermissionStatus::restricted;
    case denied: return PermissionStatus::denied;
    case authorized: return PermissionStatus::granted;
    }
    // An unlisted value counts as not yet asked, never as granted.
    return PermissionStatus::notDetermined;
}

PermissionStatus permissionStatus(platform::SpeechRecognizerAuthorizationStatus authorization) {
    using enum platform::SpeechRecognizerAuthorizationStatus;
    switch (authorization) {
    case notDetermined: return PermissionStatus::notDetermined;
    case denied: return PermissionStatus::denied;
    case restricted: return PermissionStatus::restricted;
    case authorized: return PermissionStatus::granted;
    }
    return PermissionStatus::notDetermined;
}

}  // namespace prefalda
