#pragma once

#include <sonatra/runtime/TranscriptionResult.h>

#include <base/Base64.h>
#include <base/Json.h>

#include <optional>
#include <string>

namespace sonatra {

// Reads the replies of the batch speech services. Stateless.
class CloudTranscriptionResponseParser {
public:
    // The first text found in a JSON reply, with its "language" and "confidence"; a JSON reply
    // without text is the empty transcript (a recognised silence), and a body that is not JSON
    // is the transcript itself. Never throws.
    TranscriptionResult parse(const base::Bytes& data) const;
    // results.channels[0].alternatives[0] of a Deepgram reply; throws when the body is no JSON.
    TranscriptionResult parseDeepgram(const base::Bytes& data) const;
    // The texts of server-sent events ("data:" lines, "[DONE]" skipped) joined with spaces.
    TranscriptionResult parseStreamFragments(const base::Bytes& data) const;
    // Depth first, first hit wins: the direct text keys, then the container keys, then elements.
    std::optional<std::string> extractText(const base::Json& value) const;
};

}  // namespace sonatra
