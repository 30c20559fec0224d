#pragma once

#include <sonatra/engines/LocalTranscriptionRequest.h>
#include <sonatra/realtime/RealtimeTranscriptionSession.h>
#include <sonatra/runtime/TranscriptionResult.h>

#include <platform/AsyncStream.h>

#include <base/CancellationToken.h>

#include <QCoro/QCoroTask>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace sonatra {

// One loaded on-device model. Held by std::shared_ptr.
class LocalTranscriptionEngine {
public:
    virtual ~LocalTranscriptionEngine() = default;
    virtual std::string modelID() const = 0;
    virtual QCoro::Task<TranscriptionResult> transcribe(LocalTranscriptionRequest request, base::CancellationToken token = {}) = 0;
    // Releases the model; never throws.
    virtual QCoro::Task<void> unload(base::CancellationToken token = {}) = 0;
    // The bytes of memory its model holds now; none where the engine cannot tell, and its
    // catalogue size stands for it. Main thread.
    virtual std::optional<std::uint64_t> memoryBytes() const { return std::nullopt; }
};

// An engine that can preview the text of audio still being recorded.
class StreamingPreviewLocalTranscriptionEngine : public LocalTranscriptionEngine {
public:
    // Plain preview texts, one per update; the stream may end with an error.
    virtual QCoro::Task<platform::AsyncStream<std::string>> previewStream(LocalTranscriptionRequest request,
                                                                          base::CancellationToken token = {}) = 0;
};

// An engine with a live session of its own.
class NativeRealtimeLocalTranscriptionEngine : public LocalTranscriptionEngine {
public:
    virtual QCoro::Task<std::shared_ptr<RealtimeTranscriptionSession>> startRealtimeSession(LocalTranscriptionRequest request,
                                                                                            base::CancellationToken token = {}) = 0;
};

}  // namespace sonatra
