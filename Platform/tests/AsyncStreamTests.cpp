/*
 * Drives one integer stream from both its ends: values and the end go in through a continuation,
 * and come out through next(), which gives nullopt once the stream is over. The first tests yield
 * everything before they read, so nothing has to wait; later ones yield or cancel from a timer or
 * from other threads while a read is under way. run() carries a coroutine to its result inside the
 * plain test body.
 */
#include <platform/AsyncStream.h>
#include <platform/testing/Testing.h>

#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

using Stream = platform::AsyncStream<int>;
using platform::testing::run;

namespace {

// Returns once next() gives nullopt, so the stream must be finished at some point. An error given
// to finish() leaves through the co_await, and the values gathered so far go with it.
QCoro::Task<std::vector<int>> drain(Stream& stream) {
    std::vector<int> values;
    while (auto value = co_await stream.next()) values.push_back(*value);
    co_return values;
}

}  // namespace

TEST(AsyncStreamTest, GivesBufferedValuesInOrderThenTheEnd) {
    auto [stream, continuation] = Stream::make();
    for (int i = 0; i < 5; ++i) continuation.yield(i);
    continuation.finish();
    continuation.yield(99);  // after the end: dropped
    EXPECT_EQ(run(drain(stream)), (std::vector<int>{0, 1, 2, 3, 4}));
    // The end lasts: asking again gives nullopt once more instead of waiting.
    EXPECT_EQ(run(stream.next()), std::nullopt);
}

TEST(AsyncStreamTest, ThrowsTheErrorOnceAfterTheValues) {
    auto [stream, continuation] = Stream::make();
    continuation.yield(1);
    continuation.finish(std::make_exception_ptr(std::runtime_error("socket closed")));
    EXPECT_EQ(run(stream.next()), 1);
    EXPECT_THROW(run(stream.next()), std::runtime_error);
    EXPECT_EQ(run(stream.next()), std::nullopt);
}

TEST(AsyncStreamTest, WaitsForAValueYieldedLater) {
    platform::testing::ensureApplication();
    auto [stream, continuation] = Stream::make();
    // The stream is still empty when next() is called; the timer brings the 7 afterwards.
    QTimer::singleShot(5, [c = continuation] { c.yield(7); });
    EXPECT_EQ(run(stream.next()), 7);
}

TEST(AsyncStreamTest, NextCancelledByItsTokenThrowsAndTheStreamGoesOn) {
    platform::testing::ensureApplication();
    auto [stream, continuation] = Stream::make();
    base::CancellationToken token;
    QTimer::singleShot(5, [token] { token.cancel(); });
    EXPECT_THROW(run(stream.next(token)), base::CancellationError);
    // The cancelled wait must leave no trace: a 3 yielded after it goes to the next reader.
    continuation.yield(3);
    EXPECT_EQ(run(stream.next()), 3);
}

TEST(AsyncStreamTest, NewestOnlyKeepsTheLatestValue) {
    auto [stream, continuation] = Stream::make(Stream::Buffering::newestOnly);
    // Nothing is read in between, so 0, 1 and 2 each give way to the value after them.
    for (int i = 0; i < 4; ++i) continuation.yield(i);
    continuation.finish();
    EXPECT_EQ(run(drain(stream)), (std::vector<int>{3}));
}

TEST(AsyncStreamTest, OnTerminationRunsOnceWhenFinishedOrWhenTheConsumerIsGone) {
    int finishedRuns = 0;
    {
        auto [stream, continuation] = Stream::make();
        continuation.setOnTermination([&] { ++finishedRuns; });
        continuation.finish();
        continuation.finish();
    }
    EXPECT_EQ(finishedRuns, 1);

    int droppedRuns = 0;
    auto made = Stream::make();
    auto continuation = made.second;
    continuation.setOnTermination([&] { ++droppedRuns; });
    { Stream consumer = std::move(made.first); }
    EXPECT_EQ(droppedRuns, 1);
    continuation.yield(1);
    continuation.finish();
    EXPECT_EQ(droppedRuns, 1);

    int lateRuns = 0;
    // Set after the end, the handler runs at once, so a late caller still gets its clean-up.
    continuation.setOnTermination([&] { ++lateRuns; });
    EXPECT_EQ(lateRuns, 1);
}

TEST(AsyncStreamConcurrencyTest, FourProducerThreadsLoseNothing) {
    platform::testing::ensureApplication();
    constexpr int perThread = 2000;
    auto made = Stream::make();
    auto& stream = made.first;
    const auto& continuation = made.second;
    std::atomic<int> running = 4;
    std::vector<std::thread> producers;
    for (int t = 0; t < 4; ++t) {
        producers.emplace_back([&, t, c = continuation] {
            // Thread t yields t * 2000 to t * 2000 + 1999, so the 8000 values all differ and a
            // lost or doubled one shows in the two sizes below.
            for (int i = 0; i < perThread; ++i) c.yield(t * perThread + i);
            // The last thread to count down ends the stream; ending it earlier would drop what the
            // others still yield.
            if (--running == 0) c.finish();
        });
    }
    // The lambda needs a name: the coroutine reaches the stream through the lambda's captures, so
    // the lambda must outlive it.
    auto onConsumerThread = [&]() -> QCoro::Task<std::vector<int>> {
        std::vector<int> values;
        while (auto value = co_await stream.next()) {
            if (QThread::currentThread() != qApp->thread()) throw std::logic_error("resumed off the consumer's thread");
            values.push_back(*value);
        }
        co_return values;
    };
    auto values = run(onConsumerThread());
    for (auto& producer : producers) producer.join();
    std::set<int> distinct(values.begin(), values.end());
    EXPECT_EQ(values.size(), 4u * perThread);
    EXPECT_EQ(distinct.size(), 4u * perThread);
}
