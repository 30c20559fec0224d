#include <sondrift/OpusVoiceFrameDecoderError.h>

#include <base/Localizer.h>

#include "SondriftText.h"

#include <opus.h>

#include <string>

namespace sondrift {
namespace {

// libopus's text for the code and the code itself: "corrupted stream (-4)".
std::string codeText(int code) { return std::string(opus_strerror(code)) + " (" + std::to_string(code) + ")"; }

std::string description(OpusVoiceFrameDecoderError::Kind kind, int code) {
    switch (kind) {
        case OpusVoiceFrameDecoderError::Kind::decoderCreationFailed:
            return base::formatLocalized(localized("Sondrift.DecoderCreationFailedFormat"), {codeText(code)});
        case OpusVoiceFrameDecoderError::Kind::decodeFailed:
            return base::formatLocalized(localized("Sondrift.DecodeFailedFormat"), {codeText(code)});
        case OpusVoiceFrameDecoderError::Kind::emptyPacket:
            return localized("Sondrift.EmptyVoicePacketError");
    }
    return {};
}

}  // namespace

OpusVoiceFrameDecoderError::OpusVoiceFrameDecoderError(Kind kind, int opusErrorCode)
    : base::Error("Sondrift.OpusVoiceFrameDecoderError", opusErrorCode, description(kind, opusErrorCode)), kind_(kind) {}

}  // namespace sondrift
