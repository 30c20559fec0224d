#include "AutomationTestSupport.h"

#include <keelbase/automation/AutomationScriptDecoder.h>
#include <mirelunestorage/AppPrivacySettings.h>
#include <sonatra/automation/clients/AutomationClientError.h>
#include <sonatra/runtime/SonatraError.h>

#include <base/Error.h>

namespace mirelunefeature::testing {
namespace {

using Method = keelbase::AIAutomationMethod;
using keelbase::VoiceCaptureStage;

const std::string scriptAnswer = R"({"title":"t","command":"sh \"$SCRIPT\"","script":"echo hi; exit 3"})";

template <class Error>
std::string failureOf(AutomationDashboard& fixture, const VoiceAutomationRequest& request) {
    try {
        platform::testing::run(fixture.automation().prepareAutomationRequest(request));
    } catch (const Error& error) {
        return error.what();
    }
    return "no failure";
}

TEST(AutomationPreparationTest, ADisabledSectionFailsBeforeAnyModelCall) {
    AutomationDashboard fixture;
    fixture.updateSection(Method::browserUse, [](auto& section) { section.isEnabled = false; });
    const auto request = fixture.processingRequest("search for flights in Safari");
    EXPECT_EQ(failureOf<sonatra::AutomationClientError>(fixture, request), "Browser Use is disabled in AI Automation settings.");
    EXPECT_TRUE(fixture.chat.calls().empty());
    EXPECT_FALSE(fixture.dashboard().pendingAIAutomationProposal());
}

TEST(AutomationPreparationTest, TheAgentInstructionIsTheOptimisedTextOrTheTrimmedRequest) {
    struct Case {
        std::string name;
        std::string answer;
        std::string openccMode;
        std::string instruction;
    };
    const Case cases[] = {
        {"optimised", "```text\nOpen Mail and reply to Anna.\n```", "none", "Open Mail and reply to Anna."},
        {"empty answer", "  ", "none", "uh open mail"},
        {"converted", "\xE7\xAE\x80\xE4\xBD\x93", "s2t", "\xE7\xB0\xA1\xE9\xAB\x94"},  // 简体 -> 簡體
    };
    for (const Case& c : cases) {
        AutomationDashboard fixture;
        fixture.updateSettings([&](auto& settings) { settings.openccMode = c.openccMode; });
        fixture.answerInstruction(c.answer);
        fixture.prepare("  uh open mail \n", Method::computerUse);
        const auto& pending = fixture.dashboard().pendingAIAutomationProposal();
        ASSERT_TRUE(pending) << c.name;
        EXPECT_EQ(pending->proposedInstruction, c.instruction) << c.name;
        EXPECT_EQ(pending->recognizedText, "  uh open mail \n") << c.name;
        EXPECT_EQ(fixture.dashboard().sonatraExecutionState().postProcessedText, c.instruction) << c.name;
    }
}

