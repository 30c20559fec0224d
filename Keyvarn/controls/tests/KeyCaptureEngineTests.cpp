/*
 * Drives the key capture engine with simulated keys, taps, keyboards and a clock the tests move by
 * hand, then compares its reports as lines of text that begin with the time in milliseconds. Most
 * capture rules sit in one table of step lists, each played on its own fixture and engine. The
 * remaining tests cover what a table of keys cannot show, such as start and stop order, messages,
 * the shared capture count and destruction.
 */
#include "RecorderFixture.h"

#include <keyvarn/HotkeyCaptureCoordinator.h>
#include <keyvarn/ModifierFlags.h>
#include <keyvarn/controls/KeyCaptureEngine.h>

#include <platform/ui/LocalEventMonitor.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using keyvarn::KeyCaptureEngine;
using keyvarn::testing::RecorderFixture;
using keyvarn::testing::RecorderLog;
using Step = std::function<void(RecorderFixture&, KeyCaptureEngine&)>;

constexpr std::uint16_t cmd = 55, shiftKey = 56, opt = 58, capsLock = 57, letterK = 40, letterJ = 38, escape = 53;

// Each of these makers copies its argument and returns a step that acts later on the fixture and
// engine it is given, so the table can be written before either exists. The plain ones stand for
// the application's own events, those named tap arrive through the event tap, and Fn and the space
// bar come from the keyboards.
Step press(std::uint16_t key) { return [=](RecorderFixture& f, KeyCaptureEngine&) { f.press(key); }; }
Step release(std::uint16_t key) { return [=](RecorderFixture& f, KeyCaptureEngine&) { f.release(key); }; }
Step key(std::uint16_t key) { return [=](RecorderFixture& f, KeyCaptureEngine&) { f.key(key); }; }
Step tapPress(std::uint16_t key) { return [=](RecorderFixture& f, KeyCaptureEngine&) { f.tapPress(key); }; }
Step tapRelease(std::uint16_t key) { return [=](RecorderFixture& f, KeyCaptureEngine&) { f.tapRelease(key); }; }
Step tapKey(std::uint16_t key) { return [=](RecorderFixture& f, KeyCaptureEngine&) { f.tapKey(key); }; }
Step tapButton(std::int64_t button) { return [=](RecorderFixture& f, KeyCaptureEngine&) { f.tapButton(button); }; }
Step fnKey(bool pressed) { return [=](RecorderFixture& f, KeyCaptureEngine&) { f.hardwareFunction(pressed); }; }
Step spaceBar(bool pressed) { return [=](RecorderFixture& f, KeyCaptureEngine&) { f.hardwareSpace(pressed); }; }
// Time passes only through such steps, so the times in the expected reports are sums of the waits
// before them, plus the engine's own delay.
Step waitFor(double ms) { return [=](RecorderFixture& f, KeyCaptureEngine&) { f.wait(ms); }; }
// The one step that acts on the engine directly; the others reach it through the fixture.
Step record(bool on) { return [=](RecorderFixture&, KeyCaptureEngine& e) { e.setRecording(on); }; }

struct Sequence {
    const char* name;
    bool trusted;  // with trust the tap runs and the application's own events are left to it
    // Played after recording has been switched on, so a sequence needs record() only to stop or
    // start again.
    std::vector<Step> steps;
    // The complete list in order; an empty one means that nothing may be reported.
    std::vector<std::string> reports;
};

class KeyCaptureEngineTest : public ::testing::Test {
protected:
    RecorderFixture fixture;
    // Takes its times from the fixture's scheduler, so it has to be declared after the fixture.
    RecorderLog log{fixture.scheduler};
};

}  // namespace

