/*
 * Drives prompts from the dashboard to a fake chat server and back. A shared fixture points the
 * default model at the fake and stores three prompts; one derived fixture calls
 * postProcessTranscript directly, the other presses prompt shortcuts and watches what is written
 * over the selected text. The work is asynchronous, so the helpers start a coroutine and process
 * events until it is done. The fake's request list grows during a test, so several tests compare
 * counts taken before and after, and a refused prompt shows as a count that did not change.
 */
#include "DeliveryTestSupport.h"
#include "SpokenClips.h"
#include "VoiceRequestTestSupport.h"

#include <mirelunestorage/AppPrivacySettings.h>
#include <sonatra/llm/AIProviderRequestBuilder.h>
#include <sonatra/runtime/KeychainSonatraCredentialStore.h>
#include <sonatra/runtime/SonatraError.h>
#include <sonatra/testing/BatchTranscriptionServiceFake.h>
#include <sonatra/testing/FakeHttpServer.h>
#include <sonatra/testing/FakeLanguageModelProvider.h>

#include <base/JsonCoding.h>
#include <platform/testing/Testing.h>

#include <QCoro/QCoroTask>

#include <fstream>
#include <sstream>

namespace mirelunefeature {
namespace {

using keelbase::TranscriptionPrompt;
using keelbase::TranscriptionPromptMode;

const std::string fakeKey = "sk-fake-key-0123456789";

// The body carries the id, so the start of a system prompt tells which prompt was used: "tidy"
// gives "Body of tidy.".
TranscriptionPrompt makePrompt(std::string id, TranscriptionPromptMode mode = TranscriptionPromptMode::transcription) {
    TranscriptionPrompt made;
    made.id = id;
    made.displayName = "Prompt " + id;
    made.body = "Body of " + id + ".";
    made.mode = mode;
    return made;
}

std::string fixture(const std::string& name) {
    // Opened as binary so that line endings reach the comparison unchanged. A file that cannot be
    // opened yields an empty string, which the caller has to check, because an empty prefix would
    // match anything.
    std::ifstream file(platform::testing::sourceRoot() / "MireluneFeature/tests/fixtures" / name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A dashboard whose default prompt model is "model-a" of a compatible provider on the
// chat-completions fake (127.0.0.1), with the fake's key stored.
class PromptDashboardTest : public testing::DeliveryDashboardTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, and the settings are read only after useChatFake, so
        // that setting them back keeps the provider it configured.
        DeliveryDashboardTest::SetUp();
        testing::useChatFake(dashboard, fake, fakeKey);
        auto settings = dashboard.sonatraSettings();
        // The order matters: tests change prompts[0] and mean "tidy".
        settings.prompts = {makePrompt("tidy"), makePrompt("rewrite", TranscriptionPromptMode::rewrite), makePrompt("other")};
        settings.defaultPromptID = "tidy";
        dashboard.set_sonatraSettings(settings);
    }
    std::string systemPrompt(std::size_t index = 0) const {
        const auto body = base::Json::parse(fake.requests().at(index).bodyText());
        return body["messages"][0]["content"].get<std::string>();
    }
    void checkRequest(std::size_t index = 0) const {
        const auto& request = fake.requests().at(index);
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path(), "/v1/chat/completions");
        EXPECT_EQ(request.header("Authorization"), "Bearer " + fakeKey);
        EXPECT_EQ(base::Json::parse(request.bodyText())["model"].get<std::string>(), "model-a");
    }

