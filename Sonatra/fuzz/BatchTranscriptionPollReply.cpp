// A poll reply is whatever the speech service (or anything between) sends: any bytes parse
// without crashing or fail with the JSON reader's error, and only a failed transcription
// carries an error text.
#include <sonatra/cloud/BatchTranscriptionPollReply.h>

#include <base/Error.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto reply = sonatra::BatchTranscriptionPollReply::parse(base::Bytes(data, data + size));
        if (reply.error && reply.status != sonatra::BatchTranscriptionPollReply::Status::failed) std::abort();
    } catch (const base::Error&) {
    }
    return 0;
}
