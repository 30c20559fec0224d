#pragma once

#include <base/Base64.h>

#include <QCoro/QCoroTask>

#include <deque>
#include <functional>

namespace sonatra {

// Audio of a session whose service must start before it takes any: chunks are held until
// start(), then sent in order. While the backlog goes out, new chunks join its end, and the end
// message follows the last chunk, once. Owned by its session, on the session's thread.
class HeldAudio {
public:
    using SendChunk = std::function<QCoro::Task<void>(const base::Bytes&)>;
    using SendEnd = std::function<QCoro::Task<void>()>;

    HeldAudio(SendChunk sendChunk, SendEnd sendEnd) : sendChunk_(std::move(sendChunk)), sendEnd_(std::move(sendEnd)) {}

    // Sent at once when started and nothing is held; a send error is thrown and nothing kept.
    QCoro::Task<void> append(base::Bytes chunk);
    // The end message now when nothing is held back, else after the backlog.
    QCoro::Task<void> end();
    // The service has started: the backlog goes out, then the end message if it was asked for.
    QCoro::Task<void> start();

private:
    QCoro::Task<void> endOnce();

    SendChunk sendChunk_;
    SendEnd sendEnd_;
    std::deque<base::Bytes> backlog_;
    bool started_ = false;
    bool endRequested_ = false;
    bool endSent_ = false;
};

}  // namespace sonatra