// Modifiers held alone are reported 160 ms after the last one went down, or at full release if
// that comes sooner. Command at 0 and Option at 100 give one report at 100 + 160 = 260; Command
// let go after 100 gives its report at 100. Releasing just one of them does not restart the wait.
// Once a chord has been reported, a smaller one stays silent until a new recording: there Command
// goes down at 200 + 200 = 400 and is reported at 560.
TEST_F(KeyCaptureEngineTest, SequencesGiveTheirReports) {
    // A capture line gives the time, the key or button, the modifiers and a number for the sides.
    // Key 65535 appears where modifiers were captured without a key. The sides number is a sum of
    // bits: Command alone gives 64 and Option alone 16, so Command with Option gives 80, and the
    // 65 for Command with Shift adds 1 for Shift.
    const Sequence sequences[] = {
        {"Escape cancels, with or without modifiers, and a waiting chord is dropped", false,
         {key(escape), press(cmd), key(escape), waitFor(300)}, {"0 cancel", "0 cancel"}},
        {"Escape through the tap cancels too", true, {tapKey(escape), waitFor(300)}, {"0 cancel"}},
        {"a plain letter is a shortcut without modifiers", false, {key(letterK), waitFor(10)}, {"0 capture key 40 none sides 0"}},
        {"left and right clicks never count; the middle button with Option does, through the tap", true,
         {tapPress(opt), tapButton(0), tapButton(1), tapButton(2), waitFor(300)}, {"0 capture button 2 option sides 16"}},
        {"a third button anywhere on screen", true, {tapButton(3), waitFor(10)}, {"0 capture button 3 none sides 0"}},
        {"Command-Shift held reports the chord, K then Command-Shift-K, releasing nothing more", false,
         {press(cmd), press(shiftKey), waitFor(200), key(letterK), release(shiftKey), release(cmd), waitFor(300)},
         {"160 capture key 65535 command+shift sides 65", "200 capture key 40 command+shift sides 65"}},
        {"the same through the tap, sides from the events' device bits", true,
         {tapPress(cmd), tapPress(shiftKey), waitFor(200), tapKey(letterK), tapRelease(shiftKey), tapRelease(cmd), waitFor(300)},
         {"160 capture key 65535 command+shift sides 65", "200 capture key 40 command+shift sides 65"}},
        {"Command, then Option 100 ms later: only Command-Option, 160 ms after Option", false,
         {press(cmd), waitFor(100), press(opt), waitFor(300)}, {"260 capture key 65535 command+option sides 80"}},
        {"after Command-Shift, releasing Shift with Command down reports nothing", false,
         {press(cmd), press(shiftKey), waitFor(200), release(shiftKey), waitFor(300)}, {"160 capture key 65535 command+shift sides 65"}},
        {"Shift released 50 ms into the wait: Command-Shift still reported at 160 ms", false,
         {press(cmd), press(shiftKey), waitFor(50), release(shiftKey), waitFor(300)}, {"160 capture key 65535 command+shift sides 65"}},
        {"after Command-Shift and a full release, Command alone waits for a new recording", false,
         {press(cmd), press(shiftKey), waitFor(200), release(shiftKey), release(cmd), press(cmd), waitFor(200), release(cmd), record(false),
          record(true), press(cmd), waitFor(200)},
         {"160 capture key 65535 command+shift sides 65", "560 capture key 65535 command sides 64"}},
        {"Command tapped for less than 160 ms is reported at its release", false,
         {press(cmd), waitFor(100), release(cmd), waitFor(300)}, {"100 capture key 65535 command sides 64"}},
        {"switching recording off while a chord waits drops it", false, {press(cmd), waitFor(100), record(false), waitFor(300)}, {}},
        {"Caps Lock is a modifier key: it restarts the wait", false,
         {press(cmd), waitFor(100), press(capsLock), waitFor(300)}, {"260 capture key 65535 command sides 64"}},
        {"a key chord before any modifier-only one stops them for the recording", false,
         {key(letterK), press(cmd), waitFor(300), release(cmd), waitFor(10)}, {"0 capture key 40 none sides 0"}},
        {"while the tap runs the application's own keys are swallowed, not recorded twice", true,
         {key(letterK), tapKey(letterJ), waitFor(10)}, {"0 capture key 38 none sides 0"}},
        {"Fn held alone through the keyboards", false, {fnKey(true), waitFor(300)}, {"160 capture key 65535 function sides 0"}},
        {"Fn with the space bar through the keyboards is Space with the function flag", false,
         {fnKey(true), spaceBar(true), spaceBar(false), fnKey(false), waitFor(300)}, {"0 capture key 49 function sides 0"}},
        {"the space bar without Fn is not reported by the keyboards", false, {spaceBar(true), spaceBar(false), waitFor(300)}, {}},
        {"the function flag stays through other modifier changes until Fn reports its release", false,
         {fnKey(true), press(shiftKey), release(shiftKey), key(letterK), waitFor(10)}, {"0 capture key 40 function sides 0"}},
        {"Fn tapped is reported at its release; a key chord after it carries no function flag", true,
         {fnKey(true), fnKey(false), tapKey(letterK), waitFor(10)}, {"0 capture key 65535 function sides 0", "0 capture key 40 none sides 0"}},
    };
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        // Everything is made anew for each sequence, so no held key, queued report or elapsed time
        // carries over from the one before.
        RecorderFixture f;
        // Set before recording starts, because that is when the engine decides whether it can run
        // the tap.
        f.accessibility->trusted = sequence.trusted;
        RecorderLog reports(f.scheduler);
        // Declared last and so destroyed first, while the fixture and the log it reports to still
        // exist.
        KeyCaptureEngine engine(f.sources());
        reports.attach(engine);
        engine.setRecording(true);
        for (const Step& step : sequence.steps) step(f, engine);
        // Whole lists are compared, so an extra report fails as surely as a missing one.
        EXPECT_EQ(reports.lines, sequence.reports);
    }
}

