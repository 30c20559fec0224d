#pragma once

#include <QString>

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform::linux_backend {

// Whether the compositor has announced the PipeWire stream of a screen cast: it places the
// pointer in a cast only once that stream is up, and drops the motion sent before. The
// announcement and the end of the wait come from other threads than the waiter's.
class StreamAnnouncement {
public:
    // Awaits the announcement of the stream at `path` from now on; the number names this wait
    // to giveUp().
    std::uint64_t expect(const QString& path);
    // No stream is awaited any more; a waiter gives up.
    void forget();
    // The compositor announced the stream at `path` (ignored unless it is the awaited one), even
    // after the wait for it was given up.
    void announced(const QString& path);
    // The wait `expectation` lasted too long: its waiters give up, and later ones do not wait
    // until the stream is announced.
    void giveUp(std::uint64_t expectation);

    // Blocks until the awaited stream is announced (true) or given up (false).
    bool wait();

private:
    enum class State { waiting, announced, givenUp };

    std::mutex mutex_;
    std::condition_variable changed_;
    QString path_;
    std::uint64_t expectation_ = 0;
    State state_ = State::givenUp;
};

}  // namespace platform::linux_backend
