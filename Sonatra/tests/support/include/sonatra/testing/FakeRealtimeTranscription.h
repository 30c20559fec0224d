/*
 * Scripted fakes for realtime transcription and its batch counterpart. A test sets outcomes and
 * failures in public fields before the calls, then reads back what was recorded. The session and
 * the batch provider each hold a shared CallLog; giving both the same one puts their calls in a
 * single order, which shows for instance whether "batch" came after "cancel".
 */
#pragma once

#include <sonatra/realtime/RealtimeTranscriptionProvider.h>
#include <sonatra/runtime/TranscriptionProvider.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace sonatra::testing {

using TranscriptionOutcome = std::variant<TranscriptionResult, std::exception_ptr>;

// What the fakes of one test were asked, in order: "start", "append", "finish", "cancel", "batch".
using CallLog = std::shared_ptr<std::vector<std::string>>;

// A realtime session that records what it is given and fails where told.
class FakeRealtimeSession final : public RealtimeTranscriptionSession {
public:
    // Without an argument each session gets a fresh log of its own, so pass the batch provider's
    // log to compare order across the two.
    explicit FakeRealtimeSession(CallLog log = std::make_shared<std::vector<std::string>>());

    // Hands out a reference to the member, so the session must outlive whoever reads the stream.
    platform::AsyncStream<TranscriptionPartialResult>& partialResults() override { return stream_; }
    QCoro::Task<void> appendPCM16(PCMFrame frame, base::CancellationToken token = {}) override;
    QCoro::Task<TranscriptionResult> finish(base::CancellationToken token = {}) override;
    QCoro::Task<void> cancel(base::CancellationToken token = {}) override;

    // Yields into the session's stream; cancel() ends it.
    void yield(TranscriptionPartialResult partial) { continuation_.yield(std::move(partial)); }

    // Counts from 1, so 2 picks the second append; empty picks none.
    std::optional<std::size_t> failingAppend;  // the number (from 1) of the append that throws
    // Starts null, and a null exception_ptr must not be rethrown, so set it together with
    // failingAppend.
    std::exception_ptr appendFailure;
    // Holds either a result or an exception; the default is a success with "realtime text".
    TranscriptionOutcome finishOutcome = TranscriptionResult{"realtime text"};
    std::vector<PCMFrame> appended;
    int cancelCount = 0;
    CallLog log;

private:
    using Stream = std::pair<platform::AsyncStream<TranscriptionPartialResult>, platform::AsyncStream<TranscriptionPartialResult>::Continuation>;
    // Takes the pair whole, so that the stream and its continuation can come from one creation and
    // belong together.
    FakeRealtimeSession(CallLog log, Stream made);

    platform::AsyncStream<TranscriptionPartialResult> stream_;
    platform::AsyncStream<TranscriptionPartialResult>::Continuation continuation_;
};

class FakeRealtimeProvider final : public RealtimeTranscriptionProvider {
public:
    // Inside the initializer `session` names the parameter, which is moved into the member of the
    // same name.
    explicit FakeRealtimeProvider(std::shared_ptr<FakeRealtimeSession> session) : session(std::move(session)) {}
    QCoro::Task<std::shared_ptr<RealtimeTranscriptionSession>> startSession(RealtimeTranscriptionStartRequest request,
                                                                            base::CancellationToken token = {}) override;

    std::shared_ptr<FakeRealtimeSession> session;
    std::exception_ptr startFailure;
    std::vector<RealtimeTranscriptionStartRequest> requests;
};

class FakeBatchTranscriptionProvider final : public TranscriptionProvider {
public:
    // The log has no default here, unlike the session's, so the caller has to choose which one to
    // share.
    explicit FakeBatchTranscriptionProvider(TranscriptionOutcome outcome, CallLog log) : outcome(std::move(outcome)), log(std::move(log)) {}
    std::string id() const override { return "fake-batch"; }
    QCoro::Task<TranscriptionResult> transcribe(TranscriptionRequest request, base::CancellationToken token = {}) override;
    QCoro::Task<platform::AsyncStream<TranscriptionPartialResult>> stream(TranscriptionRequest request,
                                                                          base::CancellationToken token = {}) override;

    TranscriptionOutcome outcome;
    CallLog log;
};

}  // namespace sonatra::testing