    sonatra::testing::FakeLanguageModelProvider fake{fakeKey};
};

class DashboardPromptProcessingTest : public PromptDashboardTest {
protected:
    // Runs the call to its end on the main thread.
    std::optional<keelbase::PromptPostProcessResult> run(std::optional<std::string> overridePromptID,
                                                         std::optional<keelbase::SonatraSettings> settings = std::nullopt) {
        bool done = false;
        std::optional<keelbase::PromptPostProcessResult> outcome;
        std::exception_ptr failure;
        // The lambda captures nothing and takes everything as parameters, because the closure is a
        // temporary that is gone after this statement, while parameters live in the coroutine
        // frame. The references point at locals of run, which waits below until done is set.
        [](MireluneDashboardModel& dashboard, keelbase::SonatraSettings settings, std::optional<std::string> id, bool& done,
           std::optional<keelbase::PromptPostProcessResult>& outcome, std::exception_ptr& failure) -> QCoro::Task<void> {
            try {
                outcome = co_await dashboard.postProcessTranscript("spoken words", std::move(settings), std::move(id));
            } catch (...) {
                // Stored here and rethrown after the wait, so a test can catch the real exception
                // type on its own stack.
                failure = std::current_exception();
            }
            // Set on both paths; otherwise a call that throws would look like one that never
            // finished.
            done = true;
        }(dashboard, settings.value_or(dashboard.sonatraSettings()), std::move(overridePromptID), done, outcome, failure);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has one
        // to return.
        EXPECT_TRUE(platform::testing::eventually([&] { return done; }, platform::testing::processEvents));
        if (failure) std::rethrow_exception(failure);
        return outcome;
    }
};

TEST_F(DashboardPromptProcessingTest, ThePromptAndItsModelFallBackIndependently) {
    const auto result = run(std::nullopt);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->text, "Hello there.");
    EXPECT_EQ(result->promptID, "tidy");
    checkRequest();
    EXPECT_TRUE(systemPrompt().starts_with("Body of tidy.")) << systemPrompt();

