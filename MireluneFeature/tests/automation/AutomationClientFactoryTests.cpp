#include "LanguageModelFakeTest.h"

#include <mirelunefeature/automation/AutomationClientFactory.h>

#include <keelbase/settings/SonatraDefaults.h>

#include <platform/testing/InMemoryKeychain.h>
#include <platform/testing/Testing.h>

#include <atomic>
#include <thread>

namespace mirelunefeature {
namespace {

using KeychainOperation = platform::testing::InMemoryKeychain::Operation;

QCoro::Task<void> completeInto(std::shared_ptr<sonatra::ChatCompletionClient> chat, sonatra::ChatCompletionRequest request,
                               keelbase::ResolvedAIProvider provider, std::optional<sonatra::ChatCompletionResult>& result) {
    auto completing = chat->complete(request, provider.descriptor, provider.configuration);
    result = co_await std::move(completing);
}

// The automation's chat against the language-model fake, configured as "c1" with its key.
using AutomationChatClientIntegrationTest = testing::LanguageModelFakeTest;

// A keyring that must first ask the person holds the key's read: the event loop goes on
// meanwhile and nothing is sent; once the keychain answers, the call goes out with the key.
TEST_F(AutomationChatClientIntegrationTest, ACallWaitsOffTheMainThreadForItsKeyThenSendsIt) {
    fake.answer = "Opened the page.";
    const auto provider = keelbase::resolveAIProvider(dashboard.sonatraSettings().aiProviderConfigurations, "c1");
    ASSERT_TRUE(provider);
    harness.keychain->hold(KeychainOperation::read);
    // A read made on this thread would keep it until let through; the read is then let through
    // from elsewhere, late, and the call has ended before it is looked at.
    std::atomic<bool> lookedAt = false;
    std::thread lateRelease([&] {
        if (!platform::testing::eventually([&] { return lookedAt.load(); })) harness.keychain->release(KeychainOperation::read);
    });
    std::optional<sonatra::ChatCompletionResult> result;
    auto completing = completeInto(AutomationClientFactory::live(dashboard).makeChatClient(),
                                   sonatra::ChatCompletionRequest{.providerID = "c1", .modelID = "model-a", .userText = "open the page"}, *provider,
                                   result);
    const bool heldWhileTheLoopRuns = platform::testing::eventually(
        [&] { return harness.keychain->heldCount(KeychainOperation::read) == 1 && !result; }, [] { platform::testing::processEvents(); });
    lookedAt = true;
    lateRelease.join();
    EXPECT_TRUE(heldWhileTheLoopRuns);
    EXPECT_TRUE(fake.requests().empty()) << "nothing sent before the key is read";

    harness.keychain->release(KeychainOperation::read);
    ASSERT_TRUE(platform::testing::eventually([&] { return result.has_value(); }, [] { platform::testing::processEvents(); }));
    EXPECT_EQ(result->content, "Opened the page.");
    EXPECT_EQ(fake.requests().size(), 1u);
}

}  // namespace
}  // namespace mirelunefeature
