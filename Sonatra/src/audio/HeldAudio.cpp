#include "HeldAudio.h"

namespace sonatra {

QCoro::Task<void> HeldAudio::append(base::Bytes chunk) {
    if (!started_ || !backlog_.empty()) {
        backlog_.push_back(std::move(chunk));
        co_return;
    }
    co_await sendChunk_(chunk);
}

QCoro::Task<void> HeldAudio::end() {
    endRequested_ = true;
    if (started_ && backlog_.empty()) co_await endOnce();
}

// A chunk leaves the backlog only once it is sent, so audio appended meanwhile joins its end.
QCoro::Task<void> HeldAudio::start() {
    started_ = true;
    while (!backlog_.empty()) {
        co_await sendChunk_(backlog_.front());
        backlog_.pop_front();
    }
    if (endRequested_) co_await endOnce();
}

QCoro::Task<void> HeldAudio::endOnce() {
    if (endSent_) co_return;
    co_await sendEnd_();
    endSent_ = true;
}

}  // namespace sonatra
