#pragma once

#include <sonatra/runtime/TranscriptionPartialResult.h>
#include <sonatra/runtime/TranscriptionRequest.h>
#include <sonatra/runtime/TranscriptionResult.h>

#include <platform/AsyncStream.h>

#include <base/CancellationToken.h>

#include <QCoro/QCoroTask>

#include <string>

namespace sonatra {

// A recogniser that turns a whole recording into text.
class TranscriptionProvider {
public:
    virtual ~TranscriptionProvider() = default;
    virtual std::string id() const = 0;
    virtual QCoro::Task<TranscriptionResult> transcribe(TranscriptionRequest request, base::CancellationToken token = {}) = 0;
    // Batch-only providers throw SonatraError::unsupportedStreaming before any result.
    virtual QCoro::Task<platform::AsyncStream<TranscriptionPartialResult>> stream(TranscriptionRequest request,
                                                                                  base::CancellationToken token = {}) = 0;
};

}  // namespace sonatra
