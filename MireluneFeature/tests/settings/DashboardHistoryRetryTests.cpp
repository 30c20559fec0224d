/*
 * Covers retrying failed history entries, from the small text and ticket helpers up to a full
 * dashboard talking to fake HTTP services. A whole retry sends the stored recording to the speech
 * fake, cleans the transcript, polishes it where the kind asks for that and writes the result over
 * the entry; a language-model retry starts from the stored text and asks the chat fake alone. The
 * tests put an entry in the store, run or hold a retry, then compare the complete stored entry,
 * the loaded page and the number of requests. The simulated clock is moved between steps because a
 * retry that writes its outcome also gives the entry a new creation time.
 */
#include "DeliveryTestSupport.h"
#include "VoiceRequestTestSupport.h"

#include <mirelunefeature/automation/DashboardAutomation.h>
#include <mirelunefeature/settings/HistoryRetries.h>

#include <mirelunestorage/VoiceOperationHistoryStore.h>
#include <sonatra/runtime/SonatraError.h>
#include <sonatra/testing/BatchTranscriptionServiceFake.h>
#include <sonatra/testing/FakeHttpServer.h>
#include <sonatra/testing/FakeLanguageModelProvider.h>

#include <base/JsonCoding.h>
#include <platform/testing/Testing.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>

