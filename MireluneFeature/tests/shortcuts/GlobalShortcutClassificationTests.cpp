/*
 * Checks which action the shortcut manager picks for an event, as text such as "prompt(p1)",
 * without looking at the calls the dashboard then receives. Tables of rows go through one runner,
 * which gives a row a new dashboard script, stores its push-to-talk and toggle settings, starts
 * monitoring and classifies the row's events in order. The manager lives as long as the row, so
 * what it remembers of a held chord carries from step to step. The script changes only where a
 * step says so: after "prompt(p1)" no capture is running until a step sets one up.
 */
#include "ShortcutTestSupport.h"

#include <keyvarn/HotkeyCaptureCoordinator.h>

#include <functional>

namespace mirelunefeature::shortcuttest {
namespace {

using Stage = keelbase::VoiceCaptureStage;

class GlobalShortcutClassificationTest : public ShortcutManagerFixture {
protected:
    // One event and what the classification makes of it ("" for nothing: the event goes on),
    // after `first` has changed the dashboard's state.
    struct Step {
        // Modifier events carry the flags as they stand after the change, so a release is written
        // with the remaining flags: mods(leftOptionKey, ctrl) lets Option go while Control stays
        // down.
        TapEvent event;
        std::string expected;
        // May stay empty, as the runner tests it before the call. Its changes are kept for the
        // later steps of the row.
        std::function<void(testing::ShortcutDashboardScript&)> first = {};
    };
    struct Row {
        std::string name;
        // Called without a test for emptiness, so a row with nothing to set up still has to pass a
        // lambda that does nothing.
        std::function<void(testing::ShortcutDashboardScript&)> state;
        std::vector<Step> steps;
        // The rows fill these fields by position, so one that sets only the toggle has to write
        // false here first, and one that sets only the recording flag has to write false and
        // nullopt before it.
        bool pushToTalk = false;
        std::optional<ShortcutKey> toggle = std::nullopt;
        bool recording = false;
    };

    // Steps report with EXPECT, not ASSERT, so a mismatch neither ends the row nor skips the
    // cleanup after it. The row's name and the step index together locate a failure.
    void run(const std::vector<Row>& rows) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            resetManager();
            script = std::make_shared<testing::ShortcutDashboardScript>();
            // Clears the three automation sections before the row's own state is applied. In the
            // other order this would wipe the shortcuts a row has just set, and without it a
            // default section could answer a row's chord.
            for (AIAutomationMethod method : {AIAutomationMethod::computerUse, AIAutomationMethod::browserUse, AIAutomationMethod::scriptAutomation})
                setSection(script->settings, method, std::nullopt, false);
            row.state(*script);
            // Both settings are stored before monitoring starts, because a stored toggle does not
            // reach a running manager without a change notice, and no notice is posted here.
            setPushToTalk(row.pushToTalk);
            storeToggleShortcut(row.toggle);
            manager().startMonitoring();
            // The coordinator is one shared object that outlives the row's manager. The matching
            // endRecording below is what keeps the following rows from seeing their events passed
            // over.
            if (row.recording) keyvarn::HotkeyCaptureCoordinator::shared().beginRecording();
            for (std::size_t index = 0; index < row.steps.size(); ++index) {
                const Step& step = row.steps[index];
                // Runs before the event is classified, so it stands for what the dashboard did in
                // answer to the previous step, such as beginning the capture that "prompt(p1)"
                // asked for.
                if (step.first) step.first(*script);
                EXPECT_EQ(classify(step.event), step.expected) << "step " << index;
            }
            if (row.recording) keyvarn::HotkeyCaptureCoordinator::shared().endRecording();
        }
    }
};

// Sets the capturing flag, the prompt id and the stage together, as a running capture would show
// them. The prompt itself must already be in the settings, since its shortcut is looked up there.
void capturingPrompt(testing::ShortcutDashboardScript& s, const std::string& id) {
    s.isSonatraCapturing = true;
    s.activePromptID = id;
    s.stage = Stage{Stage::Recording{}};
}
// Takes back the three fields set by capturingPrompt and leaves the settings alone, so the same
// chord can start its prompt again in a later step.
void idle(testing::ShortcutDashboardScript& s) {
    s.isSonatraCapturing = false;
    s.activePromptID.reset();
    s.stage = Stage::idle();
}

