/*
 * Checks how text reaches another application, and how a selection is read from it, on a simulated
 * desktop whose clock moves when a test advances it. Most tests are tables: each row gets a fresh
 * fixture, may rearrange the desktop, makes the call, and compares the result with the clipboard
 * and with the key events and activations the fakes recorded. A paste leaves its text on the
 * clipboard until a later restore, so checks right after the call see the pasted text, and checks
 * after an advance see the user's contents. The second half adds an accessibility tree, in which a
 * selection or field value is read and written directly, with the copy shortcut or a paste as the
 * fallback.
 */
#include "dashboard/delivery/TextInputInjectionInternal.h"

#include <platform/testing/InMemoryPasteboard.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/RecordingSyntheticInput.h>
#include <platform/testing/ScriptedAccessibility.h>
#include <platform/testing/ScriptedWorkspace.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <functional>

namespace mirelunefeature {
using namespace mirelunefeature::TextInputInjection;
using platform::AccessibilityElement;
using KeyEvent = platform::testing::RecordingSyntheticInput::KeyEvent;
using platform::PasteboardItem;
using platform::RunningApplication;

namespace {

// The process ids differ from each other, so a pid in an activation list names exactly one
// application. Later rows use 1234, 4000, 4321 and 5000 for processes outside this set.
constexpr std::int32_t ownPID = 1000;
constexpr std::int32_t editorPID = 2000;
constexpr std::int32_t terminalPID = 3000;
const RunningApplication ownApplication{"mirelune", "Mirelune", ownPID};
const RunningApplication editor{"org.gnome.TextEditor", "Text Editor", editorPID};
const RunningApplication terminal{"org.gnome.Terminal", "Terminal", terminalPID};
constexpr std::int32_t xtermPID = 3100;
const RunningApplication xterm{"debian-xterm", "XTerm", xtermPID};
// What a finished restore has to give back. Tests compare it whole through items(), or by its text
// "original" through contents().
const std::vector<PasteboardItem> userContents = {{{"text/plain", "original"}}};
// Modifier flags are separate bits, so Control and Shift together are 0x40000 | 0x20000 = 0x60000.
// Presses are compared for equality, so a missing or an extra modifier fails a row.
constexpr std::uint64_t control = 0x40000;
constexpr std::uint64_t shiftFlag = 0x20000;
constexpr std::uint64_t controlShift = 0x40000 | 0x20000;

// The simulated desktop: this program, an editor and a terminal, the user's text on the clipboard.
struct DesktopFixture {
    // Before the desktop, which finishes a pending restore when the application quits.
    struct ApplicationFirst {
        // Members are constructed in the order of their declaration, so this runs before the fakes
        // and the desktop are made. The same call in the fixture's constructor body comes after
        // all of them.
        ApplicationFirst() { platform::testing::ensureApplication(); }
    } application;
    platform::testing::ScriptedAccessibility accessibility;
    platform::testing::InMemoryPasteboard pasteboard;
    platform::testing::ScriptedWorkspace workspace;
    platform::testing::RecordingSyntheticInput input;
    platform::testing::ManualScheduler scheduler;
    // Has to follow the five members its initializer names. Rows change those members later and
    // expect calls made through the desktop to see the change.
    Desktop desktop{accessibility, pasteboard, workspace, input, scheduler};

    DesktopFixture() {
        platform::testing::ensureApplication();
        workspace.ownPID = ownPID;
        workspace.ownID = "mirelune";
        // Filled before front() is called below, because front() asks the workspace for the
        // running application with the given pid.
        workspace.running = {ownApplication, editor, terminal, xterm};
        // Two terminals with different ways to paste: the first expects Control-Shift-V, the
        // second Shift-Insert from the primary selection. The editor is not listed and gets plain
        // Control-V.
        workspace.terminalIDs = {{"org.gnome.Terminal", platform::TerminalPaste::controlShiftV},
                                 {"debian-xterm", platform::TerminalPaste::shiftInsertFromPrimary}};
        front(editorPID);
        // Written as another program would, so the contents count as the user's and not as text
        // this program put there.
        pasteboard.copyAsOtherProgram(userContents);
    }
    // A pending restore ends, so its coroutine is not left suspended.
    ~DesktopFixture() { advance(6); }

