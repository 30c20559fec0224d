#pragma once

#include <sonatra/realtime/RealtimeTranscriptionSession.h>

#include <exception>
#include <memory>
#include <vector>

namespace sonatra {

// One open realtime session while the user is still speaking. Audio that fails to go out
// never fails append: the first failure is kept, the session cancelled, and finish() reports
// it. After finish() or cancel() no audio is sent. Main thread.
class RealtimeTranscriptionCapture {
public:
    explicit RealtimeTranscriptionCapture(std::shared_ptr<RealtimeTranscriptionSession> session);

    // The session's stream, fixed at creation.
    platform::AsyncStream<TranscriptionPartialResult>& partialResults() { return partialResults_; }

    QCoro::Task<void> append(PCMFrame frame);
    QCoro::Task<void> append(std::vector<PCMFrame> frames);
    QCoro::Task<TranscriptionResult> finish();
    QCoro::Task<void> cancel();

private:
    std::shared_ptr<RealtimeTranscriptionSession> session_;
    std::exception_ptr appendError_;
    bool didFinish_ = false;
    platform::AsyncStream<TranscriptionPartialResult>& partialResults_;
};

}  // namespace sonatra
