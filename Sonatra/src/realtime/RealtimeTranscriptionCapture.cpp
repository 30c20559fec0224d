#include <sonatra/realtime/RealtimeTranscriptionCapture.h>

namespace sonatra {

RealtimeTranscriptionCapture::RealtimeTranscriptionCapture(std::shared_ptr<RealtimeTranscriptionSession> session)
    : session_(std::move(session)), partialResults_(session_->partialResults()) {}

QCoro::Task<void> RealtimeTranscriptionCapture::append(PCMFrame frame) {
    if (appendError_ || didFinish_) co_return;
    try {
        co_await session_->appendPCM16(std::move(frame));
        co_return;
    } catch (...) {
        appendError_ = std::current_exception();
    }
    co_await session_->cancel();
}

QCoro::Task<void> RealtimeTranscriptionCapture::append(std::vector<PCMFrame> frames) {
    for (auto& frame : frames) co_await append(std::move(frame));
}

QCoro::Task<TranscriptionResult> RealtimeTranscriptionCapture::finish() {
    didFinish_ = true;
    if (appendError_) std::rethrow_exception(appendError_);
    co_return co_await session_->finish();
}

QCoro::Task<void> RealtimeTranscriptionCapture::cancel() {
    didFinish_ = true;
    co_await session_->cancel();
}

}  // namespace sonatra
