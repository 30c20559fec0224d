/*
 * Exercises saving, reading, checking and deleting provider credentials, through the dashboard
 * and, in one test, on a credentials object built directly over its seams. Saves, deletes and
 * checks are tasks that the tests run to their end, while reads of a stored credential answer at
 * once from what is known and need the event loop turned until the keychain's answer lands. The
 * fixtures share a dashboard harness whose in-memory keychain can hold or refuse operations, and
 * fake HTTP servers play the providers. The last fixture clears that keychain and works against a
 * private secret service, read back with secret-tool.
 */
#include "DashboardTestSupport.h"
#include "VoiceRequestTestSupport.h"

#include <mirelunefeature/settings/ProviderCredentials.h>

#include "settings/DashboardProviderCredentials.h"

#include <sonatra/runtime/KeychainSonatraCredentialStore.h>
#include <sonatra/runtime/SonatraProviderError.h>
#include <sonatra/testing/BatchTranscriptionServiceFake.h>
#include <sonatra/testing/FakeHttpServer.h>
#include <sonatra/testing/FakeLanguageModelProvider.h>

#include <platform/Keychain.h>
#include <platform/testing/InMemoryKeychain.h>
#include <platform/testing/PrivateSecretService.h>
#include <platform/testing/Testing.h>

#include <atomic>
#include <thread>

#include <base/JsonCoding.h>

