/*
 * Turns a failed step on the ring file and its errno value into a localized error. The kind picks
 * the message format, and the system's own text for the number fills it in.
 */
#include <sondrift/SiriRemoteVirtualMicrophoneWriterError.h>

#include <base/Localizer.h>

#include "SondriftText.h"

#include <string_view>
#include <system_error>

namespace sondrift {
namespace {

std::string_view formatKey(SiriRemoteVirtualMicrophoneWriterError::Kind kind) {
    switch (kind) {
        case SiriRemoteVirtualMicrophoneWriterError::Kind::sharedMemoryOpenFailed:
            return "Sondrift.SharedMemoryOpenFailedFormat";
        case SiriRemoteVirtualMicrophoneWriterError::Kind::sharedMemoryResizeFailed:
            return "Sondrift.SharedMemoryResizeFailedFormat";
        case SiriRemoteVirtualMicrophoneWriterError::Kind::sharedMemoryMapFailed:
            return "Sondrift.SharedMemoryMapFailedFormat";
    }
    // Reached only by a value outside the listed kinds, and yields an empty key.
    return {};
}

std::string description(SiriRemoteVirtualMicrophoneWriterError::Kind kind, int errorNumber) {
    // The generic category reads the number as a POSIX errno value, so ENOENT gives the text for a
    // missing file.
    const std::string systemText = std::generic_category().message(errorNumber);
    return base::formatLocalized(localized(formatKey(kind)), {systemText});
}

}  // namespace

SiriRemoteVirtualMicrophoneWriterError::SiriRemoteVirtualMicrophoneWriterError(Kind kind, int errorNumber)
    : base::Error("Sondrift.SiriRemoteVirtualMicrophoneWriterError", errorNumber, description(kind, errorNumber)),
      kind_(kind) {}

}  // namespace sondrift
