#pragma once

#include <base/Error.h>

namespace sondrift {

// A failure of the voice decoder; `code()` is libopus's error code (0 for an empty packet) and the
// message the localised description, naming libopus's text for the code.
class OpusVoiceFrameDecoderError : public base::Error {
public:
    enum class Kind { decoderCreationFailed, decodeFailed, emptyPacket };

    OpusVoiceFrameDecoderError(Kind kind, int opusErrorCode = 0);

    Kind kind() const noexcept { return kind_; }

private:
    Kind kind_;
};

}  // namespace sondrift