TEST(AutomationPreparationTest, TheOptimisationCallSendsThePromptAndTheTrimmedText) {
    AutomationDashboard fixture;
    fixture.chat.answer({"Open Mail.", 12, 30, "request", "response"}, platform::Duration{1.5});
    const auto result = platform::testing::run(fixture.automation().optimizeAutomationVoiceInstruction(
        "  open mail  ", fixture.dashboard().sonatraSettings(), Method::auto_));
    ASSERT_EQ(fixture.chat.calls().size(), 1u);
    const auto& call = fixture.chat.calls().front();
    EXPECT_EQ(call.request.systemPrompt, DashboardAutomation::automationVoiceInstructionOptimizationPrompt());
    EXPECT_TRUE(call.request.systemPrompt->starts_with("Rewrite noisy voice-to-text input into one complete, natural instruction"));
    EXPECT_EQ(call.request.userText, "open mail");
    EXPECT_EQ(call.request.modelID, "llama3");
    EXPECT_EQ(call.configuration.selectedModelID, "llama3");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->text, "Open Mail.");
    EXPECT_EQ(result->promptID, "automation_voice_instruction_optimization");
    EXPECT_EQ(result->providerID, "ollama");
    EXPECT_EQ(result->elapsedMilliseconds, 1500);
    EXPECT_EQ(result->tokensPerSecond, 20.0);
    EXPECT_EQ(result->rawRequestDebug, "request");

    // No call at all for a script, a blank text or no model.
    EXPECT_FALSE(platform::testing::run(fixture.automation().optimizeAutomationVoiceInstruction(
        "open mail", fixture.dashboard().sonatraSettings(), Method::scriptAutomation)));
    EXPECT_FALSE(platform::testing::run(
        fixture.automation().optimizeAutomationVoiceInstruction(" \n", fixture.dashboard().sonatraSettings(), Method::computerUse)));
    fixture.updateSettings([](auto& settings) { settings.defaultPromptModel.reset(); });
    EXPECT_FALSE(platform::testing::run(
        fixture.automation().optimizeAutomationVoiceInstruction("open mail", fixture.dashboard().sonatraSettings(), Method::computerUse)));
    EXPECT_EQ(fixture.chat.calls().size(), 1u);
}

TEST(AutomationPreparationTest, TheModelIsTheSectionsThenTheDefaultPromptThenTheDefaultAutomationModel) {
    struct Case {
        std::string name;
        bool section, prompt, automation;
        std::string expected;
    };
    const Case cases[] = {
        {"section first", true, true, true, "section-model"},
        {"default prompt model next", false, true, true, "prompt-model"},
        {"default automation model last", false, false, true, "automation-model"},
    };
    for (const Case& c : cases) {
        AutomationDashboard fixture;
        fixture.updateSettings([&](keelbase::SonatraSettings& settings) {
            settings.defaultPromptModel.reset();
            if (c.prompt) settings.defaultPromptModel = AutomationDashboard::modelOn("ollama", "prompt-model");
            if (c.automation) settings.defaultAutomationModel = AutomationDashboard::modelOn("ollama", "automation-model");
            if (c.section) {
                settings.automationConfiguration.updateSection(Method::computerUse, [](auto& section) {
                    section.model = AutomationDashboard::modelOn("ollama", "section-model");
                });
            }
        });
        fixture.answerInstruction("Open Mail.");
        fixture.prepare("open mail", Method::auto_);  // auto uses the computer-use section
        ASSERT_EQ(fixture.chat.calls().size(), 1u) << c.name;
        EXPECT_EQ(fixture.chat.calls().front().request.modelID, c.expected) << c.name;
        EXPECT_EQ(fixture.dashboard().pendingAIAutomationProposal()->modelID, c.expected) << c.name;
        EXPECT_EQ(fixture.dashboard().sonatraExecutionState().selectedModelID, c.expected) << c.name;
    }
}

TEST(AutomationPreparationTest, AScriptWithoutAModelFailsWithItsMessage) {
    AutomationDashboard fixture;
    fixture.updateSettings([](auto& settings) { settings.defaultPromptModel.reset(); });
    const auto request = fixture.processingRequest("rename these files");
    EXPECT_EQ(failureOf<sonatra::AutomationClientError>(fixture, request),
              "Script Automation needs a configured model before it can generate an executable command.");
    EXPECT_TRUE(fixture.chat.calls().empty());
}

TEST(AutomationPreparationTest, FullPrivacyRefusesACloudModelBeforeAnyRequest) {
    for (Method method : {Method::computerUse, Method::scriptAutomation}) {
        AutomationDashboard fixture;
        fixture.updateSettings([](auto& settings) { settings.defaultPromptModel = AutomationDashboard::modelOn("openai", "gpt-4o"); });
        mirelunestorage::AppPrivacySettings::setFullPrivacyModeEnabled(true, *fixture.harness.defaults);
        const auto request = fixture.processingRequest("open mail", method);
        const std::string failure = failureOf<sonatra::SonatraError>(fixture, request);
        EXPECT_NE(failure, "no failure");
        EXPECT_TRUE(fixture.chat.calls().empty());
    }
}