    // Sets the front application directly, without an activation, so it leaves no entry in
    // activatedPIDs. An empty pid means that nothing is in front.
    void front(std::optional<std::int64_t> pid) {
        workspace.frontmost = pid ? workspace.runningApplication(*pid) : std::nullopt;
    }
    std::vector<KeyEvent> keyEvents() const {
        std::vector<KeyEvent> keys;
        // Other kinds of recorded input are dropped and the order is kept. Key-downs and key-ups
        // both stay in.
        for (const auto& event : input.events())
            if (const auto* key = std::get_if<KeyEvent>(&event)) keys.push_back(*key);
        return keys;
    }
    // The flags of each key-down posted, with the key code.
    std::vector<std::pair<std::uint16_t, std::uint64_t>> presses() const {
        // Key-ups are left out, so one complete chord gives one entry: key 9 down and up with
        // Control becomes {{9, control}}.
        std::vector<std::pair<std::uint16_t, std::uint64_t>> keys;
        for (const auto& event : keyEvents())
            if (event.isDown) keys.emplace_back(event.macKeyCode, event.flags);
        return keys;
    }
    // Moving the clock is not enough by itself: the event loop has to run afterwards for work
    // queued by the timers. With 0 seconds it just lets the event loop run.
    void advance(double seconds) {
        scheduler.advance(platform::Duration(seconds));
        platform::testing::processEvents();
    }
};

// Runs a coroutine on the manual clock; `result` is set once it has ended.
template <class T>
QCoro::Task<void> started(QCoro::Task<T> task, std::optional<T>& result, bool& done) {
    // The result is stored before the flag is set, so a caller that sees done can read the result.
    // A QCoro task starts at once and runs to its first suspension, so both may be set when the
    // call returns. The caller's variables are held by reference and have to live until then.
    result = co_await std::move(task);
    done = true;
}

// The checks follow the call with no advance between, so a successful paste still shows its text
// on the clipboard, with the restore pending.
TEST(TextDeliveryTest, PastesIntoTheTargetOrCopies) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<TargetApplication> target;
        std::function<void(DesktopFixture&)> arrange;
        bool pasted;
        std::optional<std::string> clipboard;  // right after the call
        std::vector<std::pair<std::uint16_t, std::uint64_t>> presses;
        // Lists the activations asked for, including one that had no effect, as in the row where
        // this program stays in front.
        std::vector<std::int64_t> activated;
    };
    const TargetApplication editorTarget{editorPID, "org.gnome.TextEditor"};
    // A call that returns false ends in one of two ways. Without trust, or with this program still
    // in front, the text stays on the clipboard for the user to paste. When the clipboard refuses
    // the text or a key event fails, the user's contents are back at once. The failing row refuses
    // just the key-up, and still expects no press on record.
    const Case cases[] = {
        {"empty text touches nothing", "", editorTarget, {}, false, "original", {}, {}},
        {"untrusted copies the trimmed text", "  hello \n", editorTarget, [](auto& f) { f.accessibility.trusted = false; }, false,
         "hello", {}, {}},
        {"target in front: no activation", "hello", editorTarget, {}, true, "hello", {{9, control}}, {}},
        {"this program in front: the target is activated", "hello", editorTarget, [](auto& f) { f.front(ownPID); },
         true, "hello", {{9, control}}, {editorPID}},
        {"still in front after activation: copied", "hello", editorTarget,
         [](auto& f) {
             f.front(ownPID);
             // The activation is asked for and recorded, but this program stays in front. A chord
             // sent now would land in this program itself, so the row expects no presses.
             f.workspace.activationsTakeEffect = false;
         },
         false, "hello", {}, {editorPID}},
        {"nothing in front: the chord goes, but nothing shows the text was taken", "hello", std::nullopt,
         [](auto& f) { f.front(std::nullopt); }, false, "hello", {{9, control}}, {}},
        {"refused string: contents back, nothing copied", "hello", editorTarget, [](auto& f) { f.pasteboard.setRefusesText(true); },
         false, "original", {}, {}},
        {"failing key event: contents back, nothing copied", "hello", editorTarget,
         [](auto& f) { f.input.refusesKeyEvent = [](const KeyEvent& event) { return !event.isDown; }; }, false, "original", {}, {}},
        {"a terminal gets Control-Shift-V", "hello", TargetApplication{terminalPID, "org.gnome.Terminal"},
         [](auto& f) { f.front(terminalPID); }, true, "hello", {{9, controlShift}}, {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        DesktopFixture fixture;
        // Rows that need no change leave the function empty, and calling an empty std::function
        // throws.
        if (row.arrange) row.arrange(fixture);
        EXPECT_EQ(pasteText(fixture.desktop, row.text, row.target), row.pasted);
        EXPECT_EQ(fixture.pasteboard.contents(), row.clipboard);
        EXPECT_EQ(fixture.presses(), row.presses);
        EXPECT_EQ(fixture.workspace.activatedPIDs, row.activated);
    }
}

// Each terminal pastes its own way: the X terminals read the primary selection on Shift-Insert,
// which holds the text until the restore puts the user's selection back; a native Wayland window
// is told by the accessibility bus or, where it does not describe itself, by what the shell shows
// of it (GNOME Terminal there reads the primary selection too), and what nothing tells gets the
// plain paste, which this clipboard cannot see taken: it is not reported delivered.
TEST(TextDeliveryTest, TerminalsPasteWithTheirOwnChord) {
    struct Case {
        const char* name;
        std::function<void(DesktopFixture&)> arrange;
        // Decides whether the desktop is given a primary selection. Without one, a terminal that
        // would read it on Shift-Insert has to get Control-Shift-V instead.
        bool withPrimary;
        std::vector<std::pair<std::uint16_t, std::uint64_t>> presses;
        // Empty means that the primary selection is not touched by the paste; the check below then
        // compares with "their selection".
        std::optional<std::string> primaryDuringPaste;
        // False just for the last row: the chord is sent there too, but nothing shows that the
        // text was taken.
        bool reported = true;
    };
    // The last value says whether the focused program is a terminal. This one is not, so it gets
    // plain Control-V even though no window is in front.
    const platform::FocusedAccessible geditField{"gedit", 5000, false};
    const platform::FocusedAccessible vte{"lxterminal", 5001, true};
    const platform::FocusedAccessible gnomeTerminal{"gnome-terminal-server", 5003, true};
    // A terminal without an entry of its own still counts as one through its flag, and gets
    // Control-Shift-V.
    const platform::FocusedAccessible unknownTerminal{"my-own-term", 5002, true};
    // The middle value is 0 here, unlike in the others; the name and the terminal flag have to be
    // enough to choose the chord.
    const platform::FocusedAccessible footShownByTheShell{"foot", 0, true};
    const Case cases[] = {
        {"xterm: Shift-Insert from the primary selection", [](auto& f) { f.front(xtermPID); }, true, {{114, shiftFlag}}, "hello"},
        {"xterm without a primary selection: Control-Shift-V", [](auto& f) { f.front(xtermPID); }, false, {{9, controlShift}},
         std::nullopt},
        {"a VTE terminal: Control-Shift-V", [](auto& f) { f.front(terminalPID); }, true, {{9, controlShift}}, "their selection"},
        {"no X window in front, a terminal has the focus", [&](auto& f) {
             // With no application in front, the workspace's terminal table has no id to look up,
             // so the focused accessible decides the chord. The rows below that set it rely on the
             // same step.
             f.front(std::nullopt);
             f.accessibility.focused = vte;
         }, true, {{9, controlShift}}, "their selection"},
        {"no X window in front, GNOME Terminal has the focus: Shift-Insert from the primary selection", [&](auto& f) {
             f.front(std::nullopt);
             f.accessibility.focused = gnomeTerminal;
         }, true, {{114, shiftFlag}}, "hello"},
        {"no X window in front, GNOME Terminal without a primary selection: Control-Shift-V", [&](auto& f) {
             f.front(std::nullopt);
             f.accessibility.focused = gnomeTerminal;
         }, false, {{9, controlShift}}, std::nullopt},
        {"no X window in front, a terminal the table lacks", [&](auto& f) {
             f.front(std::nullopt);
             f.accessibility.focused = unknownTerminal;
         }, true, {{9, controlShift}}, "their selection"},
        {"no X window in front, the shell shows foot in front", [&](auto& f) {
             f.front(std::nullopt);
             f.accessibility.focused = footShownByTheShell;
         }, true, {{9, controlShift}}, "their selection"},
        {"no X window in front, a text field has the focus", [&](auto& f) {
             f.front(std::nullopt);
             f.accessibility.focused = geditField;
         }, true, {{9, control}}, "their selection"},
        {"nothing tells who has the focus", [](auto& f) { f.front(std::nullopt); }, true, {{9, control}}, "their selection", false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Declared before the fixture so that it is destroyed after it. The fixture's destructor
        // advances the clock by 6 s, and a restore that is still pending then writes to this
        // object through the desktop's pointer.
        platform::testing::InMemoryPasteboard primary;
        DesktopFixture fixture;
        primary.copyAsOtherProgram({{{"text/plain", "their selection"}}});
        if (row.withPrimary) fixture.desktop.primarySelection = &primary;
        row.arrange(fixture);
        EXPECT_EQ(pasteTextReplacingSelection(fixture.desktop, "hello", false), row.reported);
        EXPECT_EQ(fixture.presses(), row.presses);
        // The clipboard gets the text in every row, also where the chord makes the terminal read
        // the primary selection.
        EXPECT_EQ(fixture.pasteboard.contents(), "hello");
        // Plays the terminal that asks for the selection after the keystroke. For Shift-Insert it
        // has to get "hello"; for the other chords the user's selection must have stayed in place.
        EXPECT_EQ(primary.readAsOtherProgram(), row.primaryDuringPaste.value_or("their selection"));
        // Six seconds is longer than the 5 s after which a paste that nobody read is undone, so
        // both selections have to be back.
        fixture.advance(6);
        EXPECT_EQ(fixture.pasteboard.items(), userContents);
        EXPECT_EQ(primary.contents(), "their selection");
    }
}

// The primary selection's restore keeps a selection the user made after the paste, and a paste
// that follows within the restore time puts the user's selection back in the end.
TEST(TextDeliveryTest, ThePrimarySelectionComesBackAsTheClipboardDoes) {
    platform::testing::InMemoryPasteboard primary;
    DesktopFixture fixture;
    primary.copyAsOtherProgram({{{"text/plain", "their selection"}}});
    fixture.desktop.primarySelection = &primary;
    fixture.front(xtermPID);
    ASSERT_TRUE(pasteTextReplacingSelection(fixture.desktop, "first", false));
    // Follows with no time between, so the primary selection still holds "first" when this paste
    // begins. The restore must remember "their selection" from before the first paste, not take
    // "first" for the user's.
    ASSERT_TRUE(pasteTextReplacingSelection(fixture.desktop, "second", false));
    EXPECT_EQ(primary.readAsOtherProgram(), "second");
    // One second is enough because the read above counts as the text being taken, which allows a
    // restore at 0.8 s instead of 5 s.
    fixture.advance(1);
    EXPECT_EQ(primary.contents(), "their selection");

    ASSERT_TRUE(pasteTextReplacingSelection(fixture.desktop, "third", false));
    // The user's newer selection replaces the pasted text before the restore is due. The restore
    // has to leave it alone, while the clipboard, which nobody changed, still gets the user's
    // contents back.
    primary.copyAsOtherProgram({{{"text/plain", "selected later"}}});
    fixture.advance(6);
    EXPECT_EQ(primary.contents(), "selected later");
    EXPECT_EQ(fixture.pasteboard.items(), userContents);
}

// Compares whole events instead of presses, so the key-up and the event details count too. Key 9
// goes down and up with the Control flag on both events, and there is no separate event for the
// modifier.
TEST(TextDeliveryTest, PasteKeysTypeVFromTheSystemStateAtTheAnnotatedSession) {
    DesktopFixture fixture;
    ASSERT_TRUE(pasteText(fixture.desktop, "hello", std::nullopt));
    const platform::KeyEventDetails details{"v", platform::EventSourceState::hidSystem, platform::EventTapLocation::annotatedSession};
    EXPECT_EQ(fixture.keyEvents(), (std::vector<KeyEvent>{{9, true, control, details}, {9, false, control, details}}));
}

// A Wayland compositor reads the clipboard from this program before its own programs may paste,
// so the event loop answers it before the keystroke, which waits for the compositor's question,
// half a second at most; on X11 the program that pastes asks after the keystroke, and the paste
// goes at once, with nothing run in between.
TEST(TextDeliveryTest, OnlyAWaylandPasteLetsTheEventLoopRunBeforeTheKeystroke) {
    struct Case {
        const char* name;
        const char* sessionType;
        bool compositorAsks;  // else the clock moves by 499 ms, 1 ms and 1 s, a turn of the event loop each
        bool eventLoopRanFirst;
        double keystrokeAt;  // on the manual clock
    };
    const Case cases[] = {
        {"X11", "x11", false, false, 0},
        {"Wayland, the compositor asks", "wayland", true, true, 0},
        {"Wayland, nobody asks", "wayland", false, true, 0.5},
    };
    // The steps place the keystroke exactly: at 0.499 s it must not have come, and 0.001 s later
    // the clock shows 0.5 s and it must. A wait that missed the limit would be caught by the third
    // step, at 1.5 s.
    const std::vector<double> clockSteps = {0.499, 0.001, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::testing::ScopedEnvironment session("XDG_SESSION_TYPE", c.sessionType);
        // Cleared for the row, so the session type set above decides whether the paste takes the
        // Wayland way, whatever the machine running the test has set.
        const platform::testing::ScopedEnvironment display("WAYLAND_DISPLAY", std::nullopt);
        DesktopFixture fixture;
        // A snapshot taken at the moment of the first key event. By the time the paste returns,
        // the event loop may have turned again and the clock and timers may have changed.
        struct Keystroke {
            bool eventLoopRan;
            double at;
            std::size_t pendingTimers;
        };
        bool ran = false;
        std::optional<Keystroke> keystroke;
        // Used as a probe: it returns false, so each key event is accepted. Just the first event
        // is recorded, because the key-up that follows would overwrite the state at the keystroke.
        fixture.input.refusesKeyEvent = [&](const KeyEvent&) {
            if (!keystroke) keystroke = Keystroke{ran, fixture.scheduler.uptime().count(), fixture.scheduler.pendingTimerCount()};
            return false;
        };
        // One step per turn of the event loop until the keystroke.
        std::function<void(std::size_t)> meanwhile = [&](std::size_t step) {
            // Set before the check for the keystroke, which does no harm: the snapshot holds its
            // own copy. On X11 the first step runs after the paste, so the snapshot keeps false.
            ran = true;
            // Stops the chain. Otherwise each step would queue the next one forever, with a
            // reference to a local function object.
            if (keystroke) return;
            if (c.compositorAsks)
                fixture.pasteboard.askAsOtherProgram();
            else if (step < clockSteps.size())
                fixture.scheduler.advance(platform::Duration(clockSteps[step]));
            // A zero timer fires on a later turn of the event loop, which gives one step per turn.
            // The step number is captured by value, as the parameter is gone when the timer fires.
            QTimer::singleShot(0, QCoreApplication::instance(), [&meanwhile, step] { meanwhile(step + 1); });
        };
        QTimer::singleShot(0, QCoreApplication::instance(), [&] { meanwhile(0); });
        // This is a plain call that returns a bool, so the steps can run before the keystroke only
        // if the call itself turns the event loop while it waits.
        ASSERT_TRUE(pasteTextReplacingSelection(fixture.desktop, "hello", false));
        ASSERT_TRUE(keystroke);
        EXPECT_EQ(keystroke->eventLoopRan, c.eventLoopRanFirst);
        // When the compositor asks, the clock is never moved, so the keystroke comes at 0. When
        // nobody asks, it comes at 0.499 + 0.001 = 0.5 s.
        EXPECT_DOUBLE_EQ(keystroke->at, c.keystrokeAt);
        EXPECT_EQ(keystroke->pendingTimers, 0u) << "the wait's timer is gone by the keystroke";
        // Runs the step that is still queued while the variables it refers to exist. On X11 not
        // even the first step has run yet; left in the queue, it would fire in a later row with
        // dangling references.
        platform::testing::processEvents();
    }
}

TEST(TextDeliveryTest, BringsTheTargetBackOnlyWhenThisProgramIsInFront) {
    struct Case {
        const char* name;
        std::optional<TargetApplication> target;
        std::function<void(DesktopFixture&)> arrange;
        bool activated;
        // Includes refused attempts. A false result with an entry here is a refused activation; a
        // false result without one means that none was tried.
        std::vector<std::int64_t> activatedPIDs;
    };
    // Same id as the editor but other pids, so a lookup by id matches both of these and has to
    // tell them apart by whether they have ended.
    const RunningApplication endedEditor{"org.gnome.TextEditor", "Text Editor", 4000};
    const RunningApplication restartedEditor{"org.gnome.TextEditor", "Text Editor", 5000};
    const Case cases[] = {
        {"no target", std::nullopt, {}, false, {}},
        {"another application in front", TargetApplication{editorPID, "org.gnome.TextEditor"}, {}, false, {}},
        {"the pid still runs", TargetApplication{editorPID, "org.gnome.TextEditor"}, [](auto& f) { f.front(ownPID); },
         true, {editorPID}},
        {"the pid is gone: the restarted instance by id, ended ones skipped", TargetApplication{1234, "org.gnome.TextEditor"},
         [&](auto& f) {
             f.front(ownPID);
             // The ended instance comes before the restarted one, so a lookup that took the first
             // match by id would activate 4000 instead of 5000. Pid 1234 is not in the list, which
             // is what forces the lookup by id.
             f.workspace.running = {ownApplication, endedEditor, restartedEditor};
             f.workspace.terminatedPIDs = {4000};
         },
         true, {5000}},
        {"the pid is gone and there is no id", TargetApplication{1234, std::nullopt}, [](auto& f) { f.front(ownPID); },
         false, {}},
        {"the activation is refused", TargetApplication{editorPID, std::nullopt},
         [](auto& f) {
             f.front(ownPID);
             // The activation itself reports failure here, unlike activationsTakeEffect, which
             // lets it succeed without changing what is in front.
             f.workspace.acceptsActivation = false;
         },
         false, {editorPID}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        DesktopFixture fixture;
        if (row.arrange) row.arrange(fixture);
        EXPECT_EQ(restoreTargetApplicationIfNeeded(fixture.desktop, row.target), row.activated);
        EXPECT_EQ(fixture.workspace.activatedPIDs, row.activatedPIDs);
    }
}

TEST(TextDeliveryTest, TellsThisProgramByPidOrId) {
    struct Case {
        const char* name;
        RunningApplication application;
        // Empty in the last row, where the application has no id either. Two empty optionals
        // compare equal in C++, so a plain comparison of ids would take that application for this
        // program.
        std::optional<std::string> ownID;
        bool own;
    };
    const Case cases[] = {
        {"our own pid", {"something.else", std::nullopt, ownPID}, "mirelune", true},
        {"our own id in another process", {"mirelune", std::nullopt, 4321}, "mirelune", true},
        {"another application", editor, "mirelune", false},
        {"no id of our own", {std::nullopt, std::nullopt, 4321}, std::nullopt, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        DesktopFixture fixture;
        fixture.workspace.ownID = row.ownID;
        EXPECT_EQ(isOwnApplication(fixture.desktop, row.application), row.own);
    }
    DesktopFixture fixture;
    // This program is not a target for its own text, so having it in front gives no target.
    fixture.front(ownPID);
    EXPECT_EQ(frontmostTargetApplication(fixture.desktop), std::nullopt);
    fixture.front(editorPID);
    EXPECT_EQ(frontmostTargetApplication(fixture.desktop), (TargetApplication{editorPID, "org.gnome.TextEditor"}));
    EXPECT_EQ(targetApplication(fixture.desktop, editor), (TargetApplication{editorPID, "org.gnome.TextEditor"}));
    // The editor is still set as the front application, but its process has ended. Both lookups
    // have to notice that and give nothing, instead of a pid that no longer leads anywhere.
    fixture.workspace.terminatedPIDs = {editorPID};
    EXPECT_EQ(targetApplication(fixture.desktop, editor), std::nullopt);
    EXPECT_EQ(frontmostTargetApplication(fixture.desktop), std::nullopt);
}

TEST(TextDeliveryTest, PutsEveryItemBackAfterThePaste) {
    struct Case {
        const char* name;
        std::vector<PasteboardItem> before;
        std::vector<PasteboardItem> after;
    };
    // The image data is built with an explicit length of 6 because it contains a zero byte, where
    // a plain C string would end after 4 bytes. The restore has to bring back binary data, the
    // order of the items and each item's types.
    const std::vector<PasteboardItem> several = {
        {{"image/png", std::string("\x89PNG\0\1", 6)}, {"text/uri-list", "file:///tmp/a.png"}},
        {{"text/html", "<b>hi</b>"}, {"text/plain", "hi"}},
    };
    // In the last row just the empty type is dropped; the item itself and its text come back. In
    // the first row the clipboard has to end empty instead of keeping the pasted text.
    const Case cases[] = {
        {"an empty clipboard stays empty", {}, {}},
        {"several items with several types", several, several},
        {"a type without data is left out", {{{"text/plain", "kept"}, {"application/x-empty", ""}}}, {{{"text/plain", "kept"}}}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        DesktopFixture fixture;
        fixture.pasteboard.copyAsOtherProgram(row.before);
        ASSERT_TRUE(pasteText(fixture.desktop, "dictated", std::nullopt));
        EXPECT_EQ(fixture.pasteboard.contents(), "dictated");
        // Nobody reads the paste as another program, so the restore comes at the late limit, 5 s
        // after the paste.
        fixture.advance(5);
        EXPECT_EQ(fixture.pasteboard.items(), row.after);
    }
}

// Whitespace goes through a paste untrimmed, but copying nothing more than whitespace leaves the
// clipboard as it is, so the user's contents are not lost to a blank text.
TEST(TextDeliveryTest, BlankTextIsPastedButNeverCopied) {
    DesktopFixture fixture;
    ASSERT_TRUE(pasteTextReplacingSelection(fixture.desktop, " \n ", false));
    EXPECT_EQ(fixture.pasteboard.contents(), " \n ");
    // The paste's restore has to finish first. Otherwise the clipboard would still hold the pasted
    // blank at the last check, and the effect of the copy could not be told.
    fixture.advance(5);
    copyToPasteboard(fixture.desktop, " \n\t");
    EXPECT_EQ(fixture.pasteboard.items(), userContents);
}

TEST(TextDeliveryTest, RestoresOnlyWhatNobodyReplacedAndWaitsForALateReader) {
    struct Step {
        double at;  // seconds after the first paste
        std::function<void(DesktopFixture&)> act;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        // Looked at just before the 5 s limit, which separates a restore brought forward by a
        // reader from the one that comes without any reader.
        std::optional<std::string> at4_9;
        std::optional<std::string> end;
    };
    const auto copyNew = [](DesktopFixture& f) { f.pasteboard.copyAsOtherProgram({{{"text/plain", "copied by the user"}}}); };
    // The second paste starts its own 5 s at 0.3 s, so at 4.9 s the clipboard still shows "second"
    // and the restore is due at 5.3 s. It must bring back "original", not the first paste's text.
    const auto pasteAgain = [](DesktopFixture& f) { ASSERT_TRUE(pasteText(f.desktop, "second", std::nullopt)); };
    // A paste that was read is undone from 0.8 s on: a reader at 0.5 s still waits until 0.8 s,
    // while one at 1.5 s is past that time and the restore follows the read. Without a reader the
    // text stays until 5 s.
    const Case cases[] = {
        {"a copy at 0.3 s survives", {{0.3, copyNew}}, "copied by the user", "copied by the user"},
        {"two pastes 0.3 s apart end with the original", {{0.3, pasteAgain}}, "second", "original"},
        {"a reader at 1.5 s gets the pasted text, then the original follows",
         {{1.5, [](DesktopFixture& f) { EXPECT_EQ(f.pasteboard.readAsOtherProgram(), "dictated"); }}}, "original", "original"},
        {"a reader before 0.8 s: the restore at 0.8 s", {{0.5, [](DesktopFixture& f) { f.pasteboard.readAsOtherProgram(); }}},
         "original", "original"},
        {"no reader: the restore at 5 s", {}, "dictated", "original"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        DesktopFixture fixture;
        ASSERT_TRUE(pasteText(fixture.desktop, "dictated", std::nullopt));
        double now = 0;
        for (const auto& step : row.steps) {
            // The clock takes differences while steps give times since the first paste, so the
            // time already passed is subtracted.
            fixture.advance(step.at - now);
            now = step.at;
            step.act(fixture);
            // Lets the event loop handle what the step set off, such as a restore after a late
            // read, without moving the clock.
            fixture.advance(0);
        }
        fixture.advance(4.9 - now);
        EXPECT_EQ(fixture.pasteboard.contents(), row.at4_9);
        // Brings the clock to 9.9 s, past the 5.3 s at which the second paste of the two-paste row
        // is undone.
        fixture.advance(5.0);
        EXPECT_EQ(fixture.pasteboard.contents(), row.end);
    }
}

// The program ends within a paste's restore time: what it leaves on the clipboard, for a
// clipboard manager to keep, is the user's, not the pasted text.
TEST(TextDeliveryTest, QuittingFinishesAPendingRestoreAtOnce) {
    struct Case {
        const char* name;
        std::function<void(DesktopFixture&)> beforeQuit;
        std::string atQuit;
    };
    const Case cases[] = {
        {"a paste nobody read yet", [](DesktopFixture& f) { ASSERT_TRUE(pasteText(f.desktop, "dictated", std::nullopt)); }, "original"},
        {"a paste the target read", [](DesktopFixture& f) {
             ASSERT_TRUE(pasteText(f.desktop, "dictated", std::nullopt));
             f.pasteboard.readAsOtherProgram();
         }, "original"},
        {"a copy of the user's after the paste", [](DesktopFixture& f) {
             ASSERT_TRUE(pasteText(f.desktop, "dictated", std::nullopt));
             f.pasteboard.copyAsOtherProgram({{{"text/plain", "copied by the user"}}});
         }, "copied by the user"},
        {"text copied for the user, no restore", [](DesktopFixture& f) { copyToPasteboard(f.desktop, "kept for the user"); }, "kept for the user"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DesktopFixture fixture;
        c.beforeQuit(fixture);
        // Shorter than the 0.8 s before which no restore comes, even for a paste that was read, so
        // the restore is still pending when the program quits.
        fixture.advance(0.3);
        // The signal is private to QCoreApplication and cannot be emitted from here, so it is
        // invoked by name. The direct connection runs its handlers before the call returns, and
        // the application goes on running for the tests that follow.
        QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection);
        EXPECT_EQ(fixture.pasteboard.contents(), c.atQuit);
        // A copy made after the restore was finished early. The paste's old timer passes within
        // the next 6 s and must not write the user's earlier contents over it.
        fixture.pasteboard.copyAsOtherProgram({{{"text/plain", "later"}}});
        fixture.advance(6);
        EXPECT_EQ(fixture.pasteboard.contents(), "later");
    }
}

// The scripted tree: the editor's application element, its window and its text field, and the
// system-wide element.
struct TreeFixture : DesktopFixture {
    // The base class is constructed first, so the accessibility fake exists when these elements
    // are added. They have no answers yet: until a row sets some, no focused element can be found.
    AccessibilityElement application = accessibility.add({"AXApplication"});
    AccessibilityElement window = accessibility.add({"AXWindow"});
    AccessibilityElement field = accessibility.add({"AXTextField"});
    AccessibilityElement systemWide = accessibility.add({"AXSystemWide"});

    TreeFixture() {
        // The editor is the application in front by default, so a search that starts from the
        // front application arrives at this element.
        accessibility.setApplicationElement(editorPID, application);
        accessibility.setSystemWideElement(systemWide);
    }
    void focusThroughApplication() { accessibility.setAnswer(application, "AXFocusedUIElement", field); }
    void select(const std::string& selected, const std::string& value) {
        focusThroughApplication();
        accessibility.setAnswer(field, "AXSelectedText", selected);
        accessibility.setAnswer(field, "AXValue", value);
    }
    // Runs the capture to its end on the manual clock. The outer optional tells whether the
    // coroutine ended, the inner one whether it found a selection.
    std::optional<SelectionWithContext> capture() {
        std::optional<std::optional<SelectionWithContext>> result;
        bool done = false;
        started(selectedTextTargetWithContext(desktop), result, done);
        // Eight steps of 0.035 s make 0.28 s, as long as the capture by copy shortcut may wait. A
        // selection that can be read directly needs none of them.
        for (int wait = 0; wait < 8 && !done; ++wait) advance(0.035);
        EXPECT_TRUE(done);
        // An unfinished capture and one that found nothing both come out empty here; the check
        // above tells them apart.
        return result.value_or(std::nullopt);
    }
};

TEST(FocusedFieldTest, FindsTheFocusedElement) {
    struct Case {
        const char* name;
        std::function<void(TreeFixture&)> arrange;
        // The system-wide element is to be asked just when the way through the application,
        // directly or by its window, gives no element.
        bool viaSystemWide;
    };
    const Case cases[] = {
        {"through the application", [](auto& f) { f.focusThroughApplication(); }, false},
        {"through its focused window",
         [](auto& f) {
             f.accessibility.setAnswer(f.application, "AXFocusedWindow", f.window);
             f.accessibility.setAnswer(f.window, "AXFocusedUIElement", f.field);
         },
         false},
        {"system-wide", [](auto& f) { f.accessibility.setAnswer(f.systemWide, "AXFocusedUIElement", f.field); }, true},
        {"an application that times out counts as absent",
         [](auto& f) {
             f.focusThroughApplication();
             // The application has an answer for its focused element but does not respond, so the
             // search has to go on to the system-wide element instead of giving up.
             f.accessibility.setUnresponsive(f.application);
             f.accessibility.setAnswer(f.systemWide, "AXFocusedUIElement", f.field);
         },
         true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        TreeFixture fixture;
        row.arrange(fixture);
        EXPECT_EQ(focusedTextTarget(fixture.desktop), TextTarget{fixture.field});
        // The rows set no value for the field, so finding the element must not be mistaken for
        // having text to read.
        EXPECT_EQ(fieldValue(fixture.desktop, TextTarget{fixture.field}), std::nullopt);
        // Each element that is asked for the focus gets a limit of 0.05 s, so an application that
        // hangs holds the search up briefly. The field that was found must not get this short
        // limit.
        for (const auto& timeout : fixture.accessibility.timeouts()) {
            EXPECT_EQ(timeout.seconds, 0.05);
            EXPECT_NE(timeout.element, fixture.field);
        }
        const auto timeouts = fixture.accessibility.timeouts();
        // The recorded timeouts show which elements were asked, so this tells whether the
        // system-wide element was used even though the field found is the same in all rows.
        const bool systemWideAsked = std::any_of(timeouts.begin(), timeouts.end(), [&](const auto& t) { return t.element == fixture.systemWide; });
        EXPECT_EQ(systemWideAsked, row.viaSystemWide);
    }
    TreeFixture untrusted;
    untrusted.focusThroughApplication();
    // The focused element could be found here, so the empty result comes from the missing trust
    // alone.
    untrusted.accessibility.trusted = false;
    EXPECT_EQ(focusedTextTarget(untrusted.desktop), std::nullopt);
}

TEST(FocusedFieldTest, CapturesTheSelection) {
    struct Case {
        const char* name;
        std::function<void(TreeFixture&)> arrange;
        // The target is left empty in the table because the elements belong to a fixture that does
        // not exist yet; the loop fills it in.
        std::optional<SelectionWithContext> expected;
        bool copyShortcutSent;
    };
    const auto copied = [](TreeFixture& f) {
        // The application copies its selection when the shortcut comes.
        f.input.refusesKeyEvent = [&f, first = std::make_shared<bool>(true)](const KeyEvent& event) {
            // Reacts to the first press of the copy key and no later one. The flag is behind a
            // shared pointer because the lambda is not mutable and std::function copies it, and
            // all copies have to share one flag.
            if (event.isDown && event.macKeyCode == 8 && *first) {
                *first = false;
                f.pasteboard.copyAsOtherProgram({{{"text/plain", "by copy"}}});
            }
            // The event is accepted in any case; the hook is used just to notice it.
            return false;
        };
    };
    // A selection got by copying has no context, even in the rows where the field has the value
    // "hello". Text and value are returned together when the selection itself could be read and is
    // not blank.
    const Case cases[] = {
        {"a selection with spaces comes back untrimmed", [](auto& f) { f.select(" world ", "hello world "); },
         SelectionWithContext{TextTarget{}, " world ", "hello world "}, false},
        {"an empty selection goes to the copy capture",
         [&](auto& f) {
             f.select("", "hello");
             copied(f);
         },
         SelectionWithContext{TextTarget{}, "by copy", std::nullopt}, true},
        {"a blank selection goes to the copy capture",
         [&](auto& f) {
             f.select(" \n", "hello");
             copied(f);
         },
         SelectionWithContext{TextTarget{}, "by copy", std::nullopt}, true},
        {"a missing selection goes to the copy capture",
         [&](auto& f) {
             f.focusThroughApplication();
             copied(f);
         },
         SelectionWithContext{TextTarget{}, "by copy", std::nullopt}, true},
        {"untrusted: nothing, and the clipboard untouched",
         [&](auto& f) {
             f.accessibility.trusted = false;
             copied(f);
         },
         std::nullopt, false},
        {"a terminal in front: nothing is captured",
         [&](auto& f) {
             // In a terminal Control-C interrupts the running program instead of copying, so no
             // shortcut may be sent. The copy hook is installed all the same, so a shortcut sent
             // by mistake would show up as "by copy".
             f.front(terminalPID);
             copied(f);
         },
         std::nullopt, false},
        {"a terminal focused without an X window in front: nothing is captured",
         [&](auto& f) {
             f.front(std::nullopt);
             f.accessibility.focused = platform::FocusedAccessible{"gnome-terminal-server", 5001, true};
             copied(f);
         },
         std::nullopt, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        TreeFixture fixture;
        row.arrange(fixture);
        auto expected = row.expected;
        if (expected) expected->target = TextTarget{fixture.field};
        EXPECT_EQ(fixture.capture(), expected);
        const std::vector<std::pair<std::uint16_t, std::uint64_t>> copyPress{{8, control}};
        EXPECT_EQ(fixture.presses(), row.copyShortcutSent ? copyPress : decltype(copyPress){});
        EXPECT_EQ(fixture.pasteboard.items(), userContents);
        // Once the contents are back, items() cannot show whether the clipboard was used in
        // between. The count of clears can, and it has to stay 0 when no shortcut was sent.
        EXPECT_EQ(fixture.pasteboard.clearCount() > 0, row.copyShortcutSent);
    }
}

TEST(FocusedFieldTest, CapturesByCopyShortcutWithinEightWaits) {
    struct Case {
        const char* name;
        std::optional<double> copyAt;  // seconds after the shortcut; none: nothing is copied
        std::string copiedText;
        bool elementFound;
        // A change is noticed at the end of a 35 ms wait, so a copy at 0 ends the capture at 0.035
        // s. One at 0.050 s misses the first wait and is seen after the second, at 0.070 s.
        // Without a change, 8 waits end at 0.280 s.
        double endsAt;
        std::optional<TextSelection> expected;
    };
    // In the first row the copied text equals what the user had on the clipboard, so comparing
    // texts would miss it; the clipboard's change count has to decide.
    const Case cases[] = {
        {"an equal text with a moved count is the selection", 0.0, "original", true, 0.035, TextSelection{{}, "original"}},
        {"nothing copied: absent after 8 waits", std::nullopt, "", true, 0.280, std::nullopt},
        {"a change after the first wait ends the loop", 0.050, "late copy", true, 0.070, TextSelection{{}, "late copy"}},
        {"whitespace copied: absent", 0.0, " \n ", true, 0.035, std::nullopt},
        {"no element found: a target without one", 0.0, "copied", false, 0.035, TextSelection{{}, "copied"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        TreeFixture fixture;
        if (row.elementFound) fixture.focusThroughApplication();
        auto expected = row.expected;
        if (expected && row.elementFound) expected->target = TextTarget{fixture.field};
        std::optional<std::optional<TextSelection>> result;
        bool done = false;
        started(selectedTextTargetViaCopyShortcut(fixture.desktop), result, done);
        double now = 0;
        if (row.copyAt) {
            fixture.advance(*row.copyAt);
            now = *row.copyAt;
            fixture.pasteboard.copyAsOtherProgram({{{"text/plain", row.copiedText}}});
        }
        // The limit of 0.5 s lies well past the 0.280 s of the longest row, so a capture that does
        // not end fails the check below instead of looping forever.
        while (!done && now < 0.5) {
            fixture.advance(0.005);
            now += 0.005;
        }
        ASSERT_TRUE(done);
        // The clock moves in steps of 0.005 s, so the end is known to within one step; the
        // tolerance is a little wider to allow for rounding in the sum.
        EXPECT_NEAR(now, row.endsAt, 0.006);
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, expected);
        EXPECT_EQ(fixture.pasteboard.items(), userContents);
    }
}

TEST(FocusedFieldTest, WritesTheSelectionOrTheWholeValue) {
    struct Case {
        const char* name;
        std::function<void(TreeFixture&)> arrange;
        std::function<bool(TreeFixture&)> write;
        bool result;
        std::vector<std::string> writes;  // "attribute=value"
        bool pasted;
    };
    const auto writable = [](TreeFixture& f) {
        f.focusThroughApplication();
        f.accessibility.setWritable(f.field, "AXSelectedText", true);
        f.accessibility.setWritable(f.field, "AXValue", true);
    };
    // A selection that cannot be written directly is replaced by a paste, because pasting puts the
    // text over the selection. A whole-field write has no such fallback, since a paste need not
    // replace the entire value, so it returns false. Without trust both return false, with no
    // keystroke and no text left on the clipboard.
    const Case cases[] = {
        {"the selection is written", writable, [](auto& f) { return replaceSelectedText(f.desktop, TextTarget{f.field}, "new"); }, true,
         {"AXSelectedText=new"}, false},
        {"an empty text deletes the selection", writable, [](auto& f) { return replaceFocusedSelectedText(f.desktop, ""); }, true,
         {"AXSelectedText="}, false},
        {"a read-only selection is pasted over", [](auto& f) { f.focusThroughApplication(); },
         [](auto& f) { return replaceSelectedText(f.desktop, TextTarget{f.field}, "new"); }, true, {}, true},
        {"no element: pasted over", {}, [](auto& f) { return replaceSelectedText(f.desktop, TextTarget{}, "new"); }, true, {}, true},
        {"no focused element: pasted over", {}, [](auto& f) { return replaceFocusedSelectedText(f.desktop, "new"); }, true, {}, true},
        {"the whole value is written", writable, [](auto& f) { return replaceFocusedFieldValue(f.desktop, "all new"); }, true,
         {"AXValue=all new"}, false},
        {"a whole-field write without an element", writable, [](auto& f) { return replaceFieldValue(f.desktop, TextTarget{}, "x"); },
         false, {}, false},
        {"a whole-field write without trust",
         [&](auto& f) {
             writable(f);
             f.accessibility.trusted = false;
         },
         [](auto& f) { return replaceFocusedFieldValue(f.desktop, "x"); }, false, {}, false},
        {"a selection write without trust",
         [&](auto& f) {
             writable(f);
             f.accessibility.trusted = false;
         },
         [](auto& f) { return replaceFocusedSelectedText(f.desktop, "x"); }, false, {}, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        TreeFixture fixture;
        if (row.arrange) row.arrange(fixture);
        EXPECT_EQ(row.write(fixture), row.result);
        std::vector<std::string> writes;
        for (const auto& write : fixture.accessibility.attributeWrites()) writes.push_back(write.attribute + "=" + write.value);
        EXPECT_EQ(writes, row.writes);
        // A press of any key means that the paste was used, since a direct write through the
        // accessibility interface posts no key events.
        EXPECT_EQ(!fixture.presses().empty(), row.pasted);
        // Gives a paste the time to be undone, so the last check holds for rows that pasted and
        // for rows that never touched the clipboard.
        fixture.advance(5);
        EXPECT_EQ(fixture.pasteboard.items(), userContents);
    }
}

}  // namespace

}  // namespace mirelunefeature
