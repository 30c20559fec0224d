/*
 * Answers transcription requests from a queue of prepared results and failures, and refuses
 * streaming.
 */
#include <sonatra/testing/ScriptedTranscriptionProvider.h>

#include <sonatra/runtime/SonatraError.h>

#include <stdexcept>

namespace sonatra::testing {

QCoro::Task<TranscriptionResult> ScriptedTranscriptionProvider::transcribe(TranscriptionRequest request, base::CancellationToken) {
    requests_.push_back(std::move(request));
    // The observer runs once the request is stored but before the script is looked at.
    if (observer_) observer_();
    if (script_.empty()) throw std::logic_error("The transcription script has no answer for call " + std::to_string(requests_.size()) + ".");
    Step step = std::move(script_.front());
    script_.pop_front();
    if (step.failure) std::rethrow_exception(step.failure);
    co_return *step.result;
}

QCoro::Task<platform::AsyncStream<TranscriptionPartialResult>> ScriptedTranscriptionProvider::stream(TranscriptionRequest,
                                                                                                     base::CancellationToken) {
    throw SonatraError::unsupportedStreaming();
    // Never reached, but the co_return makes this function a coroutine, so the error above is
    // delivered when the task is awaited.
    co_return platform::AsyncStream<TranscriptionPartialResult>::make().first;
}

}  // namespace sonatra::testing
