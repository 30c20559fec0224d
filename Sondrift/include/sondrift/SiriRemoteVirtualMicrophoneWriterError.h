#pragma once

#include <base/Error.h>

namespace sondrift {

// A failed step of mapping the shared audio ring file; `code()` is the system's error number
// and the message is the localised description with the system's text for it.
class SiriRemoteVirtualMicrophoneWriterError : public base::Error {
public:
    enum class Kind { sharedMemoryOpenFailed, sharedMemoryResizeFailed, sharedMemoryMapFailed };

    SiriRemoteVirtualMicrophoneWriterError(Kind kind, int errorNumber);

    Kind kind() const noexcept { return kind_; }

private:
    Kind kind_;
};

}  // namespace sondrift
