#include <sondrift/SystemMicrophoneCaptureError.h>

#include "SondriftText.h"

namespace sondrift {
namespace {

std::string_view descriptionKey(SystemMicrophoneCaptureError::Kind kind) {
    switch (kind) {
        case SystemMicrophoneCaptureError::Kind::deviceUnavailable: return "Sondrift.SystemMicDeviceUnavailableError";
        case SystemMicrophoneCaptureError::Kind::permissionDenied: return "Sondrift.SystemMicPermissionDeniedError";
        case SystemMicrophoneCaptureError::Kind::unsupportedFormat: return "Sondrift.SystemMicUnsupportedFormatError";
        case SystemMicrophoneCaptureError::Kind::cannotAddInput: return "Sondrift.SystemMicCannotAddInputError";
        case SystemMicrophoneCaptureError::Kind::cannotAddOutput: return "Sondrift.SystemMicCannotAddOutputError";
    }
    return {};
}

}  // namespace

SystemMicrophoneCaptureError::SystemMicrophoneCaptureError(Kind kind)
    : base::Error("Sondrift.SystemMicrophoneCaptureError", static_cast<int>(kind), localized(descriptionKey(kind))), kind_(kind) {}

}  // namespace sondrift
