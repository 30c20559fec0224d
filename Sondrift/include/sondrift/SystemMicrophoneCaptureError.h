#pragma once

#include <base/Error.h>

namespace sondrift {

// Why a system microphone could not be recorded; the message is the localised description.
class SystemMicrophoneCaptureError : public base::Error {
public:
    enum class Kind { deviceUnavailable, permissionDenied, unsupportedFormat, cannotAddInput, cannotAddOutput };

    explicit SystemMicrophoneCaptureError(Kind kind);

    Kind kind() const noexcept { return kind_; }

private:
    Kind kind_;
};

}  // namespace sondrift
