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

using Hold = testing::InMemoryKeychain::Operation;

// What one piece of keychain work came back with, once it has.
struct KeychainOutcome {
    bool ended = false;
    bool endedOnMainThread = false;
    std::optional<std::int32_t> failure;
    std::optional<KeychainError::Kind> failureKind;
    std::string failureText;
};

QCoro::Task<void> recordKeychainWork(const AsyncKeychain& keychain, std::function<void()> work, KeychainOutcome& outcome) {
    try {
        QCoro::Task<void> running = keychain.run<void>(std::move(work));
        co_await std::move(running);
    } catch (const KeychainError& error) {
        outcome.failure = error.status();
        outcome.failureKind = error.kind();
        outcome.failureText = error.message();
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
    store->hold(Hold::write);
    KeychainOutcome write, remove;
    auto writing = recordKeychainWork(keychain, [] { Keychain::current().write("s", "a", {1}); }, write);
    auto removing = recordKeychainWork(keychain, [] { Keychain::current().remove("s", "a"); }, remove);
    ASSERT_TRUE(testing::eventually([&] { return store->heldCount(Hold::write) == 1; }, [] { testing::processEvents(); }));
    EXPECT_TRUE(mainThreadAnswers());
    EXPECT_FALSE(write.ended);
    EXPECT_FALSE(remove.ended);
    store->setFailure(Hold::write, -25308);
    store->release(Hold::write);
    ASSERT_TRUE(testing::eventually([&] { return write.ended && remove.ended; }, [] { testing::processEvents(); }));
    EXPECT_EQ(write.failure, -25308);
    EXPECT_EQ(remove.failure, std::nullopt);
    EXPECT_TRUE(write.endedOnMainThread);
    EXPECT_TRUE(remove.endedOnMainThread);

    store->setFailure(Hold::write, std::nullopt);
    testing::run(keychain.run<void>([] { Keychain::current().write("s", "a", {2}); }));
    EXPECT_EQ(testing::run(keychain.run<std::optional<base::Bytes>>([] { return Keychain::current().read("s", "a"); })), (base::Bytes{2}));
    Keychain::setCurrent(nullptr);
}

// Quitting while the keychain waits on the person: destruction returns at once, the work not
// begun is dropped (its awaiter fails, nothing of it reaches the keychain), and the work already
// waiting ends by itself once answered.
TEST(AsyncKeychainTest, DestructionWaitsForNoPromptAndDropsTheWorkNotBegun) {
    testing::ensureApplication();
    auto store = std::make_shared<testing::InMemoryKeychain>();
    Keychain::setCurrent(store);
    auto keychain = std::make_unique<AsyncKeychain>();
    store->hold(Hold::write);
    KeychainOutcome waiting, queued;
    auto writing = recordKeychainWork(*keychain, [] { Keychain::current().write("s", "a", {1}); }, waiting);
    auto queuing = recordKeychainWork(*keychain, [] { Keychain::current().write("s", "a", {2}); }, queued);
    ASSERT_TRUE(testing::eventually([&] { return store->heldCount(Hold::write) == 1; }, [] { testing::processEvents(); }));

    keychain.reset();
    EXPECT_EQ(store->heldCount(Hold::write), 1u);
    ASSERT_TRUE(testing::eventually([&] { return queued.ended; }, [] { testing::processEvents(); }));
    EXPECT_EQ(queued.failure, -1);
    EXPECT_TRUE(queued.endedOnMainThread);
    EXPECT_FALSE(waiting.ended);

    store->release(Hold::write);
    ASSERT_TRUE(testing::eventually([&] { return waiting.ended; }, [] { testing::processEvents(); }));
    EXPECT_EQ(waiting.failure, std::nullopt);
    EXPECT_EQ(store->read("s", "a"), (base::Bytes{1}));
    Keychain::setCurrent(nullptr);
}

// A program ending while a save waits on the person's answer waits for the answer with its event
// loop running, so the save is not lost; with nothing running it goes on at once.
TEST(AsyncKeychainTest, WaitingForTheWorkInFlightLetsASaveWaitingOnThePersonEnd) {
    testing::ensureApplication();
    auto store = std::make_shared<testing::InMemoryKeychain>();
    Keychain::setCurrent(store);
    AsyncKeychain keychain;
    AsyncKeychain::waitForWorkInFlight();
    store->hold(Hold::write);
    KeychainOutcome write;
    auto writing = recordKeychainWork(keychain, [] { Keychain::current().write("s", "a", {1}); }, write);
    bool answeredMeanwhile = false;
    postToMainThread([&] {
        answeredMeanwhile = true;
        store->release(Hold::write);
    });
    AsyncKeychain::waitForWorkInFlight();
    EXPECT_TRUE(answeredMeanwhile);
    EXPECT_TRUE(write.ended);
    EXPECT_EQ(store->read("s", "a"), (base::Bytes{1}));
    Keychain::setCurrent(nullptr);
}

// A Secret Service with no keyring yet asks the person to create one before it stores the first
// item; the question waits as long as they take, and their answer decides whether it is stored. A
// dismissed question fails as a dismissal, in its own words, and leaves no keyring, so the next
// write asks again.
TEST(AsyncKeychainIntegrationTest, AKeyringPromptLeavesTheMainThreadFreeAndItsAnswerDecides) {
    struct Case {
        const char* label;
        bool dismissed;
        std::optional<base::Bytes> stored;
        std::optional<KeychainError::Kind> failure;
    };
    const Case cases[] = {
        {"the prompt dismissed", true, std::nullopt, KeychainError::Kind::dismissed},
        {"a password chosen", false, base::Bytes{'k', '1'}, std::nullopt},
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
        EXPECT_EQ(write.failureKind, c.failure);
        if (c.failure) {
            EXPECT_EQ(write.failureText, KeychainError::dismissed().message());
        }
        EXPECT_EQ(testing::run(keychain.run<std::optional<base::Bytes>>([] { return Keychain::current().read("com.mirelune.test", "a"); })),
                  c.stored);
    }
}

// The same with a real prompt: a keychain given up while its prompt waits is no hang, and the
// answer that comes later still ends the write.
TEST(AsyncKeychainIntegrationTest, AKeychainGivenUpDuringAPromptReturnsAtOnce) {
    testing::ScopedHome home;
    testing::PrivateSessionBus bus;
    testing::PrivatePromptingSecretService service;
    Keychain::setCurrent(nullptr);
    auto keychain = std::make_unique<AsyncKeychain>();
    KeychainOutcome write;
    auto writing = recordKeychainWork(*keychain, [] { Keychain::current().write("com.mirelune.test", "a", {'k'}); }, write);
    ASSERT_TRUE(testing::eventually([&] { return service.pendingPrompts() == 1; }, [] { testing::processEvents(); }));
    keychain.reset();
    EXPECT_TRUE(mainThreadAnswers());
    EXPECT_FALSE(write.ended);
    service.answerPrompts(false);
    ASSERT_TRUE(testing::eventually([&] { return write.ended; }, [] { testing::processEvents(); }));
    EXPECT_EQ(write.failure, std::nullopt);
}

// A keyring left locked at login asks to be unlocked before an item is read; the question waits
// off the main thread. Dismissed, the read fails as a locked keyring (the item is there, only
// locked: it is never read as missing) and the next read asks again; answered, the item is read.
TEST(AsyncKeychainIntegrationTest, AReadFromALockedKeyringWaitsOnItsUnlockPromptAndADismissalIsAFailure) {
    testing::ScopedHome home;
    testing::PrivateSessionBus bus;
    testing::PrivatePromptingSecretService service;
    service.addLockedItem("com.mirelune.test", "a", "k1");
    Keychain::setCurrent(nullptr);
    AsyncKeychain keychain;
    for (const bool dismissed : {true, false}) {
        SCOPED_TRACE(dismissed ? "the prompt dismissed" : "the keyring unlocked");
        std::optional<base::Bytes> read;
        KeychainOutcome outcome;
        auto reading = recordKeychainWork(keychain, [&read] { read = Keychain::current().read("com.mirelune.test", "a"); }, outcome);
        ASSERT_TRUE(testing::eventually([&] { return service.pendingPrompts() == 1; }, [] { testing::processEvents(); }));
        EXPECT_TRUE(mainThreadAnswers());
        EXPECT_FALSE(outcome.ended);
        service.answerPrompts(dismissed);
        ASSERT_TRUE(testing::eventually([&] { return outcome.ended; }, [] { testing::processEvents(); }));
        EXPECT_EQ(outcome.failureKind, dismissed ? std::optional(KeychainError::Kind::locked) : std::nullopt);
        EXPECT_EQ(read, dismissed ? std::nullopt : std::optional(base::Bytes{'k', '1'}));
    }
}

// Storing into a keyring left locked asks to unlock it first. Dismissed, nothing is stored and the
// write fails as a locked keyring; answered, the item is stored.
TEST(AsyncKeychainIntegrationTest, AWriteIntoALockedKeyringWaitsOnItsUnlockPromptAndADismissalIsALockedKeyring) {
    testing::ScopedHome home;
    testing::PrivateSessionBus bus;
    testing::PrivatePromptingSecretService service;
    service.addLockedItem("com.mirelune.test", "other", "o");
    Keychain::setCurrent(nullptr);
    AsyncKeychain keychain;
    for (const bool dismissed : {true, false}) {
        SCOPED_TRACE(dismissed ? "the prompt dismissed" : "the keyring unlocked");
        KeychainOutcome write;
        auto writing = recordKeychainWork(keychain, [] { Keychain::current().write("com.mirelune.test", "a", {'k', '2'}); }, write);
        ASSERT_TRUE(testing::eventually([&] { return service.pendingPrompts() == 1; }, [] { testing::processEvents(); }));
        service.answerPrompts(dismissed);
        ASSERT_TRUE(testing::eventually([&] { return write.ended; }, [] { testing::processEvents(); }));
        EXPECT_EQ(write.failureKind, dismissed ? std::optional(KeychainError::Kind::locked) : std::nullopt);
    }
    EXPECT_EQ(testing::run(keychain.run<std::optional<base::Bytes>>([] { return Keychain::current().read("com.mirelune.test", "a"); })),
              (base::Bytes{'k', '2'}));
}

}  // namespace
}  // namespace platform