// Covers matching while no capture runs: key chords, modifier-only chords, sided modifiers and
// mouse buttons. The rules differ by target: a prompt's Command-1 refuses an extra Shift, while
// the toggle's Control-T accepts one.
TEST_F(GlobalShortcutClassificationTest, MatchingOfEachShape) {
    const auto cmd1 = [](testing::ShortcutDashboardScript& s) { s.settings.prompts = {prompt("p1", chord(key1, Flags::command))}; };
    // For Control-Option as a prompt, the flags go Control, Control-Shift, Control-Shift-Option,
    // and only the third holds both modifiers and fires. Letting Shift go leaves the chord held,
    // so nothing follows. Letting Option go ends the press, and pressing it again fires a second
    // time. Raw output keeps no such memory: with Control-Option still held, adding Shift gives
    // "rawOutput" again.
    run({
        {"while a shortcut is recorded every event passes, the confirmation keys too",
         [&](auto& s) {
             // Command-1 and Return would each act in this state if no shortcut were being
             // recorded, so the empty results show that recording is looked at before either of
             // them.
             cmd1(s);
             s.stage = Stage{Stage::AwaitingAutomationConfirmation{}};
             s.hasPendingProposal = true;
         },
         {{mods(leftCommandKey, cmd), ""}, {down(key1, cmd), ""}, {down(keyReturn), ""}},
         false, std::nullopt, true},
        {"a key chord needs exactly its modifiers; Caps Lock does not count",
         cmd1,
         {{down(key1, cmd | shift), ""}, {down(key1, cmd), "prompt(p1)"}, {down(key1, cmd | Flags::capsLock), "prompt(p1)"},
          {down(key1), ""}}},
        {"a modifier-only chord fires once all its modifiers are down, further ones allowed, once per press",
         [](auto& s) { s.settings.prompts = {prompt("p1", modifiersOnly(Flags::control | Flags::option))}; },
         {{mods(leftControlKey, ctrl), ""},
          {mods(leftShiftKey, ctrl | shift), ""},
          {mods(leftOptionKey, ctrl | shift | opt), "prompt(p1)"},
          {mods(leftShiftKey, ctrl | opt), ""},
          {mods(leftOptionKey, ctrl), ""},
          {mods(leftOptionKey, ctrl | opt), "prompt(p1)"}}},
        {"a shortcut of the right Command does not fire with the left one",
         [](auto& s) { s.settings.prompts = {prompt("p1", chord(key1, Flags::command, SidedModifierFlags::rightCommand))}; },
         {{mods(leftCommandKey, cmd), ""},
          {down(key1, cmd), ""},
          {mods(leftCommandKey, 0), ""},
          {mods(rightCommandKey, rightCmd), ""},
          {down(key1, rightCmd), "prompt(p1)"}}},
        {"the toggle's key chord fires with further modifiers and at each repeat",
         [](auto&) {},
         {{down(keyT, ctrl), "toggleKeyboard"}, {down(keyT, ctrl | shift), "toggleKeyboard"}, {down(keyT, ctrl, true), "toggleKeyboard"},
          {down(keyT), ""}},
         false, chord(keyT, Flags::control)},
        {"the toggle's modifier-only chord fires once per press",
         [](auto&) {},
         {{mods(leftControlKey, ctrl), ""},
          {mods(leftOptionKey, ctrl | opt), "toggleKeyboard"},
          {mods(leftShiftKey, ctrl | opt | shift), ""},
          {mods(leftOptionKey, ctrl | shift), ""},
          {mods(leftOptionKey, ctrl | shift | opt), "toggleKeyboard"}},
         false, modifiersOnly(Flags::control | Flags::option)},
        {"the toggle's mouse button",
         [](auto&) {},
         {{mouseDown(3), ""}, {mouseDown(3, shift), "toggleKeyboard"}, {mouseDown(3, shift | cmd), "toggleKeyboard"}, {mouseUp(3, shift), ""}},
         false, button(3, Flags::shift)},
        {"two prompts with one shortcut: the earlier starts",
         [](auto& s) { s.settings.prompts = {prompt("p0", std::nullopt), prompt("p1", chord(key1, Flags::command)), prompt("p2", chord(key1, Flags::command))}; },
         {{down(key1, cmd), "prompt(p1)"}}},
        {"a held modifier-only raw-output chord starts again at every flags change",
         [](auto& s) { s.settings.rawOutputShortcut = modifiersOnly(Flags::control | Flags::option); },
         {{mods(leftControlKey, ctrl), ""}, {mods(leftOptionKey, ctrl | opt), "rawOutput"}, {mods(leftShiftKey, ctrl | opt | shift), "rawOutput"}}},
        {"the modifier-only automation chord remembers its press too",
         [](auto& s) { setSection(s.settings, AIAutomationMethod::scriptAutomation, modifiersOnly(Flags::control | Flags::shift)); },
         {{mods(leftControlKey, ctrl), ""},
          {mods(leftShiftKey, ctrl | shift), "aiAutomation(scriptAutomation)"},
          {mods(leftOptionKey, ctrl | shift | opt), ""}}},
    });
}

