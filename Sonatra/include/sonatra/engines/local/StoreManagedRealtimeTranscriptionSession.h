#pragma once

#include <sonatra/realtime/RealtimeTranscriptionSession.h>

#include <QObject>

#include <functional>
#include <memory>

namespace sonatra {

// A live session of the engine store: forwards to the inner session and gives the model back
// to the store (onFinish) exactly once, when finish() or cancel() has returned from the inner
// session. Dropped without either, it cancels the inner session and gives the model back in
// a detached task, so a lost session cannot hold its model for ever. Lives on the main thread.
class StoreManagedRealtimeTranscriptionSession final : public QObject, public RealtimeTranscriptionSession {
public:
    using FinishAction = std::function<QCoro::Task<void>()>;

    StoreManagedRealtimeTranscriptionSession(std::shared_ptr<RealtimeTranscriptionSession> inner, FinishAction onFinish);
    ~StoreManagedRealtimeTranscriptionSession() override;

    platform::AsyncStream<TranscriptionPartialResult>& partialResults() override { return partialResults_; }
    QCoro::Task<void> appendPCM16(PCMFrame frame, base::CancellationToken token = {}) override;
    QCoro::Task<TranscriptionResult> finish(base::CancellationToken token = {}) override;
    QCoro::Task<void> cancel(base::CancellationToken token = {}) override;

private:
    QCoro::Task<void> release();

    std::shared_ptr<RealtimeTranscriptionSession> inner_;
    FinishAction onFinish_;
    bool didRelease_ = false;
    platform::AsyncStream<TranscriptionPartialResult> partialResults_;
};

}  // namespace sonatra