TEST_F(KeyCaptureEngineTest, FlagChangesAreReportedAfterEachModifierChange) {
    KeyCaptureEngine engine(fixture.sources());
    log.logFlags = true;
    log.attach(engine);
    // Pressed before recording starts, yet the first flags line already includes Command.
    fixture.press(cmd);
    engine.setRecording(true);
    fixture.press(shiftKey);
    fixture.release(cmd);
    // No time has passed, so the chord is reported by this last release and not by the 160 ms
    // wait. It names the fullest set held, Command with Shift, although the flags have just gone
    // to none.
    fixture.release(shiftKey);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"0 flags command+shift", "0 flags shift", "0 flags none",
                                                   "0 capture key 65535 command+shift sides 65"}));
}

TEST_F(KeyCaptureEngineTest, AReportQueuedJustBeforeDestructionNeverArrives) {
    // Held by pointer so that it can be destroyed in the middle of the test.
    auto engine = std::make_unique<KeyCaptureEngine>(fixture.sources());
    log.attach(*engine);
    engine->setRecording(true);
    fixture.key(letterK);
    // The clock has not moved since the key, so its report is still queued at this point. The wait
    // that follows would deliver it if it outlived the engine.
    engine.reset();
    fixture.wait(300);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(KeyCaptureEngineTest, TheKeyboardsOpenBeforeTheTapAndBothCloseWithTheRecording) {
    fixture.accessibility->trusted = true;
    std::vector<std::string> order;
    auto sources = fixture.sources();
    // The capture copies the fixture's source before the assignment replaces it. Calling
    // sources.hardwareKeys from inside the wrapper would call the wrapper itself without end.
    sources.hardwareKeys = [&, inner = sources.hardwareKeys] {
        order.push_back("keyboards");
        return inner();
    };
    sources.eventTaps = [&, inner = sources.eventTaps](const platform::EventTap::Request& request, platform::EventTap::Callback callback) {
        order.push_back("tap");
        return inner(request, std::move(callback));
    };
    KeyCaptureEngine engine(sources);
    engine.setRecording(true);
    EXPECT_EQ(order, (std::vector<std::string>{"keyboards", "tap"}));
    EXPECT_EQ(fixture.keyboards.lastMatching(), (std::vector<platform::HidUsage>{{1, 6}, {1, 7}}));
    // The mask has bits 10, 12 and 25 set: 0x400 + 0x1000 + 0x2000000, one bit for each event type
    // asked for. The tap only listens and cannot hold events back, so keeping keys from the
    // application is left to the local monitor.
    EXPECT_EQ(fixture.taps.requests().back(),
              (platform::EventTap::Request{platform::EventTap::Location::hid, platform::EventTap::Placement::tailAppend,
                                           platform::EventTap::Mode::listenOnly, 0x2001400}));
    EXPECT_TRUE(engine.isEventTapRunning() && engine.hasHIDMonitor() && engine.hasLocalEventMonitor());
    engine.setRecording(false);
    EXPECT_EQ(fixture.taps.liveTapCount(), 0u);
    EXPECT_EQ(fixture.keyboards.openMonitorCount(), 0u);
    // One switch on and one switch off: the tap is disabled as part of stopping and not merely
    // dropped.
    EXPECT_EQ(fixture.taps.enables(), (std::vector<bool>{true, false}));
    EXPECT_FALSE(engine.hasLocalEventMonitor());
}

// Checks the two results of a local key separately: whether the event is kept from the
// application, which is known at once, and whether it is reported, which takes a turn of the
// clock. With the tap running the key is swallowed but not reported, since the tap would report it
// as well.
TEST_F(KeyCaptureEngineTest, TheLocalMonitorPassesSwallowsOrHandles) {
    const platform::TapEvent k{.type = platform::TapEvent::keyDown, .keyCode = letterK};
    struct Case {
        const char* name;
        bool recording;
        bool trusted;
        bool swallowed;
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {"not recording: every event passes", false, false, false, {}},
        {"recording without the tap: handled and swallowed", true, false, true, {"0 capture key 40 none sides 0"}},
        {"recording with the tap: swallowed, left to the tap", true, true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecorderFixture f;
        f.accessibility->trusted = c.trusted;
        RecorderLog reports(f.scheduler);
        KeyCaptureEngine engine(f.sources());
        reports.attach(engine);
        // Recording starts in every case, so the first one tests an engine that has been stopped,
        // not one that never ran. In the other two the second call repeats the first and must
        // change nothing.
        engine.setRecording(true);
        engine.setRecording(c.recording);
        EXPECT_EQ(f.localEventSwallowed(k), c.swallowed);
        f.wait(10);
        EXPECT_EQ(reports.lines, c.reports);
    }
}

TEST_F(KeyCaptureEngineTest, StatusMessagesFollowTrustAndTheTap) {
    struct Case {
        const char* name;
        bool trusted;
        bool tapRefused;
        std::vector<std::string> messages;
    };
    // The middle message is the verdict on the start. The last comes once recording has stopped
    // and is empty in each case, so no warning outlives the recording it was about.
    const Case cases[] = {
        {"not trusted", false, false, {"0 message <none>", "0 message " + std::string(KeyCaptureEngine::accessibilityMessage), "0 message <none>"}},
        {"trusted, no tap at either level", true, true,
         {"0 message <none>", "0 message " + std::string(KeyCaptureEngine::systemReservedMessage), "0 message <none>"}},
        {"the tap runs", true, false, {"0 message <none>", "0 message <none>", "0 message <none>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecorderFixture f;
        f.accessibility->trusted = c.trusted;
        // With both levels refused the engine has no tap even though it is trusted, which is a
        // different message from missing trust.
        if (c.tapRefused) f.taps.refusedLocations = {platform::EventTap::Location::hid, platform::EventTap::Location::session};
        RecorderLog messages(f.scheduler);
        // Switched on just for this test; elsewhere the logs leave messages out, so their expected
        // lines need not mention them.
        messages.logMessages = true;
        KeyCaptureEngine engine(f.sources());
        messages.attach(engine);
        engine.setRecording(true);
        engine.setRecording(false);
        EXPECT_EQ(messages.lines, c.messages);
        if (c.tapRefused) {
            EXPECT_EQ(f.taps.requests().size(), 2u) << "the session level is tried after the device level";
        }
    }
    // The cases above compare the constant with itself and would not notice a changed text, so the
    // wording is pinned here.
    EXPECT_EQ(std::string(KeyCaptureEngine::accessibilityMessage), "Accessibility permission is required to capture shortcuts reliably.");
}

TEST_F(KeyCaptureEngineTest, TheCoordinatorCountsRecordersAndNeverGoesBelowZero) {
    // One coordinator serves the whole process, so a recorder left counted by another test would
    // upset these checks.
    auto& coordinator = keyvarn::HotkeyCaptureCoordinator::shared();
    {
        KeyCaptureEngine first(fixture.sources());
        KeyCaptureEngine second(fixture.sources());
        first.setRecording(true);
        second.setRecording(true);
        first.setRecording(false);
        EXPECT_TRUE(coordinator.isCapturing());
        // A repeated stop must not count. If it did, two starts and two stops would give 0, and
        // the coordinator would report idle while the second engine still records.
        first.setRecording(false);
        EXPECT_TRUE(coordinator.isCapturing()) << "stopping twice counts once";
        second.setRecording(false);
        EXPECT_FALSE(coordinator.isCapturing());
        // Left running on purpose, so the end of the block destroys an engine that is still
        // counted.
        second.setRecording(true);
        EXPECT_TRUE(coordinator.isCapturing());
    }
    EXPECT_FALSE(coordinator.isCapturing()) << "destroyed while recording";
    // A count that had slipped below zero would show here: from -1, one start would reach just 0
    // and isCapturing() would be false.
    KeyCaptureEngine third(fixture.sources());
    third.setRecording(true);
    EXPECT_TRUE(coordinator.isCapturing());
    third.setRecording(false);
    EXPECT_FALSE(coordinator.isCapturing());
}

TEST_F(KeyCaptureEngineTest, DestructionWritesFalseUnderTheKey) {
    {
        KeyCaptureEngine engine(fixture.sources());
        EXPECT_EQ(engine.captureInProgressUserDefaultsKey, "Keyvarn.HotkeyCaptureInProgress");
        // Changed before recording starts, so the engine uses the custom key for the whole
        // recording.
        engine.captureInProgressUserDefaultsKey = "Custom.Capture";
        // Stored as true by hand, so the false found after destruction must have been written and
        // is not just an absent value.
        fixture.defaults->setBool("Custom.Capture", true);
        engine.setRecording(true);
    }
    EXPECT_EQ(fixture.defaults->boolValue("Custom.Capture"), false);
    // This count is not tied to one engine, so it also shows that no earlier test left a handler
    // behind.
    EXPECT_EQ(platform::ui::LocalEventMonitor::handlerCount(), 0u);
    EXPECT_EQ(fixture.keyboards.openMonitorCount(), 0u);
}

TEST(KeyCaptureEngineRulesTest, FunctionKeyRuleAndModifierCount) {
    RecorderFixture f;
    KeyCaptureEngine engine(f.sources());
    // Caps Lock is not counted: Command together with it gives 1.
    EXPECT_EQ(KeyCaptureEngine::modifierCount(keyvarn::ModifierFlags::command | keyvarn::ModifierFlags::capsLock), 1);
    EXPECT_EQ(KeyCaptureEngine::modifierCount(keyvarn::ModifierFlags::hotkeyRelevant), 5);
    using F = keyvarn::ModifierFlags;
    // Not held: Fn's own change adds the flag; other keys leave it out.
    EXPECT_EQ(engine.applyingFunctionKeyRule(63, 0), F::function);
    // Caps Lock is dropped from the result as well, leaving Shift alone.
    EXPECT_EQ(engine.applyingFunctionKeyRule(56, F::shift | F::capsLock), F::shift);
    engine.setRecording(true);
    // Comes after recording starts, because the keyboards are open only while the engine records.
    f.hardwareFunction(true);
    // Held: kept on other keys, dropped when Fn reports its release.
    EXPECT_EQ(engine.applyingFunctionKeyRule(56, F::shift), F::shift | F::function);
    EXPECT_EQ(engine.applyingFunctionKeyRule(63, 0), 0u);
    // For Fn's own key the flags passed in decide: with the function flag it stays, and without
    // it, as in the line before, it goes even though Fn was held.
    EXPECT_EQ(engine.applyingFunctionKeyRule(63, F::function), F::function);
}