namespace mirelunefeature {
namespace {

using Entry = keelbase::VoiceOperationHistoryEntry;
using Failure = keelbase::VoiceOperationHistoryFailureStatus;
using keelbase::AIAutomationMethod;
using keelbase::VoiceOperationHistoryKind;
using API = keelbase::CloudTranscriptionProviderAPI;

// The cleaned transcript wins if something is left after trimming; otherwise the recognised one is
// trimmed and used. With both blank there is no text at all, which is told apart from an empty
// string.
TEST(HistoryRetryTextTest, TheLanguageModelRetryRunsOnTheCleanedTextElseTheRecognisedOne) {
    struct Case {
        const char* name;
        std::optional<std::string> cleaned;
        std::string original;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"cleaned, trimmed", " tidy words\n", "raw words", "tidy words"},
        {"cleaned blank falls back", " \n", " raw words ", "raw words"},
        {"no cleaned text", std::nullopt, "raw words", "raw words"},
        {"nothing but white space", "  ", "\t", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entry entry;
        entry.cleanedTranscript = c.cleaned;
        entry.originalTranscript = c.original;
        EXPECT_EQ(bridge::cleanedTranscriptForRetry(entry), c.text);
    }
}

// A retry takes a ticket at its start and asks about it before writing. The ticket reports a
// deletion of its own entry or a clearing of everything since then, and ignores deletions of other
// entries.
TEST(HistoryRetryTextTest, ARetryLearnsWhatWasDeletedWhileItRan) {
    const base::UUID first = base::UUID::random();
    const base::UUID second = base::UUID::random();
    struct Case {
        const char* name;
        std::function<void(bridge::HistoryRetryTracker&)> meanwhile;
        bool gone;
    };
    const Case cases[] = {
        {"nothing deleted", [](auto&) {}, false},
        {"another entry deleted", [&](auto& tracker) { tracker.entryDeleted(second); }, false},
        {"its entry deleted", [&](auto& tracker) { tracker.entryDeleted(first); }, true},
        {"everything cleared", [](auto& tracker) { tracker.allCleared(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bridge::HistoryRetryTracker tracker;
        tracker.entryDeleted(first);  // before the retry: the store no longer has it to retry anyway
        const auto ticket = tracker.begin(first);
        c.meanwhile(tracker);
        EXPECT_EQ(tracker.isGone(ticket), c.gone);
        // Ends the retry, after which the same id is begun again: a deletion seen by the first
        // ticket must not count against the second.
        tracker.end();
        EXPECT_FALSE(tracker.isGone(tracker.begin(first))) << "a later retry starts afresh";
    }
}

const std::string heard = "hello from the remote";  // what the speech fake answers
const std::string chatKey = "sk-fake-key-0123456789";
// Stored as the speech provider's credential in one test and echoed by its fake reply, so the
// stored message can be searched for it.
const std::string plantedKey = "sk-planted-9f8e7d6c5b4a3f2e1d0c";

// A dashboard whose speech provider is the batch fake on 127.0.0.1 and whose prompts and
// automation instructions go to the chat fake, with its real automation side and a history of
// failed entries whose recordings sox made.
class DashboardHistoryRetryIntegrationTest : public ::testing::Test {
protected:
    // Before the dashboard is made: its real automation side, and a clock at a date of today.
    static bool prepare(testing::DashboardHarness& harness) {
        // The factory is used when the dashboard is made, so replacing it later would have no
        // effect on this one.
        harness.environment().makeVoiceAutomationHandling = [](MireluneDashboardModel& model) {
            return std::make_unique<DashboardAutomation>(model, AutomationClientFactory::live(model));
        };
        harness.scheduler.setNow(base::Date::fromUnixSeconds(1'800'000'000));
        return true;
    }
    // Runs after all members are built, so both fakes exist by the time the dashboard is pointed
    // at them.
    void SetUp() override {
        testing::selectFakeCloudProvider(dashboard, server);
        testing::useChatFake(dashboard, chat, chatKey);
        testing::useTidyPrompt(dashboard);
    }

    // A stored entry made `age` seconds ago with `failure`, and a sox recording unless told otherwise.
    Entry addEntry(VoiceOperationHistoryKind kind, std::optional<Failure> failure, bool withRecording = true, double age = 3600) {
        Entry entry;
        entry.id = base::UUID::random();
        entry.kind = kind;
        // Dated back from the simulated now, so the default entry is an hour old and a retry's new
        // time can't be mistaken for the old one.
        entry.createdAt = harness.scheduler.now().addingSeconds(-age);
        // The misspelt text differs from what the speech fake answers, so a field that a retry
        // failed to replace shows up in the comparison.
        entry.originalTranscript = "helo from the remot";
        entry.cleanedTranscript = "helo from the remot";
        entry.finalText = "helo from the remot";
        entry.modelID = "model-before";
        entry.providerID = "provider-before";
        entry.asrDurationMilliseconds = 870;
        entry.speechDurationSeconds = 1.0;
        // Named even when no file is made: that gives an entry whose recording is missing, as
        // opposed to one that names none.
        entry.audioRecordingFilename = entry.id.uuidString() + ".wav";
        entry.failureStatus = std::move(failure);
        if (withRecording) {
            mirelunestorage::VoiceOperationHistoryStore::ensureAudioDirectoryExists();
            const auto file = *mirelunestorage::VoiceOperationHistoryStore::audioRecordingURL(*entry.audioRecordingFilename);
            // Needs sox on the machine. It writes one second of a 440 Hz tone as 16 kHz, 16-bit
            // mono, and its output is shown if it fails.
            const auto made = platform::testing::runCommand("sox -n -r 16000 -c 1 -b 16 -e signed-integer '" + file.string() +
                                                            "' synth 1 sine 440 vol 0.3");
            EXPECT_EQ(made.exitStatus, 0) << made.output;
        }
        dashboard.voiceOperationHistoryStore()->append(entry);
        dashboard.refreshVoiceOperationHistoryEntries();
        return entry;
    }
    Entry addAutomationEntry(std::optional<AIAutomationMethod> method, Failure failure) {
        Entry entry = addEntry(VoiceOperationHistoryKind::aiAutomation, std::move(failure));
        entry.automationMethod = method;
        // Appended a second time under the same id, now with the method. The tests count on this
        // replacing the first version, since `stored` returns the first match it finds.
        dashboard.voiceOperationHistoryStore()->append(entry);
        dashboard.refreshVoiceOperationHistoryEntries();
        return entry;
    }
    std::optional<Entry> stored(const base::UUID& id) {
        // Reads the store and not the dashboard's page, so it tells what was saved whatever the
        // page shows. It looks at the first 100 entries, which is ample for these tests.
        for (const Entry& entry : dashboard.voiceOperationHistoryStore()->loadEntries(100, 0))
            if (entry.id == id) return entry;
        return std::nullopt;
    }
    // Runs a retry to its end; the id has left the retrying set however it ended.
    void retryWhole(const base::UUID& id) {
        // Drives the coroutine until it finishes, so what follows sees the final state and no
        // retry is left running.
        platform::testing::run(dashboard.retryVoiceOperationHistoryEntry(id));
        EXPECT_TRUE(dashboard.retryingVoiceOperationHistoryEntryIDs().empty());
    }
    void retryLanguageModel(const base::UUID& id) {
        platform::testing::run(dashboard.retryVoiceOperationHistoryLLM(id));
        EXPECT_TRUE(dashboard.retryingVoiceOperationHistoryEntryIDs().empty());
    }
    void answerTranscript(const std::string& text) {
        // Queued for the next request; without a queued reply the speech fake answers `heard`.
        server.enqueue(sonatra::testing::FakeHttpReply::json(200, base::writeJson(base::Json{{"text", text}})));
    }
    // What the demonstration shows of a stored failure.
    static void print(const char* what, const Entry& entry) {
        if (entry.failureStatus) std::cout << "stored failure (" << what << "): " << entry.failureStatus->message << "\n";
    }
    std::string lastChatSystemPrompt() const {
        if (chat.requests().empty()) return "";
        // Message 0 is the system prompt and message 1 the text to work on. An empty string stands
        // for no request so far, which a comparison with a real prompt then reports as a
        // difference.
        return base::Json::parse(chat.requests().back().bodyText())["messages"][0]["content"].get<std::string>();
    }

    testing::DashboardHarness harness;
    // Declared between the harness and the dashboard reference so that it runs before
    // harness.dashboard(); the bool is only there to give the call a place in that order.
    const bool prepared = prepare(harness);
    MireluneDashboardModel& dashboard = harness.dashboard();
    sonatra::testing::FakeHttpServer server;
    // Takes the server declared above it, so the two lines must keep their order.
    sonatra::testing::BatchTranscriptionServiceFake service{server, API::openAICompatible, "sk-test", heard};
    sonatra::testing::FakeLanguageModelProvider chat{chatKey};
};

TEST_F(DashboardHistoryRetryIntegrationTest, AWholeRetryStoresTheNewTranscriptOnTop) {
    struct Case {
        const char* name;
        VoiceOperationHistoryKind kind;
        std::optional<std::string> polished;
        std::string final;
        std::size_t chatRequests;
    };
    // The polished case alone reaches the chat fake. An automation entry gets its new transcript
    // without a model request and without being carried out again.
    const Case cases[] = {
        {"raw recognition", VoiceOperationHistoryKind::rawRecognition, std::nullopt, heard, 0},
        {"polished recognition", VoiceOperationHistoryKind::polishedRecognition, "Hello there.", "Hello there.", 1},
        {"an automation is only cleaned", VoiceOperationHistoryKind::aiAutomation, std::nullopt, heard, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left its retried entry dated at the old now, T. With the clock at
        // T+7200 the failed entry lands at T+3600 and the newer one at T+7140, so the newer one
        // leads the page as asserted below. Without the step it would land at T-60, behind the
        // earlier retry.
        harness.scheduler.setNow(harness.scheduler.now().addingSeconds(7200));  // past the earlier cases' retries
        const Entry failed = addEntry(c.kind, Failure::asrFailure("timed out"));
        const Entry newer = addEntry(VoiceOperationHistoryKind::rawRecognition, std::nullopt, false, 60);
        ASSERT_EQ(dashboard.voiceOperationHistoryEntries().front().id, newer.id);
        // The fakes are shared by the cases, so requests are counted from here and not from zero.
        const std::size_t asrBefore = server.requests().size();
        const std::size_t chatBefore = chat.requests().size();

        retryWhole(failed.id);

        EXPECT_EQ(server.requests().size(), asrBefore + 1);
        EXPECT_EQ(chat.requests().size(), chatBefore + c.chatRequests);
        // Built from the entry as it was, so the fields not named below, such as the model,
        // provider, kind and recording, must come through unchanged.
        Entry expected = failed;
        expected.originalTranscript = heard;
        expected.cleanedTranscript = heard;
        expected.polishedText = c.polished;
        expected.finalText = c.final;
        expected.failureStatus.reset();
        // The 870 ms of the first recognition is removed and no new measurement takes its place.
        expected.asrDurationMilliseconds.reset();
        expected.createdAt = harness.scheduler.now();
        EXPECT_EQ(stored(failed.id), expected);
        ASSERT_FALSE(dashboard.voiceOperationHistoryEntries().empty());
        EXPECT_EQ(dashboard.voiceOperationHistoryEntries().front(), expected) << "the new time puts it at the top";
    }
}

TEST_F(DashboardHistoryRetryIntegrationTest, AFailedWholeRetryStoresItsMaskedMessage) {
    // The key is in the credential store before the retry, and the first reply then repeats it
    // inside its error message, as a provider may do with a rejected key.
    dashboard.sonatraCredentialStore().writeCredential(plantedKey, "provider.openai-transcription.api-key");
    struct Case {
        const char* name;
        std::function<void()> answer;
        std::string message;
    };
    // The two failures come from different places: the first is an HTTP error, the second a
    // successful reply whose text is empty after cleanup and is therefore treated as empty audio.
    const Case cases[] = {
        {"a 401 echoing the key",
         [&] {
             server.enqueue(sonatra::testing::FakeHttpReply::json(
                 401, R"({"error":{"message":"Incorrect API key provided: )" + plantedKey + R"(","type":"invalid_request_error"}})"));
         },
         "[REDACTED]"},
        {"only white space after cleanup", [&] { answerTranscript(" \n\t "); }, sonatra::SonatraError::emptyAudio().what()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Entry failed = addEntry(VoiceOperationHistoryKind::rawRecognition, Failure::asrFailure("timed out"));
        c.answer();
        retryWhole(failed.id);
        const auto entry = stored(failed.id);
        ASSERT_TRUE(entry);
        print(c.name, *entry);
        ASSERT_TRUE(entry->failureStatus);
        EXPECT_EQ(entry->failureStatus->kind, Failure::Case::asrFailure);
        EXPECT_NE(entry->failureStatus->message.find(c.message), std::string::npos) << entry->failureStatus->message;
        // Finding the mark is not enough: the message could hold both the mark and the key, so the
        // key's absence is checked separately.
        EXPECT_EQ(entry->failureStatus->message.find(plantedKey), std::string::npos);
        Entry expected = failed;
        // The failure was examined above and is copied over so that the comparison covers the rest
        // of the entry: the old transcripts and the 870 ms stay.
        expected.failureStatus = entry->failureStatus;
        expected.createdAt = harness.scheduler.now();
        EXPECT_EQ(entry, expected) << "only the failure and the time change";
    }
}

// When recognition succeeds and polishing fails, the new transcript is kept and the failure
// changes from speech to language model. The entry can then be finished by the cheaper retry,
// which the second half runs.
TEST_F(DashboardHistoryRetryIntegrationTest, AFailedPolishIsLeftToTheLanguageModelRetry) {
    const Entry failed = addEntry(VoiceOperationHistoryKind::polishedRecognition, Failure::asrFailure("timed out"));
    // One error reply is queued, and it repeats the chat key, so the masking is tested for this
    // service too. The later request finds the queue empty and gets the fake's usual answer.
    chat.server().enqueue(sonatra::testing::FakeHttpReply::json(500, R"({"error":{"message":"overloaded while serving )" + chatKey + R"("}})"));
    harness.scheduler.advance(platform::Duration(1));
    retryWhole(failed.id);

    auto entry = stored(failed.id);
    ASSERT_TRUE(entry);
    print("a failing polish", *entry);
    ASSERT_TRUE(entry->failureStatus);
    EXPECT_EQ(entry->failureStatus->kind, Failure::Case::llmFailure);
    EXPECT_EQ(entry->failureStatus->message.find(chatKey), std::string::npos);
    EXPECT_NE(entry->failureStatus->message.find("[REDACTED]"), std::string::npos) << entry->failureStatus->message;
    EXPECT_EQ(entry->originalTranscript, heard);
    EXPECT_EQ(entry->cleanedTranscript, heard);
    EXPECT_EQ(entry->polishedText, std::nullopt);
    // With no polished text the final text falls back to the cleaned transcript, replacing the old
    // misspelt one.
    EXPECT_EQ(entry->finalText, heard);
    EXPECT_EQ(entry->asrDurationMilliseconds, std::nullopt);
    EXPECT_EQ(entry->createdAt, harness.scheduler.now());

    // Moves the clock so that the second retry's time differs from the one the first retry stored.
    harness.scheduler.advance(platform::Duration(1));
    retryLanguageModel(failed.id);
    entry = stored(failed.id);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->failureStatus, std::nullopt);
    EXPECT_EQ(entry->polishedText, "Hello there.");
    EXPECT_EQ(entry->finalText, "Hello there.");
    EXPECT_EQ(entry->createdAt, harness.scheduler.now());
    // The model was given the transcript stored by the first retry, not the text the entry had
    // when it first failed.
    EXPECT_EQ(base::Json::parse(chat.requests().back().bodyText())["messages"][1]["content"].get<std::string>(), heard);
}

// The kind decides what a language-model retry does: nothing for raw recognition, the prompt for a
// polished one, and the automation method's own request for an automation. Where nothing applies,
// no request is sent and the entry keeps its failure and its time.
TEST_F(DashboardHistoryRetryIntegrationTest, ALanguageModelRetryFollowsTheEntrysKind) {
    struct Case {
        const char* name;
        std::function<Entry()> make;
        std::function<void()> prepare;
        std::optional<std::string> text;  // polished and final text; none leaves the entry unchanged
        std::size_t chatRequests;
        bool optimised = false;  // asked with the instruction optimisation prompt
    };
    const Case cases[] = {
        {"raw recognition does nothing", [&] { return addEntry(VoiceOperationHistoryKind::rawRecognition, Failure::llmFailure("x")); }, [] {},
         std::nullopt, 0},
        {"no prompt applies",
         [&] { return addEntry(VoiceOperationHistoryKind::polishedRecognition, Failure::llmFailure("x")); },
         [&] {
             // Both the list and the default id are cleared, so no prompt can be found. The change
             // stays for the two automation cases after it, which send their request all the same.
             dashboard.modify_sonatraSettings([](auto& settings) {
                 settings.prompts.clear();
                 settings.defaultPromptID.clear();
             });
         },
         std::nullopt, 0},
        {"script automation takes the proposed script",
         [&] { return addAutomationEntry(AIAutomationMethod::scriptAutomation, Failure::llmFailure("x")); },
         [&] {
             // Sent with the title first, while the expected text has its keys in alphabetical
             // order: what is stored is the proposal parsed and written out again, not a copy of
             // the reply.
             const std::string proposal = R"({"title":"Open Mail","command":"open -a Mail","script":""})";
             chat.server().enqueue(sonatra::testing::FakeHttpReply::json(
                 200, base::writeJson(base::Json{
                          {"id", "chatcmpl-1"},
                          {"object", "chat.completion"},
                          {"choices", base::Json::array({{{"index", 0}, {"message", {{"role", "assistant"}, {"content", proposal}}}}})}})));
         },
         R"({"command":"open -a Mail","script":"","title":"Open Mail"})", 1},
        {"automation without a method optimises as auto, converted by the script mode",
         [&] { return addAutomationEntry(std::nullopt, Failure::llmFailure("x")); },
         [&] {
             // The spaces around the reply are trimmed, and `s2t` converts simplified to
             // traditional characters, so 打开邮件 is stored as 打開郵件.
             chat.answer = "  打开邮件  ";
             dashboard.modify_sonatraSettings([](auto& settings) { settings.openccMode = "s2t"; });
         },
         "打開郵件", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Entry failed = c.make();
        c.prepare();
        const std::size_t chatBefore = chat.requests().size();
        harness.scheduler.advance(platform::Duration(1));
        retryLanguageModel(failed.id);
        EXPECT_EQ(chat.requests().size(), chatBefore + c.chatRequests);
        // Without a text the expected entry is the old one, old time included, although the clock
        // has moved on by a second.
        Entry expected = failed;
        if (c.text) {
            expected.polishedText = c.text;
            expected.finalText = *c.text;
            expected.failureStatus.reset();
            expected.createdAt = harness.scheduler.now();
        }
        EXPECT_EQ(stored(failed.id), expected);
        if (c.optimised) {
            // Tells the optimisation request from an ordinary one by its system prompt, since the
            // resulting text alone would not show which was used.
            EXPECT_EQ(lastChatSystemPrompt(), DashboardAutomation::automationVoiceInstructionOptimizationPrompt());
        }
    }
}

// Both forms of retry are tried on each entry, so a case passes only if the one that doesn't fit
// the failure leaves it alone as well.
TEST_F(DashboardHistoryRetryIntegrationTest, EntriesThatCannotBeRetriedStayAsTheyAre) {
    struct Case {
        const char* name;
        std::function<Entry()> make;
    };
    const Case cases[] = {
        {"no speech detected", [&] { return addEntry(VoiceOperationHistoryKind::rawRecognition, Failure::noSpeechDetected("silence")); }},
        {"no failure", [&] { return addEntry(VoiceOperationHistoryKind::polishedRecognition, std::nullopt); }},
        {"a missing recording", [&] { return addEntry(VoiceOperationHistoryKind::rawRecognition, Failure::asrFailure("x"), false); }},
        {"a recording that is no WAV file",
         [&] {
             const Entry entry = addEntry(VoiceOperationHistoryKind::rawRecognition, Failure::asrFailure("x"), false);
             // The file exists and has the right name but no WAV content, so this fails on reading
             // and not on finding it.
             std::ofstream(*mirelunestorage::VoiceOperationHistoryStore::audioRecordingURL(*entry.audioRecordingFilename)) << "not a recording";
             return entry;
         }},
        {"an entry beyond the loaded page",
         [&] {
             const Entry entry = addEntry(VoiceOperationHistoryKind::rawRecognition, Failure::asrFailure("x"));
             // The store still has the entry and its recording; emptying the page alone is enough
             // to stop the retry, so the entry is looked up among the loaded ones.
             dashboard.set_voiceOperationHistoryEntries({});
             return entry;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Entry entry = c.make();
        // Taken after the entry is made, because the last case empties the page while making it.
        const auto page = dashboard.voiceOperationHistoryEntries();
        harness.scheduler.advance(platform::Duration(1));
        retryWhole(entry.id);
        retryLanguageModel(entry.id);
        EXPECT_EQ(stored(entry.id), entry);
        EXPECT_EQ(dashboard.voiceOperationHistoryEntries(), page);
        // Loads the page again, which the last case left empty, so that each case leaves page and
        // store in step.
        dashboard.refreshVoiceOperationHistoryEntries();
    }
    // Checked once for all cases: each was turned down before a request went out, and not merely
    // left unwritten after an answer.
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(chat.requests().empty());
}

// The reasons are kept by entry id beside the page. An id without one either can be retried or is
// of a kind that offers no retry, and the map does not tell these apart.
TEST_F(DashboardHistoryRetryIntegrationTest, ARetryThatCannotRunIsNamedWithItsReason) {
    const auto spoilRecording = [](const Entry& entry) {
        // Opening the stream this way truncates the file, so nothing of a former recording would
        // remain.
        std::ofstream(*mirelunestorage::VoiceOperationHistoryStore::audioRecordingURL(*entry.audioRecordingFilename)) << "not a recording";
    };
    struct Case {
        const char* name;
        std::function<Entry()> make;
        std::optional<std::string> reason;
    };
    const Case cases[] = {
        {"a readable recording", [&] { return addEntry(VoiceOperationHistoryKind::rawRecognition, Failure::asrFailure("x")); }, std::nullopt},
        {"no recording kept",
         [&] {
             Entry entry = addEntry(VoiceOperationHistoryKind::polishedRecognition, Failure::asrFailure("x"), false);
             // Removes the name itself, which makes the reason "not kept"; the next case keeps the
             // name without a file and gets "missing".
             entry.audioRecordingFilename.reset();
             dashboard.voiceOperationHistoryStore()->append(entry);
             return entry;
         },
         "Unavailable: the recording was not kept."},
        {"a missing recording", [&] { return addEntry(VoiceOperationHistoryKind::rawRecognition, Failure::asrFailure("x"), false); },
         "Unavailable: the recording is missing."},
        {"a recording that is no WAV file",
         [&] {
             const Entry entry = addEntry(VoiceOperationHistoryKind::rawRecognition, Failure::asrFailure("x"), false);
             spoilRecording(entry);
             return entry;
         },
         "Unavailable: the recording is not a readable WAV file."},
        {"a language-model failure needs no recording",
         [&] { return addEntry(VoiceOperationHistoryKind::polishedRecognition, Failure::llmFailure("x"), false); }, std::nullopt},
        {"an automation offers no retry", [&] { return addEntry(VoiceOperationHistoryKind::aiAutomation, Failure::asrFailure("x"), false); },
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Entry entry = c.make();
        // Some cases change the entry or its file after `addEntry` has refreshed, so the page is
        // built again before its reasons are read.
        dashboard.refreshVoiceOperationHistoryEntries();
        const auto reasons = dashboard.voiceOperationHistoryRetryUnavailableReasons();
        const auto found = reasons.find(entry.id);
        EXPECT_EQ(found == reasons.end() ? std::nullopt : std::optional(found->second), c.reason);
    }
}

// The page was built while the recording was still good: Retry was offered.
TEST_F(DashboardHistoryRetryIntegrationTest, ARetryWhoseRecordingWentSinceThePageWasBuiltNamesWhy) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> spoil;
        std::string reason;
    };
    const Case cases[] = {
        {"removed", [](const std::filesystem::path& file) { std::filesystem::remove(file); }, "Unavailable: the recording is missing."},
        {"overwritten", [](const std::filesystem::path& file) { std::ofstream(file) << "not a recording"; },
         "Unavailable: the recording is not a readable WAV file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Entry entry = addEntry(VoiceOperationHistoryKind::rawRecognition, Failure::asrFailure("x"));
        // Makes sure the reason found later was not there before the file was spoiled.
        ASSERT_FALSE(dashboard.voiceOperationHistoryRetryUnavailableReasons().contains(entry.id));
        c.spoil(*mirelunestorage::VoiceOperationHistoryStore::audioRecordingURL(*entry.audioRecordingFilename));
        retryWhole(entry.id);
        // No refresh is asked for here: the retry itself has to find the recording gone and add
        // the reason to the page.
        const auto reasons = dashboard.voiceOperationHistoryRetryUnavailableReasons();
        ASSERT_TRUE(reasons.contains(entry.id));
        EXPECT_EQ(reasons.at(entry.id), c.reason);
        // The reason belongs to the page; the stored entry keeps its first failure and its time.
        EXPECT_EQ(stored(entry.id), entry);
    }
    EXPECT_TRUE(server.requests().empty());
}

// The switch is looked at when a result is to be written and not when a retry starts, so both
// retries still send their request and the answers are then dropped.
TEST_F(DashboardHistoryRetryIntegrationTest, WithTheHistoryOffNeitherStoreNorPageChanges) {
    const Entry whole = addEntry(VoiceOperationHistoryKind::rawRecognition, Failure::asrFailure("x"));
    const Entry polish = addEntry(VoiceOperationHistoryKind::polishedRecognition, Failure::llmFailure("x"));
    const auto page = dashboard.voiceOperationHistoryEntries();
    // The switch stops playback and nothing else here; the page stays as loaded.
    dashboard.set_voiceOperationHistoryEnabled(false);
    retryWhole(whole.id);
    retryLanguageModel(polish.id);
    // One request each shows that the entries stayed the same because the result was not written,
    // not because the retry never ran.
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(chat.requests().size(), 1u);
    EXPECT_EQ(stored(whole.id), whole);
    EXPECT_EQ(stored(polish.id), polish);
    EXPECT_EQ(dashboard.voiceOperationHistoryEntries(), page);
    EXPECT_TRUE(std::filesystem::exists(*mirelunestorage::VoiceOperationHistoryStore::audioRecordingURL(*whole.audioRecordingFilename)))
        << "the entry keeps its recording";
}

// The entry is removed between the request and its answer. The late answer must neither bring the
// entry back into the store nor change the page, and the id still has to leave the retrying set.
TEST_F(DashboardHistoryRetryIntegrationTest, AnEntryDeletedDuringItsRetryIsNotWrittenBack) {
    struct Case {
        const char* name;
        std::function<void(const Entry&)> remove;
    };
    const Case cases[] = {
        {"deleted alone", [&](const Entry& entry) { dashboard.deleteVoiceOperationHistoryEntry(entry.id); }},
        {"all cleared", [&](const Entry&) { dashboard.clearAllVoiceOperationHistory(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Entry failed = addEntry(VoiceOperationHistoryKind::rawRecognition, Failure::asrFailure("x"));
        sonatra::testing::FakeHttpReply held = sonatra::testing::FakeHttpReply::json(200, base::writeJson(base::Json{{"text", "late"}}));
        // The reply is held back until sendHeld(), which leaves the retry waiting while the test
        // deletes the entry.
        held.heldAfter = 0;
        server.enqueue(held);
        const std::size_t before = server.requests().size();
        QCoro::Task<void> retry = dashboard.retryVoiceOperationHistoryEntry(failed.id);
        // The retry is under way but its request travels through the event loop, so events are
        // processed until the server has it. Deleting earlier could test a retry that had not yet
        // sent anything.
        ASSERT_TRUE(platform::testing::eventually([&] { return server.requests().size() == before + 1; }, platform::testing::processEvents));
        EXPECT_EQ(dashboard.retryingVoiceOperationHistoryEntryIDs(), std::set<base::UUID>{failed.id});
        c.remove(failed);
        // Taken after the removal, so the comparison at the end shows whether the late answer
        // changed the page.
        const auto page = dashboard.voiceOperationHistoryEntries();
        server.sendHeld();
        // The task was held in `retry` all this time; it is now run to its end, so the checks
        // below see the answer already dealt with.
        platform::testing::run(std::move(retry));
        EXPECT_TRUE(dashboard.retryingVoiceOperationHistoryEntryIDs().empty());
        EXPECT_EQ(stored(failed.id), std::nullopt);
        EXPECT_EQ(dashboard.voiceOperationHistoryEntries(), page);
    }
}

}  // namespace
}  // namespace mirelunefeature