TEST(AutomationPreparationTest, AScriptProposalKeepsTheGeneratorsAnswerAndItsTitle) {
    AutomationDashboard fixture;
    fixture.answerScript(scriptAnswer);
    fixture.prepare("rename these files");
    const auto& pending = fixture.dashboard().pendingAIAutomationProposal();
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->method, Method::scriptAutomation);
    const auto decoded = keelbase::AutomationScriptDecoder::structuredProposal(pending->proposedInstruction);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->command, "sh \"$SCRIPT\"");
    EXPECT_EQ(pending->taskTitle, "t");
    EXPECT_TRUE(pending->promptDurationMilliseconds);
}

TEST(AutomationPreparationTest, TheRecordingIsNamedOnlyWhileTheHistoryIsOn) {
    for (bool history : {true, false}) {
        AutomationDashboard fixture;
        fixture.dashboard().set_voiceOperationHistoryEnabled(history);
        fixture.answerInstruction("Title: Reply to Anna\nOpen Mail and reply to Anna.");
        const auto request = fixture.prepare("open mail", Method::computerUse);
        const auto& pending = fixture.dashboard().pendingAIAutomationProposal();
        ASSERT_TRUE(pending);
        EXPECT_EQ(pending->audioRecordingFilename, history ? std::optional(request.requestID.uuidString() + ".wav") : std::nullopt);
        EXPECT_EQ(pending->taskTitle, "Reply to Anna");
    }
}

// Script proposals always wait, whatever their section says; agents wait when their section
// asks or the recogniser was unsure.
TEST(AutomationPreparationTest, ConfirmationTableOfTheMethodsFlagsAndConfidences) {
    const std::optional<double> confidences[] = {std::nullopt, 0.5, 0.9};
    for (Method method : {Method::computerUse, Method::browserUse, Method::scriptAutomation}) {
        for (bool flag : {true, false}) {
            for (const auto confidence : confidences) {
                const std::string row = keelbase::displayName(method) + (flag ? " on " : " off ") +
                                        (confidence ? std::to_string(*confidence) : std::string("none"));
                AutomationDashboard fixture;
                fixture.updateSection(method, [&](auto& section) { section.requiresConfirmation = flag; });
                if (method == Method::scriptAutomation) {
                    fixture.answerScript(scriptAnswer);
                } else {
                    fixture.answerInstruction("Do it.");
                }
                const auto request = fixture.prepare("do it", method, confidence);
                const bool waits = method == Method::scriptAutomation || flag || (confidence && *confidence < 0.55);
                const auto& state = fixture.dashboard().sonatraExecutionState();
                EXPECT_EQ(state.stage == VoiceCaptureStage::awaitingAutomationConfirmation(request.requestID), waits) << row;
                EXPECT_EQ(fixture.dashboard().pendingAIAutomationProposal().has_value(), waits) << row;
                if (method == Method::scriptAutomation) {
                    EXPECT_TRUE(fixture.dashboard().pendingAIAutomationProposal()->requiresConfirmation) << row;
                    fixture.harness.settle();
                    EXPECT_TRUE(fixture.executor->runs.empty()) << row;
                    EXPECT_TRUE(AutomationDashboard::automationFiles().empty()) << row;
                    EXPECT_FALSE(fixture.dashboard().activeGhosttyTerminalSession()) << row;
                } else if (!waits) {
                    // The agent's run has started: it checks its tools, and on a loaded machine
                    // may have found them missing before the preparation's last step ended.
                    const std::string summary = fixture.dashboard().sonatraAutomationResultSummary().value_or("");
                    const std::string name = keelbase::displayName(method);
                    EXPECT_TRUE(summary == "Checking " + name || summary.starts_with(name + " is not ready")) << row << ": " << summary;
                }
                EXPECT_FALSE(fixture.dashboard().activeVoiceCaptureInputSource()) << row;
            }
        }
    }
}

}  // namespace
}  // namespace mirelunefeature::testing
