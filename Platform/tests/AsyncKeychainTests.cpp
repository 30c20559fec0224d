#include <platform/AsyncKeychain.h>
#include <platform/Scheduler.h>
#include <platform/testing/InMemoryKeychain.h>
#include <platform/testing/PrivatePromptingSecretService.h>
#include <platform/testing/PrivateSessionBus.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

// What one piece of keychain work came back with, once it has.
struct KeychainOutcome {
    bool ended = false;
    bool endedOnMainThread = false;
    std::optional<std::int32_t> failure;
};

QCoro::Task<void> recordKeychainWork(const AsyncKeychain& keychain, std::function<void()> work, KeychainOutcome& outcome) {
    try {
        QCoro::Task<void> running = keychain.run<void>(std::move(work));
        co_await std::move(running);
    } catch (const KeychainError& error) {
        outcome.failure = error.status();
    }
    outcome.endedOnMainThread = isMainThread();
    outcome.ended = true;
}

// The main thread goes on with its events while the work waits.
bool mainThreadAnswers() {
    bool answered = false;
    postToMainThread([&answered] { answered = true; });
    return testing::eventually([&] { return answered; }, [] { testing::processEvents(); });
}

TEST(AsyncKeychainTest, WorkWaitsOffTheMainThreadInTheOrderAskedAndItsFailureComesBack) {
    testing::ensureApplication();
    auto store = std::make_shared<testing::InMemoryKeychain>();
    Keychain::setCurrent(store);
    AsyncKeychain keychain;
    store->holdWrites();
    KeychainOutcome write, remove;
    auto writing = recordKeychainWork(keychain, [] { Keychain::current().write("s", "a", {1}); }, write);
    auto removing = recordKeychainWork(keychain, [] { Keychain::current().remove("s", "a"); }, remove);
    ASSERT_TRUE(testing::eventually([&] { return store->heldWriteCount() == 1; }, [] { testing::processEvents(); }));
    EXPECT_TRUE(mainThreadAnswers());
    EXPECT_FALSE(write.ended);
    EXPECT_FALSE(remove.ended);
    store->setFailure(testing::InMemoryKeychain::Operation::write, -25308);
    store->releaseWrites();
    ASSERT_TRUE(testing::eventually([&] { return write.ended && remove.ended; }, [] { testing::processEvents(); }));
    EXPECT_EQ(write.failure, -25308);
    EXPECT_EQ(remove.failure, std::nullopt);
    EXPECT_TRUE(write.endedOnMainThread);
    EXPECT_TRUE(remove.endedOnMainThread);

    store->setFailure(testing::InMemoryKeychain::Operation::write, std::nullopt);
    testing::run(keychain.run<void>([] { Keychain::current().write("s", "a", {2}); }));
    EXPECT_EQ(testing::run(keychain.run<std::optional<base::Bytes>>([] { return Keychain::current().read("s", "a"); })), (base::Bytes{2}));
    Keychain::setCurrent(nullptr);
}

// A Secret Service with no keyring yet asks the person to create one before it stores the first
// item; the question waits as long as they take, and their answer decides whether it is stored. A
// dismissed question leaves no keyring, so the next write asks again.
TEST(AsyncKeychainIntegrationTest, AKeyringPromptLeavesTheMainThreadFreeAndItsAnswerDecides) {
    struct Case {
        const char* label;
        bool dismissed;
        std::optional<base::Bytes> stored;
    };
    const Case cases[] = {
        {"the prompt dismissed", true, std::nullopt},
        {"a password chosen", false, base::Bytes{'k', '1'}},
    };
    testing::ScopedHome home;
    testing::PrivateSessionBus bus;
    testing::PrivatePromptingSecretService service;
    Keychain::setCurrent(nullptr);
    AsyncKeychain keychain;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        KeychainOutcome write;
        auto writing = recordKeychainWork(keychain, [] { Keychain::current().write("com.mirelune.test", "a", {'k', '1'}); }, write);
        ASSERT_TRUE(testing::eventually([&] { return service.pendingPrompts() == 1; }, [] { testing::processEvents(); }));
        EXPECT_TRUE(mainThreadAnswers());
        EXPECT_FALSE(write.ended);
        service.answerPrompts(c.dismissed);
        ASSERT_TRUE(testing::eventually([&] { return write.ended; }, [] { testing::processEvents(); }));
        EXPECT_EQ(write.failure.has_value(), c.dismissed);
        EXPECT_EQ(testing::run(keychain.run<std::optional<base::Bytes>>([] { return Keychain::current().read("com.mirelune.test", "a"); })),
                  c.stored);
    }
}

}  // namespace
}  // namespace platform
