#pragma once

#include <sonatra/runtime/TranscriptionProvider.h>

#include <deque>
#include <exception>
#include <functional>
#include <vector>

namespace sonatra::testing {

// A batch recogniser that records every request and answers from a script, one entry per call.
// A call beyond the script fails with std::logic_error; streaming is refused.
class ScriptedTranscriptionProvider final : public TranscriptionProvider {
public:
    void answer(TranscriptionResult result) { script_.push_back({std::move(result), nullptr}); }
    template <class Error>
    void fail(Error error) {
        script_.push_back({std::nullopt, std::make_exception_ptr(std::move(error))});
    }
    const std::vector<TranscriptionRequest>& requests() const { return requests_; }
    // Called at each request before it is answered, to look at the caller's state then.
    void onRequest(std::function<void()> observer) { observer_ = std::move(observer); }

    std::string id() const override { return "scripted"; }
    QCoro::Task<TranscriptionResult> transcribe(TranscriptionRequest request, base::CancellationToken token = {}) override;
    QCoro::Task<platform::AsyncStream<TranscriptionPartialResult>> stream(TranscriptionRequest request,
                                                                          base::CancellationToken token = {}) override;

private:
    struct Step {
        std::optional<TranscriptionResult> result;
        std::exception_ptr failure;
    };
    std::deque<Step> script_;
    std::function<void()> observer_;
    std::vector<TranscriptionRequest> requests_;
};

}  // namespace sonatra::testing
