#include <sonatra/engines/local/StoreManagedRealtimeTranscriptionSession.h>

#include <exception>

namespace sonatra {

namespace {

// Outlives the dropped wrapper: owns what it needs.
QCoro::Task<void> cancelAndRelease(std::shared_ptr<RealtimeTranscriptionSession> inner,
                                   StoreManagedRealtimeTranscriptionSession::FinishAction onFinish) {
    auto cancelling = inner->cancel();
    co_await std::move(cancelling);
    if (onFinish) co_await onFinish();
}

}  // namespace

StoreManagedRealtimeTranscriptionSession::StoreManagedRealtimeTranscriptionSession(std::shared_ptr<RealtimeTranscriptionSession> inner,
                                                                                   FinishAction onFinish)
    : inner_(std::move(inner)), onFinish_(std::move(onFinish)), partialResults_(std::move(inner_->partialResults())) {}

StoreManagedRealtimeTranscriptionSession::~StoreManagedRealtimeTranscriptionSession() {
    if (!didRelease_) cancelAndRelease(std::move(inner_), std::move(onFinish_));
}

QCoro::Task<void> StoreManagedRealtimeTranscriptionSession::appendPCM16(PCMFrame frame, base::CancellationToken token) {
    auto appending = inner_->appendPCM16(std::move(frame), token);
    co_await std::move(appending);
}

QCoro::Task<TranscriptionResult> StoreManagedRealtimeTranscriptionSession::finish(base::CancellationToken token) {
    std::exception_ptr failure;
    TranscriptionResult result;
    try {
        auto finishing = inner_->finish(token);
        result = co_await std::move(finishing);
    } catch (...) {
        failure = std::current_exception();
    }
    co_await release();
    if (failure) std::rethrow_exception(failure);
    co_return result;
}

QCoro::Task<void> StoreManagedRealtimeTranscriptionSession::cancel(base::CancellationToken token) {
    auto cancelling = inner_->cancel(token);
    co_await std::move(cancelling);
    co_await release();
}

QCoro::Task<void> StoreManagedRealtimeTranscriptionSession::release() {
    if (didRelease_) co_return;
    didRelease_ = true;  // set before the wait, so a call arriving meanwhile does not release again
    co_await onFinish_();
}

}  // namespace sonatra
