/*
 * Checks that copies of a cancellation token share one state, and that a callback runs exactly
 * once whether it is registered before, during or after the cancel.
 */
#include <base/CancellationToken.h>
#include <base/Error.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

TEST(CancellationTokenTest, CallbacksRunOnceOnCancel) {
    base::CancellationToken token;
    base::CancellationToken copy = token;
    int first = 0, removed = 0;
    copy.onCancel([&] { ++first; });
    auto id = token.onCancel([&] { ++removed; });
    // Removal comes before the cancel, so `removed` must stay at 0.
    token.removeCancelCallback(id);

    EXPECT_NO_THROW(token.checkCancellation());
    copy.cancel();
    token.cancel();

    EXPECT_TRUE(token.isCancelled());
    EXPECT_THROW(token.checkCancellation(), base::CancellationError);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(removed, 0);

    int late = 0;
    token.onCancel([&] { ++late; });  // already cancelled: runs at once
    EXPECT_EQ(late, 1);
}

TEST(CancellationTokenConcurrencyTest, EveryCallbackRunsExactlyOnce) {
    for (int round = 0; round < 50; ++round) {
        base::CancellationToken token;
        std::atomic<int> runs{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&] {
                for (int i = 0; i < 25; ++i) token.onCancel([&] { ++runs; });
            });
        // The cancel races the four registering threads: some callbacks wait for it, others run
        // inside onCancel. Either way 4 threads × 25 registrations give 100 runs.
        threads.emplace_back([&] { token.cancel(); });
        for (auto& thread : threads) thread.join();
        EXPECT_EQ(runs.load(), 100);
    }
}
