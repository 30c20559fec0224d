#pragma once

#include <sonatra/realtime/RealtimeTranscriptionSession.h>
#include <sonatra/transport/SonatraWebSocketConnection.h>

#include <platform/AsyncStream.h>
#include <platform/Scheduler.h>

#include <QObject>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

template <class T>
class QPromise;

namespace sonatra {

// What every cloud realtime session is made of: its connection, the stream of partial results
// with its producer end, the finish() calls waiting for the outcome, the cancelled flag, the
// outcome once there is one (kept, so a later finish() gets it at once), and the finalization
// time-out. A session is a QObject of the main thread held by std::shared_ptr; its operations
// are coroutines that interleave only at co_await. Its read loop holds it until the loop returns.
class RealtimeSessionFrame : public QObject,
                             public RealtimeTranscriptionSession,
                             public std::enable_shared_from_this<RealtimeSessionFrame> {
public:
    // How long a session waits for its final event after the latest finish().
    static constexpr platform::Duration finalizationTimeout = std::chrono::seconds(30);

    ~RealtimeSessionFrame() override;

    platform::AsyncStream<TranscriptionPartialResult>& partialResults() override { return stream_; }
    // Marks the session cancelled, closes the connection, ends the stream without an error and
    // fails the waiting finish() calls with base::CancellationError. Later calls change nothing.
    QCoro::Task<void> cancel(base::CancellationToken token = {}) override;

protected:
    using Outcome = std::variant<TranscriptionResult, std::exception_ptr>;

    explicit RealtimeSessionFrame(std::shared_ptr<SonatraWebSocketConnection> connection);

    // Starts the read loop; the provider calls it once the session is owned by a shared_ptr.
    void startReading();
    // One received message (a text message's UTF-8 or a binary message's bytes). False ends
    // the read loop; an exception fails the session with it.
    virtual QCoro::Task<bool> handleMessage(base::Bytes message) = 0;
    // The connection failed while the session was open; by default the session fails with it.
    virtual void readFailed(std::exception_ptr error);
    // The finalization time-out ran out with no outcome: complete or fail here; the frame
    // closes the connection afterwards.
    virtual void finalizationTimedOut() = 0;

    void yield(TranscriptionPartialResult partial);
    // The first outcome counts: it ends the stream, resumes every waiter once, stops the
    // finalization time-out and is kept.
    void complete(TranscriptionResult result);
    void fail(std::exception_ptr error);
    bool hasOutcome() const { return outcome_.has_value(); }
    // The outcome: at once when there is one (its error thrown); after cancel(), a
    // base::CancellationError; otherwise once one arrives.
    QCoro::Task<TranscriptionResult> waitForOutcome();
    // Starts the finalization time-out again from now.
    void restartFinalizationTimeout();

    SonatraWebSocketConnection& connection() { return *connection_; }
    bool isCancelled() const { return isCancelled_; }

private:
    using Stream = std::pair<platform::AsyncStream<TranscriptionPartialResult>, platform::AsyncStream<TranscriptionPartialResult>::Continuation>;
    RealtimeSessionFrame(std::shared_ptr<SonatraWebSocketConnection> connection, Stream made);
    QCoro::Task<void> readLoop(std::shared_ptr<RealtimeSessionFrame> keepAlive);
    void settle(Outcome outcome);
    void finalizationExpired();

    std::shared_ptr<SonatraWebSocketConnection> connection_;
    platform::AsyncStream<TranscriptionPartialResult> stream_;
    platform::AsyncStream<TranscriptionPartialResult>::Continuation continuation_;
    std::vector<std::shared_ptr<QPromise<Outcome>>> finishWaiters_;
    std::optional<Outcome> outcome_;
    platform::TimerHandle finalizationTimer_;
    bool isCancelled_ = false;
};

}  // namespace sonatra
