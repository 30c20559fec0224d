#pragma once

#include <base/Base64.h>

#include <optional>
#include <string>

namespace sonatra {

// One reply to a poll of a queued batch transcription: its "status" says "completed" or
// "error" (with the reply's "error" text when that is a string); any other status, a missing
// one and a JSON value that is no object leave the transcription pending. A body that is no
// JSON (or no UTF-8) throws the JSON reader's error.
struct BatchTranscriptionPollReply {
    enum class Status { pending, completed, failed };

    Status status = Status::pending;
    std::optional<std::string> error;

    static BatchTranscriptionPollReply parse(const base::Bytes& body);

    friend bool operator==(const BatchTranscriptionPollReply&, const BatchTranscriptionPollReply&) = default;
};

}  // namespace sonatra
