/*
 * Checks the manager's key handler for the two event monitors, which is separate from the tap's
 * classification and follows stricter or looser rules in places. A case sets up a dashboard
 * script, hands one key-down straight to the handler, and compares the returned flag and the calls
 * that reached the dashboard. Monitoring is never started, so no tap has a part in the outcome.
 */
#include "ShortcutTestSupport.h"

#include <keyvarn/HotkeyCaptureCoordinator.h>

#include <functional>

namespace mirelunefeature::shortcuttest {
namespace {

using Stage = keelbase::VoiceCaptureStage;
using Script = testing::ShortcutDashboardScript;

class GlobalShortcutKeyDownTest : public ShortcutManagerFixture {};

TEST_F(GlobalShortcutKeyDownTest, WhatAKeyDownOfEitherMonitorDoes) {
    struct Case {
        const char* name;
        std::function<void(Script&)> state;
        TapEvent event;
        // Not the same as having made a call: an auto-repeated Return during confirmation returns
        // true with an empty call list, so it is swallowed without confirming.
        bool acted;
        // Compared in full, so an unexpected extra call fails the case as well as a lacking one.
        std::vector<std::string> calls;
        bool recording = false;
    };
    const auto recordingStage = [](Script& s) { s.stage = Stage{Stage::Recording{}}; };
    // Both fields are needed for Return to confirm. The case without a proposal sets the stage
    // alone, and Return is then left to others.
    const auto awaiting = [](Script& s) {
        s.stage = Stage{Stage::AwaitingAutomationConfirmation{}};
        s.hasPendingProposal = true;
    };
    const auto cmd1 = [](Script& s) { s.settings.prompts = {prompt("p1", chord(key1, Flags::command))}; };
    // Only the active prompt id marks the capture here; the stage stays untouched. That is enough
    // for R to finish it.
    const auto capturingCmdShiftR = [](Script& s) {
        s.settings.prompts = {prompt("p1", chord(keyR, Flags::command | Flags::shift))};
        s.activePromptID = "p1";
    };
    const std::string cancel = "cancelActiveVoiceRequest", finish = "finishSonatraAudioCollectionIfNeeded";
    // Starting compares the flags as a whole: Command with Caps Lock is not equal to Command, so
    // p1 does not start, though the tap's classification would accept it. Finishing allows two
    // forms, the key with no modifiers or with the chord's own. For Command-Shift-R that means R
    // and Command-Shift-R finish, while Option-R does nothing.
    const std::vector<Case> cases = {
        {"the microphone test ignores every key", [&](Script& s) { recordingStage(s); s.isTestRecording = true; }, down(keyEscape), false, {}},
        {"so does the shortcut recorder", [&](Script& s) { recordingStage(s); cmd1(s); }, down(key1, cmd), false, {}, true},
        {"Escape while recording", recordingStage, down(keyEscape), true, {cancel}},
        {"Escape while transcribing", [](Script& s) { s.stage = Stage{Stage::Transcribing{}}; }, down(keyEscape), true, {cancel}},
        {"Escape while processing", [](Script& s) { s.stage = Stage{Stage::Processing{}}; }, down(keyEscape), true, {cancel}},
        {"Escape when idle", [](Script&) {}, down(keyEscape), false, {}},
        {"confirmation: Return confirms", awaiting, down(keyReturn), true, {"confirmCurrentAIAutomationIfPossible"}},
        {"confirmation: keypad Enter confirms", awaiting, down(keyEnter), true, {"confirmCurrentAIAutomationIfPossible"}},
        {"confirmation: an auto-repeated Return only swallows", awaiting, down(keyReturn, 0, true), true, {}},
        {"confirmation: an auto-repeated Escape cancels", awaiting, down(keyEscape, 0, true), true, {"cancelCurrentAIAutomationIfPossible"}},
        {"no proposal: Return is nobody's", [](Script& s) { s.stage = Stage{Stage::AwaitingAutomationConfirmation{}}; }, down(keyReturn), false, {}},
        {"a prompt starts with exactly its flags", cmd1, down(key1, cmd), true, {"handlePromptShortcut p1"}},
        {"Caps Lock counts on this road", cmd1, down(key1, cmd | Flags::capsLock), false, {}},
        {"the numeric-pad flag counts",
         [](Script& s) { s.settings.prompts = {prompt("p1", chord(keyDown, Flags::control))}; }, down(keyDown, ctrl | Flags::numericPad), false, {}},
        {"a shortcut recorded on an arrow carries it",
         [](Script& s) { s.settings.prompts = {prompt("p1", chord(keyDown, Flags::control | Flags::numericPad))}; },
         down(keyDown, ctrl | Flags::numericPad), true, {"handlePromptShortcut p1"}},
        {"sides are not looked at",
         [](Script& s) { s.settings.prompts = {prompt("p1", chord(key1, Flags::command, SidedModifierFlags::rightCommand))}; },
         down(key1, cmd), true, {"handlePromptShortcut p1"}},
        {"the capture's key without modifiers finishes it", capturingCmdShiftR, down(keyR), true, {finish}},
        {"with its own modifiers too", capturingCmdShiftR, down(keyR, cmd | shift), true, {finish}},
        {"with other modifiers it does not", capturingCmdShiftR, down(keyR, opt), false, {}},
        {"the raw-output capture's key finishes it",
         [](Script& s) {
             // Started with Control-R, yet finished below by R alone, as Control may already have
             // been let go by then.
             s.settings.rawOutputShortcut = chord(keyR, Flags::control);
             s.isRawOutputActive = true;
         },
         down(keyR), true, {"finishActiveRawOutputVoiceCaptureIfPossible"}},
        {"the automation capture's key finishes it, its section disabled or not",
         [](Script& s) {
             // The last argument disables the section. Its running capture still has to be
             // finished by its own key.
             setSection(s.settings, AIAutomationMethod::browserUse, chord(key2, Flags::control), false);
             s.activeAutomationMethod = AIAutomationMethod::browserUse;
         },
         down(key2, ctrl), true, {finish}},
        {"raw output starts", [](Script& s) { s.settings.rawOutputShortcut = chord(keyR, Flags::control); }, down(keyR, ctrl), true,
         {"handleRawOutputShortcut"}},
        {"an enabled automation section starts, a disabled one does not",
         [](Script& s) {
             // Both sections share Control-2 and the disabled one is asked to stay silent, so the
             // single expected call also proves that the search goes on past it.
             setSection(s.settings, AIAutomationMethod::computerUse, chord(key2, Flags::control), false);
             setSection(s.settings, AIAutomationMethod::scriptAutomation, chord(key2, Flags::control));
         },
         down(key2, ctrl), true, {"handleAIAutomationShortcut scriptAutomation"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetManager();
        script = std::make_shared<Script>();
        // Starts from three disabled sections without shortcuts, so only what the case sets up can
        // match. It has to come before the state is applied.
        for (AIAutomationMethod method : {AIAutomationMethod::computerUse, AIAutomationMethod::browserUse, AIAutomationMethod::scriptAutomation})
            setSection(script->settings, method, std::nullopt, false);
        c.state(*script);
        // Recording is a state of a shared object, not of the script, so it has to be ended again
        // before the next case.
        if (c.recording) keyvarn::HotkeyCaptureCoordinator::shared().beginRecording();
        EXPECT_EQ(manager().handleKeyEvent(c.event), c.acted);
        if (c.recording) keyvarn::HotkeyCaptureCoordinator::shared().endRecording();
        // Calls to the dashboard may still be queued when the handler returns; reading them
        // without settling could miss them.
        harness.settle();
        EXPECT_EQ(script->calls, c.calls);
    }
}

}  // namespace
}  // namespace mirelunefeature::shortcuttest
