#pragma once

#include <sonatra/audio/PCMFrame.h>
#include <sonatra/runtime/TranscriptionPartialResult.h>
#include <sonatra/runtime/TranscriptionResult.h>

#include <platform/AsyncStream.h>

#include <base/CancellationToken.h>

#include <QCoro/QCoroTask>

namespace sonatra {

// One live transcription, fed with audio while it is recorded. Held by std::shared_ptr.
class RealtimeTranscriptionSession {
public:
    virtual ~RealtimeTranscriptionSession() = default;
    // The session's one stream of updates, for one consumer; it may end with an error.
    virtual platform::AsyncStream<TranscriptionPartialResult>& partialResults() = 0;
    virtual QCoro::Task<void> appendPCM16(PCMFrame frame, base::CancellationToken token = {}) = 0;
    // Ends the audio, waits for the final text.
    virtual QCoro::Task<TranscriptionResult> finish(base::CancellationToken token = {}) = 0;
    // Abandons the session; never throws.
    virtual QCoro::Task<void> cancel(base::CancellationToken token = {}) = 0;
};

}  // namespace sonatra
