#include "DeliveryTestSupport.h"

#include "dashboard/delivery/DashboardResultDelivery.h"
#include "dashboard/promptshortcuts/DashboardPromptShortcuts.h"

#include <mirelunefeature/dashboard/DashboardSystemInput.h>
#include <mirelunefeature/testing/RecordingDashboardPorts.h>
#include <mirelunefeature/testing/StoredVoiceRequestState.h>

#include <sonatra/runtime/InMemorySonatraCredentialStore.h>
#include <sonatra/transport/URLSessionSonatraHTTPClient.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/ScriptedAccessibility.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

namespace mirelunefeature {
namespace {

const std::string chatFakeKey = "sk-fake-key-0123456789";

// The keys a request reads, at once.
QCoro::Task<std::shared_ptr<const sonatra::SonatraCredentialStore>> storedKeys(std::shared_ptr<const sonatra::SonatraCredentialStore> store) {
    co_return store;
}

// A prompt-shortcut object over nothing but its seams: the request's rows held by the fixture,
// the recording input with a selection, a trusted accessibility, and a delivery of its own that
// runs prompts on the chat fake through a client this fixture holds, its key in memory; the
// arming, the log and the panels' seams write what they were asked into `asked`.
class DashboardPromptShortcutsSeamsTest : public ::testing::Test {
protected:
    void SetUp() override {
        keelbase::SonatraSettings settings = testing::withChatFake({}, fake);
        settings.prompts = {translate()};
        state->set_sonatraSettings(settings);
        ports->focusedTarget = TextInputInjection::TextTarget{platform::AccessibilityElement{9}};
        ports->selection = "bonjour";
    }

    keelbase::TranscriptionPrompt translate() const {
        keelbase::TranscriptionPrompt prompt;
        prompt.id = "translate";
        prompt.displayName = "Translate";
        prompt.body = "Translate the text.";
        prompt.mode = keelbase::TranscriptionPromptMode::translation;
        return prompt;
    }
    std::vector<std::string> writes() const {
        std::vector<std::string> found = ports->callsStartingWith("setSelectedText");
        for (const auto& paste : ports->callsStartingWith("pasteTextReplacingSelection")) found.push_back(paste);
        return found;
    }
    std::unique_ptr<DashboardPromptShortcuts> makeShortcuts() {
        DashboardPromptShortcuts::Seams seams;
        seams.input = input.get();
        seams.accessibility = accessibility.get();
        seams.delivery = delivery.get();
        seams.state = state;
        seams.beginCapture = [this](std::optional<std::string> promptID, VoiceCaptureInputSource) {
            asked.push_back("arm " + promptID.value_or("-"));
            return true;
        };
        seams.log = [this](std::vector<std::string> lines) { asked.insert(asked.end(), lines.begin(), lines.end()); };
        seams.dismissResult = [this] { asked.push_back("result dismissed"); };
        seams.withdrawError = [this] { asked.push_back("error withdrawn"); };
        return std::make_unique<DashboardPromptShortcuts>(std::move(seams));
    }

