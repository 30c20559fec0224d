#include <sonatra/realtime/RealtimeSessionFrame.h>

#include <base/Error.h>

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>

namespace sonatra {
namespace {

TranscriptionResult unwrapped(const std::variant<TranscriptionResult, std::exception_ptr>& outcome) {
    if (const auto* error = std::get_if<std::exception_ptr>(&outcome)) std::rethrow_exception(*error);
    return std::get<TranscriptionResult>(outcome);
}

}  // namespace

RealtimeSessionFrame::RealtimeSessionFrame(std::shared_ptr<SonatraWebSocketConnection> connection)
    : RealtimeSessionFrame(std::move(connection), platform::AsyncStream<TranscriptionPartialResult>::make()) {}

RealtimeSessionFrame::RealtimeSessionFrame(std::shared_ptr<SonatraWebSocketConnection> connection, Stream made)
    : connection_(std::move(connection)), stream_(std::move(made.first)), continuation_(made.second) {}

RealtimeSessionFrame::~RealtimeSessionFrame() { finalizationTimer_.cancel(); }

void RealtimeSessionFrame::startReading() { readLoop(shared_from_this()); }

// The coroutine's copy of `keepAlive` holds the session until the loop returns.
QCoro::Task<void> RealtimeSessionFrame::readLoop([[maybe_unused]] std::shared_ptr<RealtimeSessionFrame> keepAlive) {
    while (!isCancelled_) {
        base::Bytes message;
        try {
            message = co_await connection_->receive();
        } catch (...) {
            if (!isCancelled_ && !outcome_) readFailed(std::current_exception());
            co_return;
        }
        if (isCancelled_) co_return;
        bool goesOn = false;
        try {
            auto handling = handleMessage(std::move(message));
            goesOn = co_await std::move(handling);
        } catch (...) {
            if (!isCancelled_ && !outcome_) fail(std::current_exception());
            co_return;
        }
        if (!goesOn) co_return;
    }
}

void RealtimeSessionFrame::readFailed(std::exception_ptr error) { fail(std::move(error)); }

QCoro::Task<void> RealtimeSessionFrame::cancel(base::CancellationToken) {
    if (isCancelled_) co_return;
    isCancelled_ = true;
    finalizationTimer_.cancel();
    connection_->cancel();
    continuation_.finish();
    const Outcome cancelled = std::make_exception_ptr(base::CancellationError());
    for (const auto& waiter : std::exchange(finishWaiters_, {})) {
        waiter->addResult(cancelled);
        waiter->finish();
    }
}

void RealtimeSessionFrame::yield(TranscriptionPartialResult partial) { continuation_.yield(std::move(partial)); }

void RealtimeSessionFrame::complete(TranscriptionResult result) {
    if (outcome_) return;
    continuation_.finish();
    settle(std::move(result));
}

void RealtimeSessionFrame::fail(std::exception_ptr error) {
    if (outcome_) return;
    continuation_.finish(error);
    settle(std::move(error));
}

void RealtimeSessionFrame::settle(Outcome outcome) {
    finalizationTimer_.cancel();
    outcome_ = std::move(outcome);
    for (const auto& waiter : std::exchange(finishWaiters_, {})) {
        waiter->addResult(*outcome_);
        waiter->finish();
    }
}

QCoro::Task<TranscriptionResult> RealtimeSessionFrame::waitForOutcome() {
    if (outcome_) co_return unwrapped(*outcome_);
    if (isCancelled_) throw base::CancellationError();
    auto waiter = std::make_shared<QPromise<Outcome>>();
    waiter->start();
    finishWaiters_.push_back(waiter);
    const Outcome outcome = co_await waiter->future();
    co_return unwrapped(outcome);
}

void RealtimeSessionFrame::restartFinalizationTimeout() {
    finalizationTimer_.cancel();
    finalizationTimer_ = platform::Scheduler::shared().after(finalizationTimeout, [weak = weak_from_this()] {
        if (auto self = weak.lock()) self->finalizationExpired();
    });
}

void RealtimeSessionFrame::finalizationExpired() {
    if (outcome_ || isCancelled_) return;
    finalizationTimedOut();
    connection_->cancel();
}

}  // namespace sonatra
