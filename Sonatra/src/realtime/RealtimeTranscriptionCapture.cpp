#include <sonatra/realtime/RealtimeTranscriptionCapture.h>

namespace sonatra {

RealtimeTranscriptionCapture::RealtimeTranscriptionCapture(std::shared_ptr<RealtimeTranscriptionSession> session)
    : session_(std::move(session)), partialResults_(session_->partialResults()) {}

QCoro::Task<void> RealtimeTranscriptionCapture::append(PCMFrame frame) {
    if (appendError_ || didFinish_) co_return;
    try {
        auto appending = session_->appendPCM16(std::move(frame));
        co_await std::move(appending);
        co_return;
    } catch (...) {
        appendError_ = std::current_exception();
    }
    auto cancelling = session_->cancel();
    co_await std::move(cancelling);
}

QCoro::Task<void> RealtimeTranscriptionCapture::append(std::vector<PCMFrame> frames) {
    for (auto& frame : frames) {
        auto appending = append(std::move(frame));
        co_await std::move(appending);
    }
}

QCoro::Task<TranscriptionResult> RealtimeTranscriptionCapture::finish() {
    didFinish_ = true;
    if (appendError_) std::rethrow_exception(appendError_);
    auto finishing = session_->finish();
    co_return co_await std::move(finishing);
}

QCoro::Task<void> RealtimeTranscriptionCapture::cancel() {
    didFinish_ = true;
    auto cancelling = session_->cancel();
    co_await std::move(cancelling);
}

}  // namespace sonatra