    platform::testing::ManualScheduler scheduler;
    platform::testing::ScopedSharedScheduler sharedScheduler{scheduler};
    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
    std::shared_ptr<testing::DashboardPortLog> ports = std::make_shared<testing::DashboardPortLog>();
    std::unique_ptr<DashboardSystemInput> input = testing::makeRecordingSystemInput(ports);
    std::shared_ptr<platform::testing::ScriptedAccessibility> accessibility = std::make_shared<platform::testing::ScriptedAccessibility>();
    std::shared_ptr<testing::StoredVoiceRequestState> state = std::make_shared<testing::StoredVoiceRequestState>();
    std::vector<std::string> asked;
    sonatra::testing::FakeLanguageModelProvider fake{chatFakeKey};
    std::shared_ptr<sonatra::SonatraHTTPClient> client = std::make_shared<sonatra::URLSessionSonatraHTTPClient>();
    std::shared_ptr<const sonatra::SonatraCredentialStore> credentials = std::make_shared<sonatra::InMemorySonatraCredentialStore>(
        std::map<std::string, std::string>{{testing::chatFakeKeyReference, chatFakeKey}});
    std::unique_ptr<DashboardResultDelivery> delivery = [this] {
        DashboardResultDelivery::Seams seams;
        seams.defaults = defaults.get();
        seams.httpClient = [this] { return client; };
        seams.readCredentials = [this](std::vector<std::string>) { return storedKeys(credentials); };
        return std::make_unique<DashboardResultDelivery>(std::move(seams));
    }();
};

// The selection rewrite waits on the language model in a task of its own. The delivery's cancel
// reaches the object it is wired to and ends the run, whose late answer is then dropped. One
// whose answer comes after its object has gone leaves the request's state as the run left it and
// writes nothing; under the sanitizer it touches nothing of the object either.
TEST_F(DashboardPromptShortcutsSeamsTest, AnAnswerArrivingAfterTheRunEndedOrItsObjectWentDoesNothing) {
    enum class Meanwhile { nothing, deliveryCancels, objectGoes };
    struct Case {
        const char* name;
        Meanwhile meanwhile;
        std::vector<std::string> writes;
        std::optional<std::string> processingID;  // once the answer has arrived
    };
    const Case cases[] = {
        {"kept: the answer replaces the selection", Meanwhile::nothing, {"setSelectedText \"Hello there.\""}, std::nullopt},
        {"cancelled through the delivery: nothing is written", Meanwhile::deliveryCancels, {}, std::nullopt},
        {"gone: nothing is written and the run is left as it was", Meanwhile::objectGoes, {}, "translate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ports->clear();
        state->set_activeSelectedTextPromptProcessingID(std::nullopt);
        const std::size_t sent = fake.requests().size();
        std::unique_ptr<DashboardPromptShortcuts> shortcuts = makeShortcuts();
        delivery->setSelectionRewrite(shortcuts.get());

        shortcuts->startSelectedTextPromptProcessing(translate(), "bonjour", *ports->focusedTarget);
        ASSERT_EQ(state->activeSelectedTextPromptProcessingID(), "translate");
        ASSERT_GT(client.use_count(), 1) << "the run holds the client while it waits";

        if (c.meanwhile == Meanwhile::deliveryCancels) {
            delivery->cancelSelectedTextPromptProcessing(false);
            EXPECT_FALSE(state->activeSelectedTextPromptProcessingID());
            EXPECT_TRUE(state->sonatraExecutionState().stage.is<keelbase::VoiceCaptureStage::Idle>());
        }
        if (c.meanwhile == Meanwhile::objectGoes) {
            delivery->setSelectionRewrite(nullptr);
            shortcuts.reset();
        }
        // The run lets go of the client once the answer has been taken in.
        ASSERT_TRUE(platform::testing::eventually([&] { return client.use_count() == 1; }, platform::testing::processEvents));
        for (int i = 0; i < 20; ++i) platform::testing::processEvents();
        EXPECT_EQ(fake.requests().size(), sent + 1);
        EXPECT_EQ(writes(), c.writes);
        EXPECT_EQ(state->activeSelectedTextPromptProcessingID(), c.processingID);
    }
}

// A rewrite prompt's shortcut takes its source from the selection, else from the whole focused
// field, and arms a capture for the prompt through the input side; with neither it only logs. A
// request already recording for a transcription is moved to the prompt instead, and nothing is
// armed.
TEST_F(DashboardPromptShortcutsSeamsTest, ARewriteShortcutArmsOverItsSourceOrRetargetsTheRecordingRequest) {
    enum class Before { nothing, recording };
    struct Case {
        const char* name;
        std::optional<std::string> selection;
        std::optional<std::string> fieldText;
        Before before;
        bool arms;
        std::optional<std::string> rewriteSource;
        bool isSelection;
    };
    const Case cases[] = {
        {"a selection", "bonjour", "dit bonjour", Before::nothing, true, "bonjour", true},
        {"a field without a selection", std::nullopt, "  le champ  ", Before::nothing, true, "le champ", false},
        {"an empty field", std::nullopt, "   ", Before::nothing, false, std::nullopt, false},
        {"a transcription recording", "bonjour", std::nullopt, Before::recording, false, "bonjour", true},
    };
    keelbase::TranscriptionPrompt rewrite = translate();
    rewrite.id = "rewrite";
    rewrite.mode = keelbase::TranscriptionPromptMode::rewrite;
    state->set_sonatraSettings([&] {
        keelbase::SonatraSettings settings = state->sonatraSettings();
        settings.prompts.push_back(rewrite);
        return settings;
    }());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asked.clear();
        ports->selection = c.selection;
        ports->fieldText = c.fieldText;
        state->set_rewriteSourceText(std::nullopt);
        state->set_isSelectionBasedRewrite(false);
        const base::UUID id = base::UUID::random();
        state->set_sonatraExecutionState(c.before == Before::recording
                                              ? keelbase::SonatraExecutionState{keelbase::VoiceCaptureStage::recording(
                                                    id, keelbase::VoiceCapturePurpose::transcription())}
                                              : keelbase::SonatraExecutionState::idle());
        std::unique_ptr<DashboardPromptShortcuts> shortcuts = makeShortcuts();

        platform::testing::run(shortcuts->handlePromptShortcut("rewrite"));
        EXPECT_EQ(std::count(asked.begin(), asked.end(), "arm rewrite"), c.arms ? 1 : 0);
        EXPECT_EQ(state->rewriteSourceText(), c.rewriteSource);
        EXPECT_EQ(state->isSelectionBasedRewrite(), c.isSelection);
        if (c.before == Before::recording) {
            EXPECT_EQ(state->sonatraExecutionState().stage,
                      keelbase::VoiceCaptureStage::recording(id, keelbase::VoiceCapturePurpose::promptPostProcessing("rewrite")));
        }
    }
}

}  // namespace
}  // namespace mirelunefeature