// Covers what ends a running capture. With push-to-talk off a new press of its shortcut does it;
// with push-to-talk on the release does, and repeats of the held key are only swallowed.
TEST_F(GlobalShortcutClassificationTest, FinishingTheCaptureAShortcutHolds) {
    // Both shortcuts hold Command on purpose. Command alone may begin Command-Shift-R, which
    // finishes p1, or Command-2, which moves to p2, so it yields only "finishPromptSoon(p1)". The
    // key that follows settles it.
    const auto chordPrompts = [](testing::ShortcutDashboardScript& s) {
        s.settings.prompts = {prompt("p1", chord(keyR, Flags::command | Flags::shift)), prompt("p2", chord(key2, Flags::command))};
        capturingPrompt(s, "p1");
    };
    // Leaves the dashboard idle, so the push-to-talk row can go through the whole press, while the
    // toggle-mode row adds the capture itself.
    const auto chordOnly = [](testing::ShortcutDashboardScript& s) { s.settings.prompts = {prompt("p1", modifiersOnly(Flags::control | Flags::option))}; };
    // In the push-to-talk row for Control-Option, the release of Option finishes p1 although
    // Control is still down. The same release also forgets the press, so Option pressed again
    // under the held Control starts p1 once more.
    run({
        {"toggle mode, Command-Shift-R capturing: Command alone finishes soon",
         chordPrompts,
         {{mods(leftCommandKey, cmd), "finishPromptSoon(p1)"}}},
        {"toggle mode: R alone, or the whole chord, finishes now; another prompt retargets",
         chordPrompts,
         {{down(keyR), "finishPrompt(p1)"}, {down(keyR, cmd | shift), "finishPrompt(p1)"}, {down(key2, cmd), "prompt(p2)"}}},
        {"toggle mode, modifier-only chord capturing: one of its modifiers again finishes now",
         [&](auto& s) {
             chordOnly(s);
             capturingPrompt(s, "p1");
         },
         {{mods(leftControlKey, ctrl), "finishPrompt(p1)"}}},
        {"push-to-talk, key chord: repeats are taken, a modifier's release does nothing, the key's release finishes",
         chordPrompts,
         {{down(keyR, cmd | shift, true), "handled"}, {mods(leftShiftKey, cmd), ""}, {up(keyR, cmd), "finishPrompt(p1)"}},
         true},
        {"push-to-talk, modifier-only chord: releasing a modifier finishes and lets the chord start again",
         chordOnly,
         {{mods(leftControlKey, ctrl), ""},
          {mods(leftOptionKey, ctrl | opt), "prompt(p1)"},
          {mods(leftOptionKey, ctrl), "finishPrompt(p1)", [](auto& s) { capturingPrompt(s, "p1"); }},
          {mods(leftOptionKey, ctrl | opt), "prompt(p1)", idle}},
         true},
        {"push-to-talk, mouse button: the press starts, the release finishes",
         [](auto& s) { s.settings.prompts = {prompt("p1", button(3))}; },
         {{mouseDown(3), "prompt(p1)"}, {mouseUp(3), "finishPrompt(p1)", [](auto& s) { capturingPrompt(s, "p1"); }}},
         true},
        {"push-to-talk off: releases never act",
         [](auto& s) {
             // The three releases cover a key, a mouse button and a modifier. The first belongs to
             // the very chord that is capturing, which would finish p1 under push-to-talk.
             s.settings.prompts = {prompt("p1", chord(keyR, Flags::command)), prompt("p3", button(4))};
             capturingPrompt(s, "p1");
         },
         {{up(keyR, cmd), ""}, {mouseUp(4), ""}, {mods(leftCommandKey, 0), ""}}},
        {"raw output capturing: its key finishes, a modifier first finishes soon",
         [](auto& s) {
             // Control alone asks for the delayed finish and R for the immediate one. Once the
             // capture runs, R finishes with Shift added as well, so the exact modifiers needed
             // for starting no longer matter.
             s.settings.rawOutputShortcut = chord(keyR, Flags::control);
             s.isRawOutputActive = true;
         },
         {{mods(leftControlKey, ctrl), "finishRawOutputSoon"}, {down(keyR, ctrl), "finishRawOutput"}, {down(keyR, ctrl | shift), "finishRawOutput"}}},
        {"toggle mode: a held chord's repeats are no new presses, before its capture runs or while it does; the toggle "
         "chord's repeats still toggle",
         [](auto& s) {
             // The first repeat comes before the script shows any capture, the next ones while raw
             // output and then p1 are active, and all three are swallowed. A repeat of Control-2,
             // which is bound to nothing, goes on to the application.
             s.settings.rawOutputShortcut = chord(keyR, Flags::control);
             s.settings.prompts = {prompt("p1", chord(key1, Flags::control))};
         },
         {{down(keyR, ctrl), "rawOutput"},
          {down(keyR, ctrl, true), "handled"},
          {down(keyR, ctrl, true), "handled", [](auto& s) { s.isRawOutputActive = true; }},
          {down(key1, ctrl, true), "handled", [](auto& s) { capturingPrompt(s, "p1"); }},
          {down(key2, ctrl, true), ""},
          {down(keyT, cmd, true), "toggleKeyboard"}},
         false,
         chord(keyT, Flags::command)},
        {"an automation capture retargets to another enabled method and finishes on its own",
         [](auto& s) {
             // Classification does not move the active method. After Control-2 has answered
             // "aiAutomation(browserUse)", computerUse is still the one capturing, so Control-1
             // finishes it instead of starting it.
             setSection(s.settings, AIAutomationMethod::computerUse, chord(key1, Flags::control));
             setSection(s.settings, AIAutomationMethod::browserUse, chord(key2, Flags::control));
             s.activeAutomationMethod = AIAutomationMethod::computerUse;
         },
         {{down(key2, ctrl), "aiAutomation(browserUse)"}, {down(key1, ctrl), "finishAIAutomation(computerUse)"},
          {mods(leftControlKey, ctrl), "finishAIAutomationSoon(computerUse)"}}},
    });
}

