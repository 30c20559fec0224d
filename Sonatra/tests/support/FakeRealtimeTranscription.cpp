#include <sonatra/testing/FakeRealtimeTranscription.h>

#include <sonatra/runtime/SonatraError.h>

namespace sonatra::testing {
namespace {

TranscriptionResult unwrapped(const TranscriptionOutcome& outcome) {
    if (const auto* error = std::get_if<std::exception_ptr>(&outcome)) std::rethrow_exception(*error);
    return std::get<TranscriptionResult>(outcome);
}

}  // namespace

FakeRealtimeSession::FakeRealtimeSession(CallLog log)
    : FakeRealtimeSession(std::move(log), platform::AsyncStream<TranscriptionPartialResult>::make()) {}

FakeRealtimeSession::FakeRealtimeSession(CallLog log, Stream made)
    : log(std::move(log)), stream_(std::move(made.first)), continuation_(made.second) {}

QCoro::Task<void> FakeRealtimeSession::appendPCM16(PCMFrame frame, base::CancellationToken) {
    log->push_back("append");
    if (failingAppend && appended.size() + 1 == *failingAppend) std::rethrow_exception(appendFailure);
    appended.push_back(std::move(frame));
    co_return;
}

QCoro::Task<TranscriptionResult> FakeRealtimeSession::finish(base::CancellationToken) {
    log->push_back("finish");
    co_return unwrapped(finishOutcome);
}

QCoro::Task<void> FakeRealtimeSession::cancel(base::CancellationToken) {
    log->push_back("cancel");
    ++cancelCount;
    continuation_.finish();
    co_return;
}

QCoro::Task<std::shared_ptr<RealtimeTranscriptionSession>> FakeRealtimeProvider::startSession(RealtimeTranscriptionStartRequest request,
                                                                                              base::CancellationToken) {
    session->log->push_back("start");
    requests.push_back(request);
    if (startFailure) std::rethrow_exception(startFailure);
    std::shared_ptr<RealtimeTranscriptionSession> opened = session;
    co_return opened;
}

QCoro::Task<TranscriptionResult> FakeBatchTranscriptionProvider::transcribe(TranscriptionRequest, base::CancellationToken) {
    log->push_back("batch");
    co_return unwrapped(outcome);
}

QCoro::Task<platform::AsyncStream<TranscriptionPartialResult>> FakeBatchTranscriptionProvider::stream(TranscriptionRequest,
                                                                                                     base::CancellationToken) {
    throw SonatraError::unsupportedStreaming();
    co_return platform::AsyncStream<TranscriptionPartialResult>::make().first;
}

}  // namespace sonatra::testing