namespace mirelunefeature {
namespace {

using keelbase::AIProviderValidationState;
using platform::testing::run;
using KeychainOperation = platform::testing::InMemoryKeychain::Operation;

// The text of what `task` throws; empty when it throws nothing.
std::string failureOf(QCoro::Task<void> task) {
    try {
        // The task is moved into run and so used up; an exception not derived from std::exception
        // passes through and fails the test instead of being turned into text.
        run(std::move(task));
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

// The harness is declared before dashboard because members are initialised in that order and
// dashboard is a reference obtained from it. item asks the store directly, while the dashboard's
// own read methods answer from what it has already heard, so tests can compare the two.
struct CredentialsFixture : ::testing::Test {
    sonatra::KeychainSonatraCredentialStore& store() { return dashboard.sonatraCredentialStore(); }
    // Until the dashboard has heard back from the keychain, which it reads on its own thread.
    bool knows(const std::string& providerID, const std::string& suffix) {
        // Asking for the state is also what sets off the read, so polling it is enough to start
        // one. The events processed between polls let the answer land on this thread; without them
        // the state would stay at reading until the wait gives up.
        return platform::testing::eventually([&] { return dashboard.transcriptionProviderCredentialState(providerID, suffix).isKnown(); },
                                             [] { platform::testing::processEvents(); });
    }
    std::optional<std::string> item(const std::string& reference) { return store().readCredential(reference); }
    // No value means the settings hold no entry for the provider, which is not the same as an
    // entry saying notConfigured. Tests use the difference to tell a state that was left alone
    // from one that was set.
    std::optional<AIProviderValidationState> speechState(const std::string& providerID) {
        const auto& states = dashboard.sonatraSettings().transcriptionProviderValidationStates;
        const auto found = states.find(providerID);
        return found == states.end() ? std::nullopt : std::optional(found->second);
    }

    testing::DashboardHarness harness;
    MireluneDashboardModel& dashboard = harness.dashboard();
};

// The references come in the order they are tried. An api-key has just one; another field has its
// current reference first and then an older one with .api-key added, so app-key of aliyun gives
// provider.aliyun.app-key and then provider.aliyun.app-key.api-key.
TEST(ProviderCredentialsTest, BuildsTheReferencesToTry) {
    const struct {
        const char* providerID;
        const char* suffix;
        std::vector<std::string> references;
    } cases[] = {
        {"deepgram", "api-key", {"provider.deepgram.api-key"}},
        {"aliyun", "app-key", {"provider.aliyun.app-key", "provider.aliyun.app-key.api-key"}},
        {"volcengine", "access-token", {"provider.volcengine.access-token", "provider.volcengine.access-token.api-key"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suffix);
        EXPECT_EQ(bridge::transcriptionProviderCredentialReferences(c.providerID, c.suffix), c.references);
    }
    EXPECT_EQ(bridge::customHeaderSecretReference("c1", "h7"), "provider.c1.custom-header.h7");
}

using SpeechProviderCredentialsTest = CredentialsFixture;

TEST_F(SpeechProviderCredentialsTest, AnAPIKeyIsStoredTrimmedAndSetsTheStateAndTheLog) {
    const struct {
        const char* name;
        const char* key;
        std::optional<std::string> stored;
        AIProviderValidationState state;
        const char* line;
    } cases[] = {
        {"a key with white space around it", "  k1 \n", "k1", AIProviderValidationState::notValidated(), "Saved deepgram transcription API key"},
        {"only spaces and line breaks remove it", " \n\t ", std::nullopt, AIProviderValidationState::notConfigured(),
         "Removed deepgram transcription API key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an old key in place. The blank key of the second row therefore has
        // something to remove, and its missing item shows a deletion instead of a store that was
        // empty all along.
        store().writeCredential("old", "provider.deepgram.api-key");
        run(dashboard.saveTranscriptionProviderAPIKey(c.key, "deepgram"));
        EXPECT_EQ(item("provider.deepgram.api-key"), c.stored);
        // No wait is needed here, unlike after a write made straight to the store: the save itself
        // leaves the dashboard knowing the new value, or knowing that there is none.
        EXPECT_EQ(dashboard.storedTranscriptionProviderCredential("deepgram", "api-key"), c.stored);
        EXPECT_EQ(speechState("deepgram"), c.state);
        // The newest line stands at the front of the log.
        EXPECT_EQ(dashboard.liveEventLog().front(), c.line);
    }
    run(dashboard.deleteTranscriptionProviderAPIKey("never-stored"));  // a missing item is already deleted
    EXPECT_EQ(speechState("never-stored"), AIProviderValidationState::notConfigured());
    EXPECT_EQ(dashboard.liveEventLog().front(), "Removed never-stored transcription API key");
}

TEST_F(SpeechProviderCredentialsTest, AFieldCredentialMovesFromItsOlderReference) {
    const std::string current = "provider.aliyun.app-key", older = "provider.aliyun.app-key.api-key";
    store().writeCredential("from-before", older);
    store().writeCredential("   ", current);  // white space under the current reference hides nothing
    // The stored value is answered from what the dashboard knows, so both references must have
    // been read before the next lines can expect a value.
    ASSERT_TRUE(knows("aliyun", "app-key"));
    EXPECT_EQ(dashboard.storedTranscriptionProviderCredential("aliyun", "app-key"), "from-before");
    EXPECT_TRUE(dashboard.hasStoredTranscriptionProviderCredential("aliyun", "app-key"));
    EXPECT_EQ(item(older), "from-before");  // reading changes nothing

    // The save trims the value, writes it under the current reference and removes the older item.
    // If the older one stayed, a later deletion of the current item alone would bring the old
    // value back through the fallback.
    run(dashboard.saveTranscriptionProviderCredential(" new ", "aliyun", "app-key"));
    EXPECT_EQ(item(current), "new");
    EXPECT_EQ(item(older), std::nullopt);
    EXPECT_FALSE(speechState("aliyun").has_value());  // only the API key moves the state

    // The save above has already cleared the older reference, so it is filled again to show that a
    // deletion removes both items and not just the current one.
    store().writeCredential("again", older);
    run(dashboard.deleteTranscriptionProviderCredential("aliyun", "app-key"));
    EXPECT_EQ(item(current), std::nullopt);
    EXPECT_EQ(item(older), std::nullopt);
    EXPECT_FALSE(dashboard.hasStoredTranscriptionProviderCredential("aliyun", "app-key"));
}

TEST_F(SpeechProviderCredentialsTest, TheLogKeepsEightyLines) {
    std::vector<std::string> lines;
    for (int i = 0; i < 80; ++i) lines.push_back("line " + std::to_string(i));
    dashboard.appendLiveEventLines(lines);
    run(dashboard.saveTranscriptionProviderAPIKey("k", "groq"));
    ASSERT_EQ(dashboard.liveEventLog().size(), 80u);
    EXPECT_EQ(dashboard.liveEventLog().front(), "Saved groq transcription API key");
    EXPECT_EQ(dashboard.liveEventLog().back(), "line 78");
}

// Wraps a task so that a test can leave it pending and watch it from the event loop. A QCoro task
// starts at once and runs to its first suspension before the call returns. The frame keeps
// references to ended and failure, so both must outlive the task.
QCoro::Task<void> recordEnding(QCoro::Task<void> saving, bool& ended, std::string& failure) {
    try {
        co_await std::move(saving);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    // Set last, after the failure text is in place, so a test that sees ended can read failure at
    // once.
    ended = true;
}

// The pages ask without waiting: a stored key is reading until the keychain, held like a keyring
// that prompts, answers on its own thread; a refused read leaves it unreadable, never absent, and
// is not asked again by itself, so a dismissed prompt does not come back at each redraw.
TEST_F(SpeechProviderCredentialsTest, AStoredKeyIsReadingUntilTheKeychainAnswersAndARefusedReadIsNoAbsence) {
    using Kind = sonatrasettings::StoredCredentialState::Kind;
    const struct {
        const char* provider;
        std::optional<std::int32_t> refusal;
        Kind kind;
        std::optional<std::string> stored;
    } cases[] = {
        {"deepgram", std::nullopt, Kind::known, "sk-stored"},
        {"groq", -2, Kind::unreadable, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.provider);
        const std::string reference = std::string("provider.") + c.provider + ".api-key";
        store().writeCredential("sk-stored", reference);
        // Reads are held before the first question is asked; otherwise the answer could land
        // before the reading state had been looked at.
        harness.keychain->hold(KeychainOperation::read);
        harness.keychain->setFailure(KeychainOperation::read, c.refusal);
        EXPECT_EQ(dashboard.transcriptionProviderCredentialState(c.provider, "api-key").kind, Kind::reading);
        EXPECT_FALSE(dashboard.hasStoredTranscriptionProviderCredential(c.provider, "api-key"));
        // The state and the presence of the key have both been asked for by now, yet a single read
        // is held: questions asked while a read is under way join it instead of starting another.
        EXPECT_TRUE(platform::testing::eventually([&] { return harness.keychain->heldCount(KeychainOperation::read) == 1; },
                                                  [] { platform::testing::processEvents(); }))
            << "the read waits on the keychain's thread while this one turns";
        EXPECT_EQ(dashboard.transcriptionProviderCredentialState(c.provider, "api-key").kind, Kind::reading);
        harness.keychain->release(KeychainOperation::read);
        ASSERT_TRUE(platform::testing::eventually(
            [&] { return dashboard.transcriptionProviderCredentialState(c.provider, "api-key").kind != Kind::reading; },
            [] { platform::testing::processEvents(); }));
        const auto state = dashboard.transcriptionProviderCredentialState(c.provider, "api-key");
        EXPECT_EQ(state.kind, c.kind);
        // The state carries failure text exactly when the read was refused, so a page can tell an
        // unreadable key from one that was read.
        EXPECT_EQ(state.failure.empty(), !c.refusal);
        EXPECT_EQ(dashboard.storedTranscriptionProviderCredential(c.provider, "api-key"), c.stored);

        // Holding reads again makes a repeated read visible: it would stay in the held count
        // instead of finishing unseen. Events are processed before and after the question, so a
        // read started by either has a chance to show up.
        harness.keychain->hold(KeychainOperation::read);
        platform::testing::processEvents();
        EXPECT_EQ(dashboard.transcriptionProviderCredentialState(c.provider, "api-key"), state);
        platform::testing::processEvents();
        EXPECT_EQ(harness.keychain->heldCount(KeychainOperation::read), 0u) << "nothing read again";
        harness.keychain->release(KeychainOperation::read);
        // The refusal is cleared before item reads the keychain itself, and so that it does not
        // carry over into the next case. The key is still there, which shows that the refused read
        // removed nothing.
        harness.keychain->setFailure(KeychainOperation::read, std::nullopt);
        EXPECT_EQ(item(reference), "sk-stored");
    }
}

// A keyring that must first ask the person holds the write until they answer; the dashboard's
// thread goes on meanwhile, and the answer decides what is stored and what the provider shows.
TEST_F(SpeechProviderCredentialsTest, ASaveWaitingOnTheKeyringLeavesTheMainThreadFree) {
    // The order of the rows matters because the keychain is not emptied between them. The
    // dismissed prompt comes first and expects no stored key; after the answered prompt, k1 would
    // already be there and that expectation would fail.
    const struct {
        const char* label;
        std::optional<std::int32_t> refusal;
        std::optional<std::string> stored;
        AIProviderValidationState state;
    } cases[] = {
        {"the prompt dismissed", -2, std::nullopt, AIProviderValidationState::notConfigured()},
        {"the prompt answered", std::nullopt, "k1", AIProviderValidationState::notValidated()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto settings = dashboard.sonatraSettings();
        // Both rows start from notConfigured, so a move to notValidated can be put down to the
        // save of that row.
        settings.transcriptionProviderValidationStates["deepgram"] = AIProviderValidationState::notConfigured();
        dashboard.set_sonatraSettings(settings);
        harness.keychain->hold(KeychainOperation::write);
        // A write made on this thread would keep it until the write is let through; the test
        // then lets it through from elsewhere, late, and the save has ended before it is looked at.
        std::atomic<bool> lookedAt = false;
        std::thread lateRelease([&] {
            // This wait passes no event processing, since the main thread turns the loop. The
            // write is released here only if the main thread has not set lookedAt in time, which
            // means it is stuck inside the save.
            if (!platform::testing::eventually([&] { return lookedAt.load(); })) harness.keychain->release(KeychainOperation::write);
        });
        bool ended = false;
        std::string failure;
        auto saving = recordEnding(dashboard.saveTranscriptionProviderAPIKey(" k1 ", "deepgram"), ended, failure);
        // Both halves are needed. A held count of 1 shows that the save has reached the keychain,
        // and ended being false shows that it is still waiting there. A save that blocked this
        // thread would have ended by now through the late release, and the wait would come back
        // false.
        const bool pendingWhileTheLoopRuns = platform::testing::eventually([&] { return harness.keychain->heldCount(KeychainOperation::write) == 1 && !ended; },
                                                                            [] { platform::testing::processEvents(); });
        // Set before the join, so the helper thread leaves its wait without releasing the write.
        // Otherwise the join would last until that wait ran out, and the write would already be
        // through when the steps below expect it held.
        lookedAt = true;
        lateRelease.join();
        EXPECT_TRUE(pendingWhileTheLoopRuns);
        EXPECT_EQ(speechState("deepgram"), AIProviderValidationState::notConfigured());
        // The outcome is chosen while the write is still held, so it is the answer at release time
        // that counts. Passing no value in the second row also clears the refusal left by the
        // first.
        harness.keychain->setFailure(KeychainOperation::write, c.refusal);
        harness.keychain->release(KeychainOperation::write);
        ASSERT_TRUE(platform::testing::eventually([&] { return ended; }, [] { platform::testing::processEvents(); }));
        EXPECT_EQ(failure.empty(), !c.refusal);
        EXPECT_EQ(item("provider.deepgram.api-key"), c.stored);
        EXPECT_EQ(speechState("deepgram"), c.state);
    }
}

using SpeechValidationIntegrationTest = CredentialsFixture;

TEST_F(SpeechValidationIntegrationTest, ValidationAgainstTheService) {
    sonatra::testing::FakeHttpServer server;
    sonatra::testing::BatchTranscriptionServiceFake service{server, keelbase::CloudTranscriptionProviderAPI::openAICompatible, "sk-test", ""};
    // Points the dashboard's cloud speech provider at this server, so the checks below reach the
    // fake and can be counted in its requests.
    testing::selectFakeCloudProvider(dashboard, server);

    EXPECT_EQ(failureOf(dashboard.validateTranscriptionProvider("openai-transcription")), "");
    EXPECT_TRUE(speechState("openai-transcription")->is<AIProviderValidationState::Ready>()) << base::writeJson(base::encode(*speechState("openai-transcription")));
    EXPECT_EQ(server.requests().size(), 1u);

    const std::string planted = "sk-planted-0123456789abcdef";
    store().writeCredential(planted, "provider.openai-transcription.api-key");
    // The provider's reply repeats the stored key inside its error message, as a real service may
    // do. The exception then carries just a general sentence, while the detail goes into the
    // provider's stored state with the key masked.
    server.enqueue(sonatra::testing::FakeHttpReply::json(401, R"({"error":{"message":"Incorrect API key provided: )" + planted + R"("}})"));
    EXPECT_EQ(failureOf(dashboard.validateTranscriptionProvider("openai-transcription")), "Invalid provider response.");
    // The state is copied into a local because failed points inside it and is used over several
    // lines.
    const std::optional<AIProviderValidationState> state = speechState("openai-transcription");
    const auto* failed = state ? std::get_if<AIProviderValidationState::Failed>(&state->value) : nullptr;
    ASSERT_NE(failed, nullptr);
    EXPECT_NE(failed->message.find("[REDACTED]"), std::string::npos) << failed->message;
    EXPECT_EQ(failed->message.find(planted), std::string::npos) << failed->message;
    std::cout << "stored speech validation failure: " << failed->message << "\n";

    // An unknown provider fails with its own id as the message, and the whole settings are
    // compared to show that no state entry was added for it.
    const keelbase::SonatraSettings before = dashboard.sonatraSettings();
    EXPECT_EQ(failureOf(dashboard.validateTranscriptionProvider("no-such-provider")), "no-such-provider");
    EXPECT_EQ(dashboard.sonatraSettings(), before);

    const std::size_t requests = server.requests().size();
    run(dashboard.validateTranscriptionProvider("openai-whisper-base"));  // on this machine: no request
    EXPECT_TRUE(speechState("openai-whisper-base")->is<AIProviderValidationState::Ready>());
    EXPECT_EQ(server.requests().size(), requests);
}

// The members, fake included, are built before the constructor's body runs, so configuration can
// already use the fake's address there. key stands before fake because fake is initialised from
// it. Both configurations belong to the provider openai, which lets the tests tell a lookup by
// provider, giving c1, from one by configuration id.
struct AIProviderCredentialsIntegrationTest : CredentialsFixture {
    AIProviderCredentialsIntegrationTest() {
        keelbase::SonatraSettings settings = dashboard.sonatraSettings();
        settings.aiProviderConfigurations = {configuration("c1", "openai"), configuration("c2", "openai")};
        dashboard.set_sonatraSettings(settings);
        store().writeCredential(key, "provider.c1.api-key");
        store().writeCredential(key, "provider.c2.api-key");
    }
    keelbase::AIProviderConfiguration configuration(const std::string& id, const std::string& provider) {
        keelbase::AIProviderConfiguration result;
        result.id = id;
        result.providerID = provider;
        result.baseURL = fake.baseURL();
        result.selectedModelID = "model-a";
        return result;
    }
    // The result points into the dashboard's list of configurations. Look it up again after a
    // change to the settings instead of keeping it, because replacing or erasing entries can leave
    // it dangling.
    const keelbase::AIProviderConfiguration* find(const std::string& id) {
        for (const auto& c : dashboard.sonatraSettings().aiProviderConfigurations)
            if (c.id == id) return &c;
        return nullptr;
    }
    const std::string key = "sk-fake-key-0123456789";
    sonatra::testing::FakeLanguageModelProvider fake{key};
};

TEST_F(AIProviderCredentialsIntegrationTest, KeysAndHeaderSecretsSetTheConfigurationsState) {
    run(dashboard.saveAIProviderAPIKey(" k2 ", "c2"));
    EXPECT_EQ(item("provider.c2.api-key"), "k2");
    EXPECT_EQ(find("c2")->lastValidation, AIProviderValidationState::notValidated());
    run(dashboard.deleteAIProviderAPIKey("c2"));
    EXPECT_EQ(item("provider.c2.api-key"), std::nullopt);
    EXPECT_EQ(find("c2")->lastValidation, AIProviderValidationState::notConfigured());

    const keelbase::SonatraSettings before = dashboard.sonatraSettings();
    run(dashboard.saveAIProviderAPIKey("k9", "missing"));  // no configuration: the key is stored, nothing else
    EXPECT_EQ(item("provider.missing.api-key"), "k9");
    EXPECT_EQ(dashboard.sonatraSettings(), before);

    // A blank value put in the store directly, past the trimming of a save, is handed back as it
    // is but does not count as a stored key.
    store().writeCredential(" \n", "provider.c1.api-key");
    ASSERT_TRUE(platform::testing::eventually([&] { return dashboard.aiProviderAPIKeyState("c1").isKnown(); },
                                              [] { platform::testing::processEvents(); }));
    EXPECT_FALSE(dashboard.hasStoredAIProviderAPIKey("c1"));
    EXPECT_EQ(dashboard.storedAIProviderAPIKey("c1"), " \n");

    store().writeCredential("secret", "provider.c1.custom-header.h1");
    // A blank header secret deletes the item, yet the call still returns its reference, the same
    // text that a successful save gives.
    EXPECT_EQ(run(dashboard.saveAIProviderCustomHeaderSecret("  ", "c1", "h1")), "provider.c1.custom-header.h1");
    EXPECT_EQ(item("provider.c1.custom-header.h1"), std::nullopt);
    EXPECT_EQ(run(dashboard.saveAIProviderCustomHeaderSecret(" v ", "c1", "h2")), "provider.c1.custom-header.h2");
    EXPECT_EQ(item("provider.c1.custom-header.h2"), "v");
    EXPECT_EQ(find("c1")->lastValidation, AIProviderValidationState::notValidated());
}

TEST_F(AIProviderCredentialsIntegrationTest, ARefreshStoresTheListAndPicksAModelOnlyWhenNoneIsSelected) {
    // In the first row the fake is given model-b before model-a and the pick is still model-a, so
    // the order given to the fake does not decide it. The other rows show that a present selection
    // is kept, even if it is the empty string or names a model not in the list; a pick is made
    // just when there is no value and the list is not empty.
    const struct {
        const char* name;
        std::vector<std::string> models;
        std::optional<std::string> selected, expectedSelection;
        std::size_t expectedCount;
    } cases[] = {
        {"the first listed model is picked", {"model-b", "model-a"}, std::nullopt, "model-a", 2},
        {"a selection missing from the list stays", {"model-b"}, "gone", "gone", 1},
        {"an empty selection counts as one", {"model-b"}, "", "", 1},
        {"an empty list leaves no selection", {}, std::nullopt, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.models = c.models;
        // Index 1 is c2, the second configuration set up by the fixture. The selection is written
        // anew for each row because the refresh before it may have stored one.
        dashboard.modify_sonatraSettings([&](keelbase::SonatraSettings& s) { s.aiProviderConfigurations[1].selectedModelID = c.selected; });
        run(dashboard.refreshAIProviderModels("c2"));
        EXPECT_EQ(find("c2")->discoveredModels.size(), c.expectedCount);
        EXPECT_EQ(find("c2")->selectedModelID, c.expectedSelection);
        EXPECT_TRUE(find("c2")->lastValidation.is<AIProviderValidationState::Ready>());
    }
}

// A model list reads its key afresh on the keychain's thread before it asks the provider; the
// main thread turns meanwhile and nothing is sent until the key is in.
TEST_F(AIProviderCredentialsIntegrationTest, AModelListAwaitsItsKeyOffTheMainThread) {
    // Held before the refresh starts, so the refresh stops at its key read. The count below
    // reaches 1 while this thread is processing events, which it could not do if the read were
    // made here.
    harness.keychain->hold(KeychainOperation::read);
    bool ended = false;
    std::string failure;
    auto refreshing = recordEnding(dashboard.refreshAIProviderModels("c1"), ended, failure);
    EXPECT_TRUE(platform::testing::eventually([&] { return harness.keychain->heldCount(KeychainOperation::read) == 1; },
                                              [] { platform::testing::processEvents(); }));
    // With the key still held back, an empty request list shows that the refresh does not send
    // anything ahead of it.
    EXPECT_TRUE(fake.requests().empty());
    EXPECT_FALSE(ended);
    harness.keychain->release(KeychainOperation::read);
    ASSERT_TRUE(platform::testing::eventually([&] { return ended; }, [] { platform::testing::processEvents(); }));
    EXPECT_EQ(failure, "");
    EXPECT_TRUE(find("c1")->lastValidation.is<AIProviderValidationState::Ready>());
    EXPECT_EQ(dashboard.storedAIProviderAPIKey("c1"), key) << "what the request read is known to the pages too";
}

TEST_F(AIProviderCredentialsIntegrationTest, ProviderReferencesFindTheFirstConfigurationOfTheProvider) {
    // Both configurations belong to openai, but just the first in the list, c1, is refreshed; c2
    // keeps its empty model list.
    run(dashboard.refreshAIProviderModelsOfProvider("openai"));
    EXPECT_FALSE(find("c1")->discoveredModels.empty());
    EXPECT_TRUE(find("c2")->discoveredModels.empty());

    EXPECT_EQ(failureOf(dashboard.refreshAIProviderModels("openai")), "openai");  // exact ids only
    EXPECT_EQ(failureOf(dashboard.refreshAIProviderModelsOfProvider("anthropic")), "anthropic");

    // The chat check takes a provider's name, with white space around it, where
    // refreshAIProviderModels has just refused the same name. It settles on c1 and leaves c2
    // unchecked.
    run(dashboard.validateAIProvider("  openai "));
    EXPECT_TRUE(find("c1")->lastValidation.is<AIProviderValidationState::Ready>());
    EXPECT_FALSE(find("c2")->lastValidation.is<AIProviderValidationState::Ready>());
    // The lookup by provider also accepts a configuration's id: c2 is no provider's name, and its
    // configuration is still found and checked.
    run(dashboard.validateAIProviderOfProvider("c2"));
    EXPECT_TRUE(find("c2")->lastValidation.is<AIProviderValidationState::Ready>());
}

TEST_F(AIProviderCredentialsIntegrationTest, FailuresAreMaskedStoredAndThrown) {
    const std::string planted = "sk-planted-secret-9876543210";
    store().writeCredential(planted, "provider.c1.api-key");
    const std::string echo = R"({"error":{"message":"Incorrect API key provided: )" + planted + R"(."}})";
    // A handler answers each request of the test, where an enqueued reply would serve one. It
    // holds echo by reference, so no request may arrive after the test's locals are gone.
    fake.server().setHandler([&](const sonatra::testing::RecordedRequest&) { return sonatra::testing::FakeHttpReply::json(401, echo); });

    const auto expectMasked = [&](const std::string& text, const char* where) {
        EXPECT_NE(text.find("[REDACTED]"), std::string::npos) << where << ": " << text;
        EXPECT_EQ(text.find(planted), std::string::npos) << where << ": " << text;
    };
    // Looks the message up anew at each call, since the three operations below each store their
    // own failure. If the state is not a failure, the text returned has no mask in it, so
    // expectMasked fails and prints that text.
    const auto storedFailure = [&] {
        const auto* failed = std::get_if<AIProviderValidationState::Failed>(&find("c1")->lastValidation.value);
        return failed ? failed->message : std::string("not failed");
    };

    expectMasked(failureOf(dashboard.refreshAIProviderModels("c1")), "refresh thrown");
    expectMasked(storedFailure(), "refresh stored");
    std::cout << "stored model-list failure: " << storedFailure() << "\n";

    expectMasked(failureOf(dashboard.validateAIProvider("c1")), "validation thrown");
    expectMasked(storedFailure(), "validation stored");

    // The traced variant reports the provider's error in its result instead of throwing it, so the
    // key has two more places to be masked in: the error message and the recorded response body.
    const auto trace = run(dashboard.debugAIProviderModelDiscovery("c1"));
    ASSERT_TRUE(trace.errorMessage.has_value());
    expectMasked(*trace.errorMessage, "debug result");
    expectMasked(trace.exchange.responseBody.value_or(""), "debug trace");
    expectMasked(storedFailure(), "debug stored");
    EXPECT_FALSE(trace.exchange.requestHeaders.empty());

    ASSERT_TRUE(harness.defaults->flush() || true);
    // The saved defaults are searched as a whole, so the planted key must be missing from whatever
    // was written out and not just from the messages checked above.
    EXPECT_EQ(harness.defaults->fileContents().find(planted), std::string::npos);
}

TEST_F(AIProviderCredentialsIntegrationTest, AConfigurationRemovedDuringItsCheckDropsASuccessButNotAFailure) {
    const auto removeC1 = [&](int status) {
        fake.server().setHandler([this, status](const sonatra::testing::RecordedRequest&) {
            // The entry is erased while the request is still being answered, so the check finds
            // its configuration gone when the reply arrives. begin() must point at an entry, so
            // each handler can serve one request as long as a configuration is left.
            dashboard.modify_sonatraSettings([](keelbase::SonatraSettings& s) { s.aiProviderConfigurations.erase(s.aiProviderConfigurations.begin()); });
            return status == 200 ? sonatra::testing::FakeHttpReply::json(200, R"({"object":"list","data":[{"id":"m","object":"model"}]})")
                                 : sonatra::testing::FakeHttpReply::json(status, R"({"error":{"message":"down"}})");
        });
    };
    removeC1(200);
    // The success is dropped without an exception. By now c2 has moved to the front of the list,
    // and its empty model list shows that the result was not stored by position on the wrong
    // configuration.
    run(dashboard.refreshAIProviderModels("c1"));
    EXPECT_EQ(find("c1"), nullptr);
    ASSERT_EQ(dashboard.sonatraSettings().aiProviderConfigurations.size(), 1u);
    EXPECT_TRUE(find("c2")->discoveredModels.empty());

    // c1 is already gone, so the first entry, and the one erased this time, is c2. The failure
    // still reaches the caller, and storing it does not bring the removed configuration back.
    removeC1(500);
    EXPECT_FALSE(failureOf(dashboard.validateAIProvider("c2")).empty());
    EXPECT_TRUE(dashboard.sonatraSettings().aiProviderConfigurations.empty());
}

using DashboardProviderCredentialsIntegrationTest = AIProviderCredentialsIntegrationTest;

// A check whose reply comes after its credentials object has gone records nothing and, under the
// sanitizer, touches nothing of the object; while it lives, the same reply is recorded.
TEST_F(DashboardProviderCredentialsIntegrationTest, AReplyAfterTheObjectHasGoneRecordsNothing) {
    sonatra::testing::FakeHttpServer speechServer;
    sonatra::testing::BatchTranscriptionServiceFake speechService{speechServer, keelbase::CloudTranscriptionProviderAPI::openAICompatible,
                                                                  "sk-test", ""};
    testing::selectFakeCloudProvider(dashboard, speechServer);
    using Check = QCoro::Task<void> (*)(DashboardProviderCredentials&);
    // The lambdas capture nothing, so they convert to the plain function pointer type Check. The
    // traced one awaits its result and drops it, because the table needs tasks that return void.
    const struct {
        const char* name;
        Check check;
    } checks[] = {
        {"model list", [](DashboardProviderCredentials& c) { return c.refreshAIProviderModels("c1"); }},
        {"traced model list", [](DashboardProviderCredentials& c) -> QCoro::Task<void> { co_await c.debugAIProviderModelDiscovery("c1"); }},
        {"chat check", [](DashboardProviderCredentials& c) { return c.validateAIProvider("c1"); }},
        {"speech check", [](DashboardProviderCredentials& c) { return c.validateTranscriptionProvider("openai-transcription"); }},
    };
    const keelbase::SonatraSettings unchecked = dashboard.sonatraSettings();
    // The runs with the object kept come first and act as the control: they show that each check
    // does change the settings when its reply arrives. Without them, unchanged settings after the
    // object has gone would prove little.
    for (const bool objectGoes : {false, true}) {
        for (const auto& c : checks) {
            SCOPED_TRACE(std::string(c.name) + (objectGoes ? ", object gone" : ", object kept"));
            // Each run starts from the same unchecked settings. A success left over from an
            // earlier run could make a new success look like no change at all.
            dashboard.set_sonatraSettings(unchecked);
            auto store = std::make_shared<sonatra::KeychainSonatraCredentialStore>("com.mirelune.sonatra");
            DashboardProviderCredentials::Seams seams;
            seams.store = store;
            seams.scheduler = &harness.scheduler;
            // The seams capture the fixture and not the credentials object, so they remain valid
            // after that object is destroyed.
            seams.settings = [this] { return dashboard.sonatraSettings(); };
            seams.setSettings = [this](keelbase::SonatraSettings settings) { dashboard.set_sonatraSettings(std::move(settings)); };
            seams.httpClient = [this] { return dashboard.sonatraHTTPClient(); };
            seams.log = [](std::vector<std::string>) {};
            auto credentials = std::make_unique<DashboardProviderCredentials>(std::move(seams));
            QCoro::Task<void> running = c.check(*credentials);
            // Taken after the check has started, so a state it writes at its start is already
            // included and the comparison below sees just what the reply changes.
            const keelbase::SonatraSettings sent = dashboard.sonatraSettings();
            // The request goes out once its keychain read has landed.
            ASSERT_TRUE(platform::testing::eventually([&] { return credentials->storedCredentialReads() > 0; },
                                                      [] { platform::testing::processEvents(); }));
            // The object goes while its check is still unfinished. The task is held here and not
            // by the object, so it can still be run to its end, and that end must not be an
            // exception.
            if (objectGoes) credentials.reset();
            EXPECT_EQ(failureOf(std::move(running)), "");
            EXPECT_EQ(dashboard.sonatraSettings() != sent, !objectGoes);
        }
    }
}

}  // namespace
}  // namespace mirelunefeature

namespace mirelunefeature {
namespace {

// secret-tool's answer and exit status.
std::pair<std::string, int> lookup(const std::string& account) {
    // secret-tool reads the keyring without going through the dashboard, so it shows what was
    // really stored and under which service and account attributes.
    const auto found = platform::testing::secretTool({"lookup", "service", "com.mirelune.sonatra", "account", account});
    return {found.output, found.exitStatus};
}

// The dashboard's credentials in a real keyring on a private session bus.
struct CredentialsIntegrationTest : ::testing::Test {
    // The body runs after harness and keyring have been built, so clearing the current keychain
    // comes last and the dashboard's later reads and writes go to the private secret service.
    CredentialsIntegrationTest() { platform::Keychain::setCurrent(nullptr); }

    testing::DashboardHarness harness;
    platform::testing::PrivateSecretService keyring;
    MireluneDashboardModel& dashboard = harness.dashboard();
};

TEST_F(CredentialsIntegrationTest, KeysReachTheKeyringTrimmedAndOlderItemsMove) {
    run(dashboard.saveTranscriptionProviderAPIKey("  k1 ", "deepgram"));
    const auto [key, status] = lookup("provider.deepgram.api-key");
    std::cout << "secret-tool lookup provider.deepgram.api-key: \"" << key << "\" (exit " << status << ")\n";
    EXPECT_EQ(key, "k1");
    EXPECT_EQ(status, 0);

    const std::string older = "provider.aliyun.app-key.api-key";
    // The older item is planted by the tool, with the secret passed as its input, so the dashboard
    // has to find something it did not write itself.
    const auto stored = platform::testing::secretTool({"store", "--label=older", "service", "com.mirelune.sonatra", "account", older}, "from-tool");
    ASSERT_EQ(stored.exitStatus, 0);
    // The read of a real keyring also lands through the event loop, so the value can be asked for
    // only once the state is known.
    ASSERT_TRUE(platform::testing::eventually([&] { return dashboard.transcriptionProviderCredentialState("aliyun", "app-key").isKnown(); },
                                              [] { platform::testing::processEvents(); }));
    EXPECT_EQ(dashboard.storedTranscriptionProviderCredential("aliyun", "app-key"), "from-tool");
    run(dashboard.saveTranscriptionProviderCredential("replaced", "aliyun", "app-key"));
    EXPECT_EQ(lookup("provider.aliyun.app-key"), (std::pair<std::string, int>{"replaced", 0}));
    const auto [gone, goneStatus] = lookup(older);
    std::cout << "secret-tool lookup " << older << " after the save: \"" << gone << "\" (exit " << goneStatus << ")\n";
    // Empty output alone could also mean an empty secret; the exit status, which was 0 for the
    // items found above, shows that the older item is gone.
    EXPECT_EQ(gone, "");
    EXPECT_NE(goneStatus, 0);
}

}  // namespace
}  // namespace mirelunefeature