// Covers keys that are fixed and not configurable, then the order of precedence when several
// shortcuts match one event: finish the running capture, toggle, raw output, prompts, automation
// sections.
TEST_F(GlobalShortcutClassificationTest, FixedKeysAndPrecedence) {
    // Binds Command-R to raw output, a prompt and two automation sections at once. The rows below
    // then take away or add one competitor to show which comes next.
    const auto allOnCommandR = [](testing::ShortcutDashboardScript& s) {
        s.settings.rawOutputShortcut = chord(keyR, Flags::command);
        s.settings.prompts = {prompt("p1", chord(keyR, Flags::command))};
        setSection(s.settings, AIAutomationMethod::computerUse, chord(keyR, Flags::command));
        setSection(s.settings, AIAutomationMethod::browserUse, chord(keyR, Flags::command));
    };
    run({
        {"the result panel takes its keys, at the first and the last option too; their releases go on",
         [](auto& s) {
             // Two options with the first one selected make both ends reachable: Up has nowhere to
             // go, and a repeated Down would run past the second option. The keys are swallowed
             // regardless, so they never leak into the application beneath.
             s.overlay.set_transcriptionResultPresentation(mireluneoverlays::TranscriptionResultPresentation(
                 "text", std::nullopt, "text", std::vector<std::string>{"a", "b"}, mireluneoverlays::TranscriptionResultPresentation::Mode::transcription, false));
         },
         {{down(keyUp), "handled"}, {down(keyDown), "handled"}, {down(keyDown, 0, true), "handled"}, {up(keyDown), ""},
          {down(keyReturn), "handled"}, {down(keyEscape), "handled"}, {down(keyA), ""}}},
        {"awaiting confirmation: an auto-repeated Return does not confirm",
         [](auto& s) {
             // The stage and the proposal are both needed: a later row sets the stage alone, and
             // there Return passes through.
             s.stage = Stage{Stage::AwaitingAutomationConfirmation{}};
             s.hasPendingProposal = true;
         },
         {{down(keyReturn, 0, true), ""}, {down(keyReturn), "confirmAIAutomation"}, {down(keyEnter), "confirmAIAutomation"},
          {down(keyEscape, 0, true), ""}, {down(keyEscape), "cancelAIAutomation"}}},
        {"awaiting the stage without a proposal: Return goes on",
         [](auto& s) { s.stage = Stage{Stage::AwaitingAutomationConfirmation{}}; },
         {{down(keyReturn), ""}}},
        {"one chord for everything: the toggle comes before any start", allOnCommandR, {{down(keyR, cmd), "toggleKeyboard"}}, false,
         chord(keyR, Flags::command)},
        {"among starts raw output comes first", allOnCommandR, {{down(keyR, cmd), "rawOutput"}}},
        {"then prompts",
         [&](auto& s) {
             // With raw output out of the way, p1 and the two sections still share Command-R, so
             // the prompt's win is a win over automation.
             allOnCommandR(s);
             s.settings.rawOutputShortcut.reset();
         },
         {{down(keyR, cmd), "prompt(p1)"}}},
        {"then automation sections in their order, disabled ones skipped",
         [](auto& s) {
             // computerUse would come first but is disabled. Of the two enabled sections left,
             // browserUse stands before scriptAutomation and takes the chord.
             setSection(s.settings, AIAutomationMethod::computerUse, chord(keyR, Flags::command), false);
             setSection(s.settings, AIAutomationMethod::browserUse, chord(keyR, Flags::command));
             setSection(s.settings, AIAutomationMethod::scriptAutomation, chord(keyR, Flags::command));
         },
         {{down(keyR, cmd), "aiAutomation(browserUse)"}}},
        {"finishing the running capture comes before the toggle",
         [&](auto& s) {
             // The toggle has the same Command-R. If it were asked first, the chord that started
             // the capture could not end it.
             allOnCommandR(s);
             capturingPrompt(s, "p1");
         },
         {{down(keyR, cmd), "finishPrompt(p1)"}}, false, chord(keyR, Flags::command)},
        {"a disabled section's capture is finished by its shortcut",
         [](auto& s) {
             // Being disabled only blocks a start. A capture already running under the section
             // must still end by its shortcut, otherwise switching the section off in the middle
             // of one would leave that shortcut dead.
             setSection(s.settings, AIAutomationMethod::browserUse, chord(keyR, Flags::command), false);
             s.activeAutomationMethod = AIAutomationMethod::browserUse;
         },
         {{down(keyR, cmd), "finishAIAutomation(browserUse)"}}},
    });
}

}  // namespace
}  // namespace mirelunefeature::shortcuttest
