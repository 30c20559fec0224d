#include <platform/testing/ThreadGate.h>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace platform::testing {
namespace {

// Each pass lets one wait through; an Opening lets every waiting and later thread through when
// its scope ends, an exception's among them.
TEST(ThreadGateConcurrencyTest, PassesLetOneWaitThroughAndAnOpeningEveryWait) {
    ThreadGate gate;
    std::atomic<int> through = 0;
    std::thread first([&] {
        gate.wait();
        ++through;
    });
    gate.pass();
    first.join();
    EXPECT_EQ(through, 1);

    std::thread second([&] {
        gate.wait();
        gate.wait();
        ++through;
    });
    try {
        const ThreadGate::Opening opening(gate);
        throw std::runtime_error("a test that ends early");
    } catch (const std::runtime_error&) {
    }
    second.join();
    EXPECT_EQ(through, 2);
}

}  // namespace
}  // namespace platform::testing