    struct Case {
        const char* name;
        std::function<void(keelbase::SonatraSettings&)> change;
        std::optional<std::string> overrideID;
        bool sent;
    };
    // An override that is given but wrong is not replaced by the default: "missing" sends nothing
    // although "tidy" is usable, and a blank provider reference sends nothing although a default
    // provider exists.
    const Case cases[] = {
        {"an override naming a missing prompt", [](auto&) {}, "missing", false},
        {"a model override with neither a provider override nor a default model",
         [](auto& s) {
             s.defaultPromptModel.reset();
             s.prompts[0].modelOverrideID = "model-a";
         },
         "tidy", false},
        {"a provider override takes the default model's id", [](auto& s) { s.prompts[0].providerOverrideID = "local-chat"; }, "tidy", true},
        {"a blank reference", [](auto& s) { s.prompts[0].providerOverrideID = "   "; }, "tidy", false},
        {"an automation prompt", [](auto& s) { s.prompts[0].mode = TranscriptionPromptMode::automation; }, "tidy", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy that is handed to run and not stored, so each row starts from the settings made
        // in SetUp.
        auto settings = dashboard.sonatraSettings();
        c.change(settings);
        const std::size_t before = fake.requests().size();
        EXPECT_EQ(run(c.overrideID, settings).has_value(), c.sent);
        EXPECT_EQ(fake.requests().size(), before + (c.sent ? 1 : 0));
        if (c.sent) {
            checkRequest(before);
        }
    }
}

TEST_F(DashboardPromptProcessingTest, RewriteBodiesAreWidenedByteForByte) {
    struct Case {
        const char* fixtureName;
        bool isSelection;
        std::optional<std::string> field;
    };
    // In the first row the field holds more than the selection, so the surrounding text counts as
    // context. In the second it differs from the source only in outer whitespace, and the body
    // without context is expected.
    const Case cases[] = {
        {"rewrite-selection-with-context.txt", true, std::string("Dear team,\n  the meeting moved. \nBest")},
        {"rewrite-selection-without-context.txt", true, std::string("  the meeting moved.\n")},
        {"rewrite-source-region.txt", false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixtureName);
        dashboard.set_rewriteSourceText(std::string(" the meeting moved. "));
        dashboard.set_isSelectionBasedRewrite(c.isSelection);
        dashboard.set_focusedFieldTextBeforeRewrite(c.field);
        const std::size_t before = fake.requests().size();
        ASSERT_TRUE(run("rewrite"));
        const std::string expected = fixture(c.fixtureName);
        ASSERT_FALSE(expected.empty());
        // Just the start is compared, since the system prompt may go on after the body; every byte
        // up to the fixture's length must match.
        EXPECT_EQ(systemPrompt(before).substr(0, expected.size()), expected);
    }
    // A source of nothing but whitespace counts as none, so no request goes out.
    dashboard.set_rewriteSourceText(std::string(" \n"));
    const std::size_t before = fake.requests().size();
    EXPECT_FALSE(run("rewrite")) << "a rewrite prompt without a source";
    EXPECT_EQ(fake.requests().size(), before);
}

TEST_F(DashboardPromptProcessingTest, FullPrivacyRefusesCloudProvidersBeforeAnyRequest) {
    mirelunestorage::AppPrivacySettings::setFullPrivacyModeEnabled(true, *harness.defaults);
    EXPECT_TRUE(run(std::nullopt)) << "a compatible provider on 127.0.0.1 is served";
    auto settings = dashboard.sonatraSettings();
    keelbase::AIProviderConfiguration cloud;
    cloud.id = "cloud";
    cloud.providerID = "openai";
    // The cloud provider gets the same address as the one just served, so the refusal must come
    // from the kind of provider and not from where it points.
    cloud.baseURL = fake.baseURL();
    settings.aiProviderConfigurations.push_back(cloud);
    settings.prompts[0].providerOverrideID = "cloud";
    const std::size_t before = fake.requests().size();
    try {
        run(std::nullopt, settings);
        // Reached only when run returns normally; the catch block alone would let a missing error
        // go unnoticed.
        ADD_FAILURE() << "no privacy error";
    } catch (const sonatra::SonatraError& error) {
        EXPECT_EQ(error.kind(), sonatra::SonatraError::Kind::privacyRestricted);
        EXPECT_NE(std::string(error.what()).find("full privacy mode"), std::string::npos);
    }
    EXPECT_EQ(fake.requests().size(), before);
}

TEST_F(DashboardPromptProcessingTest, AWhitespaceAnswerIsNoAnswer) {
    fake.answer = " \n  ";
    EXPECT_FALSE(run(std::nullopt));
    // The request was made, unlike for a refused prompt; it is the blank answer that is turned
    // into no result.
    EXPECT_EQ(fake.requests().size(), 1u);
}


class DashboardPromptShortcutTest : public PromptDashboardTest {
protected:
    void SetUp() override {
        PromptDashboardTest::SetUp();
        auto settings = dashboard.sonatraSettings();
        auto translate = makePrompt("translate", TranscriptionPromptMode::translation);
        auto choices = makePrompt("choices");
        choices.enableMultipleChoices = true;
        auto automation = makePrompt("automate", TranscriptionPromptMode::automation);
        settings.prompts.insert(settings.prompts.end(), {translate, choices, automation});
        dashboard.set_sonatraSettings(settings);
        harness.ports->focusedTarget = TextInputInjection::TextTarget{platform::AccessibilityElement{9}};
    }
    // Waits for the shortcut handler only. A selection rewrite can still be running when this
    // returns, so tests that look at its result call waitForRewrite next.
    void press(const std::string& promptID) {
        bool done = false;
        [](MireluneDashboardModel& dashboard, std::string id, bool& done) -> QCoro::Task<void> {
            co_await dashboard.handlePromptShortcut(std::move(id));
            done = true;
        }(dashboard, promptID, done);
        ASSERT_TRUE(platform::testing::eventually([&] { return done; }, platform::testing::processEvents));
    }
    // Events run until no selection rewrite is left.
    void waitForRewrite() {
        // The active request id is the sign of a running rewrite: it is gone once the rewrite has
        // ended or was cancelled.
        ASSERT_TRUE(platform::testing::eventually([&] { return !dashboard.activeSelectedTextPromptRequestID(); }, platform::testing::processEvents));
        harness.settle();
    }
    // Collects both ways of writing, direct and by paste. The list is grouped by kind and not by
    // time, which makes no difference where one write or none is expected.
    std::vector<std::string> writes() const {
        std::vector<std::string> found = harness.ports->callsStartingWith("setSelectedText");
        for (const auto& paste : harness.ports->callsStartingWith("pasteTextReplacingSelection")) found.push_back(paste);
        return found;
    }
};

TEST_F(DashboardPromptShortcutTest, RetargetingMovesOnlyTranscriptionAndPromptRequests) {
    using keelbase::VoiceCapturePurpose;
    struct Case {
        const char* name;
        VoiceCapturePurpose purpose;
        VoiceCapturePurpose after;
    };
    const Case cases[] = {
        {"a transcription", VoiceCapturePurpose::transcription(), VoiceCapturePurpose::promptPostProcessing("other")},
        {"another prompt", VoiceCapturePurpose::promptPostProcessing("tidy"), VoiceCapturePurpose::promptPostProcessing("other")},
        {"an automation capture", VoiceCapturePurpose::aiAutomation(), VoiceCapturePurpose::aiAutomation()},
        {"a speech test", VoiceCapturePurpose::transcriptionTest(), VoiceCapturePurpose::transcriptionTest()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const base::UUID id = testing::startRecordingRequest(dashboard, c.purpose);
        dashboard.set_rawOutputCaptureArmed(true);
        // Derived from the row: a purpose that stays as it was means the call must return false.
        // "tidy" becoming "other" gives true, an automation capture that stays one gives false.
        const bool retargets = !(c.after == c.purpose);
        EXPECT_EQ(dashboard.retargetActiveVoiceCapture(makePrompt("other")), retargets);
        EXPECT_FALSE(dashboard.rawOutputCaptureArmed()) << "cleared even when nothing is retargeted";
        const auto* recording = std::get_if<keelbase::VoiceCaptureStage::Recording>(&dashboard.sonatraExecutionState().stage.value);
        ASSERT_TRUE(recording);
        // The same id shows that the running recording was changed in place and not replaced by a
        // new one.
        EXPECT_EQ(recording->requestID, id);
        EXPECT_EQ(recording->purpose, c.after);
        if (retargets) {
            EXPECT_EQ(dashboard.sonatraAutomationResultSummary(), "Listening soon: Prompt other");
        }
        dashboard.cancelActiveVoiceRequest();
        harness.settle();
    }
}

TEST_F(DashboardPromptShortcutTest, ARetargetedRecordingIsProcessedWithTheNewPrompt) {
    sonatra::testing::FakeHttpServer speechServer;
    sonatra::testing::BatchTranscriptionServiceFake service{speechServer, keelbase::CloudTranscriptionProviderAPI::openAICompatible, "sk-test",
                                                            testing::spokenText};
    testing::selectFakeCloudProvider(dashboard, speechServer);
    testing::startRecordingRequest(dashboard, keelbase::VoiceCapturePurpose::promptPostProcessing("tidy"));
    // Pressed while a recording for "tidy" runs, so the press retargets it. The chat request is
    // built after that and must carry the body of "other".
    press("other");
    const auto frames = testing::clips().speech();
    dashboard.set_sonatraCaptureFrames(frames);
    dashboard.set_voiceFocusAcceptedFrames(frames);
    dashboard.finishSonatraAudioCollectionIfNeeded(std::nullopt);
    ASSERT_TRUE(platform::testing::eventually([&] { return !dashboard.activeSonatraRequestID(); }, platform::testing::processEvents));
    ASSERT_EQ(fake.requests().size(), 1u);
    EXPECT_TRUE(systemPrompt().starts_with("Body of other.")) << systemPrompt();
}

TEST_F(DashboardPromptShortcutTest, ASelectionIsRewrittenWithoutRecording) {
    harness.ports->selection = "bonjour";
    fake.answer = "hello";
    press("translate");
    EXPECT_EQ(dashboard.activeSelectedTextPromptProcessingID(), "translate");
    waitForRewrite();
    EXPECT_EQ(writes(), std::vector<std::string>{"setSelectedText \"hello\""});
    EXPECT_FALSE(dashboard.activeSonatraRequestID()) << "nothing was armed";
    EXPECT_TRUE(dashboard.sonatraExecutionState().stage.is<keelbase::VoiceCaptureStage::Idle>());
    EXPECT_EQ(dashboard.sonatraExecutionState().postProcessedText, "hello");
    EXPECT_EQ(dashboard.liveEventLog().front(), "Polish applied with Prompt translate: hello");
    EXPECT_EQ(dashboard.latestDebugInfo().promptModelID, "model-a");

    // A rewrite prompt over an empty field arms nothing.
    harness.ports->selection.reset();
    // With no selection, the text of the field is what could be rewritten; here it is only
    // whitespace, so the press ends with a log line.
    harness.ports->fieldText = " \n";
    press("rewrite");
    EXPECT_EQ(dashboard.liveEventLog().front(), "No text field found to rewrite");
    EXPECT_FALSE(dashboard.activeSonatraRequestID());
}

TEST_F(DashboardPromptShortcutTest, ASecondPressDropsTheFirstRunsLateResult) {
    harness.ports->selection = "draft";
    fake.answer = "final";
    press("translate");
    press("tidy");
    waitForRewrite();
    // Both presses reach the model, but one answer is written. As the two answers are the same
    // text, the log line naming "tidy" tells which run won.
    EXPECT_EQ(fake.requests().size(), 2u);
    EXPECT_EQ(writes(), std::vector<std::string>{"setSelectedText \"final\""});
    EXPECT_EQ(dashboard.liveEventLog().front(), "Polish applied with Prompt tidy: final");
}

TEST_F(DashboardPromptShortcutTest, ACancelledRewriteEndsAtOnceAndItsAnswerIsDropped) {
    harness.ports->selection = "draft";
    press("translate");
    ASSERT_EQ(dashboard.activeSelectedTextPromptProcessingID(), "translate");
    dashboard.cancelActiveVoiceRequest();
    // The test processes no events between the cancel and these checks, so the ids and the stage
    // have to change within the cancelling call itself.
    EXPECT_FALSE(dashboard.activeSelectedTextPromptProcessingID());
    EXPECT_FALSE(dashboard.activeSelectedTextPromptRequestID());
    EXPECT_TRUE(dashboard.sonatraExecutionState().stage.is<keelbase::VoiceCaptureStage::Idle>());

    // A second press then runs to its end; only its answer is written.
    press("tidy");
    waitForRewrite();
    // The cancelled run's request is counted too; cancelling drops its answer, not the request.
    EXPECT_EQ(fake.requests().size(), 2u);
    EXPECT_EQ(writes(), std::vector<std::string>{"setSelectedText \"Hello there.\""});
}

TEST_F(DashboardPromptShortcutTest, AlternativesShowTheOverlayUnlessOneReplacesAtOnce) {
    harness.ports->selection = "draft";
    // For a prompt with enableMultipleChoices the answer is read as a JSON array of alternatives:
    // three entries become three options, and nothing is written until one is chosen.
    fake.answer = R"(["First try", "Second try", "Third try"])";
    press("choices");
    waitForRewrite();
    ASSERT_TRUE(dashboard.transcriptionResultPresentation());
    EXPECT_EQ(dashboard.transcriptionResultPresentation()->options(), (std::vector<std::string>{"First try", "Second try", "Third try"}));
    EXPECT_TRUE(writes().empty());
    dashboard.dismissTranscriptionResultOverlay();

    auto settings = dashboard.sonatraSettings();
    // With confirmation off, a single alternative is written straight over the selection instead
    // of being shown.
    settings.confirmRewriteReplacement = false;
    dashboard.set_sonatraSettings(settings);
    fake.answer = R"(["Only try"])";
    press("choices");
    waitForRewrite();
    EXPECT_FALSE(dashboard.transcriptionResultPresentation());
    EXPECT_EQ(writes(), std::vector<std::string>{"setSelectedText \"Only try\""});
}

TEST_F(DashboardPromptShortcutTest, AModelErrorOrAnAutomationPromptLeavesTheSelection) {
    harness.ports->selection = "draft";
    const std::string wrongKey = "sk-wrong-key-abcdefghijklmnop";
    // Replaces the stored key with one the fake does not expect, so the request fails at the
    // model. The log line must report the failure without showing the key.
    dashboard.sonatraCredentialStore().writeCredential(wrongKey, sonatra::AIProviderRequestBuilder::credentialReference("local-chat", "api-key"));
    press("tidy");
    waitForRewrite();
    EXPECT_TRUE(writes().empty());
    EXPECT_TRUE(dashboard.liveEventLog().front().starts_with("The prompt could not be applied: ")) << dashboard.liveEventLog().front();
    EXPECT_EQ(dashboard.liveEventLog().front().find(wrongKey), std::string::npos);
    EXPECT_TRUE(dashboard.latestDebugInfo().lastError);
    EXPECT_TRUE(dashboard.sonatraExecutionState().stage.is<keelbase::VoiceCaptureStage::Idle>());

    const std::size_t sent = fake.requests().size();
    press("automate");
    waitForRewrite();
    EXPECT_EQ(fake.requests().size(), sent);
    // The recorded writes cover the whole test, so this holds for the failed run as well as for
    // the automation prompt.
    EXPECT_TRUE(writes().empty());
    EXPECT_TRUE(dashboard.sonatraExecutionState().stage.is<keelbase::VoiceCaptureStage::Idle>());
}

}  // namespace
}  // namespace mirelunefeature
