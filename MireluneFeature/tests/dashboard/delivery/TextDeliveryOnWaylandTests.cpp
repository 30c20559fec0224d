#include "dashboard/delivery/TextInputInjectionInternal.h"

#include <mirelunefeature/dashboard/JapaneseWordSegmenter.h>
#include <mirelunefeature/dashboard/SimulatedTyping.h>

#include <normalith/Cld2LanguageRecognizer.h>
#include <platform/Scheduler.h>
#include <platform/SerialQueue.h>
#include <platform/SyntheticInput.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/NativeWaylandProgram.h>
#include <platform/testing/PrivateMutter.h>
#include <platform/testing/PrivateXServerTest.h>
#include <platform/testing/ScriptedAccessibility.h>
#include <platform/testing/ScriptedWorkspace.h>
#include <platform/testing/Testing.h>
#include <platform/testing/WaylandEchoWindow.h>
#include <platform/Accessibility.h>
#include <platform/ui/ClipboardPasteboard.h>
#include <platform/ui/QtWorkspace.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <csignal>
#include <optional>

namespace mirelunefeature {
namespace {

using namespace TextInputInjection;
using platform::testing::waitWhileServing;

// What happened around a paste, in order: "asked for formats" or "asked for data" for each X
// client's request for our selection (the compositor's), "timer fired" or "timer cancelled" for
// each timer of the scheduler, "key" for each key going down.
using EventLog = std::vector<std::string>;

class SelectionRequestLog final : public QAbstractNativeEventFilter {
public:
    explicit SelectionRequestLog(EventLog& log, xcb_atom_t targets) : log_(log), targets_(targets) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~SelectionRequestLog() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (type != "xcb_generic_event_t" || (event->response_type & 0x7f) != XCB_SELECTION_REQUEST) return false;
        const bool formats = reinterpret_cast<const xcb_selection_request_event_t*>(event)->target == targets_;
        log_.push_back(formats ? "asked for formats" : "asked for data");
        return false;
    }

private:
    EventLog& log_;
    xcb_atom_t targets_;
};

xcb_atom_t targetsAtom() {
    xcb_connection_t* connection = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    auto* reply = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, 7, "TARGETS"), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// A manual clock for the desktop: a paste waits for the compositor's request however long a
// loaded machine keeps it from coming, and the clipboard comes back when the test moves the
// clock. Should a timer's wait not end by the hang guard, the clock moves past it, so a
// compositor that never asks fails the test instead of hanging it. Main thread.
class GuardedManualScheduler final : public platform::Scheduler {
public:
    GuardedManualScheduler() = default;
    // The sleeps of a desktop that is gone end with it: their cancellations run.
    ~GuardedManualScheduler() override { manual_->runDue(); }
    GuardedManualScheduler(const GuardedManualScheduler&) = delete;
    GuardedManualScheduler& operator=(const GuardedManualScheduler&) = delete;

    base::Date now() const override { return manual_->now(); }
    platform::Duration uptime() const override { return manual_->uptime(); }
    platform::TimerHandle after(platform::Duration delay, platform::Work work, platform::QueueHandle queue = {}) override {
        const platform::TimerHandle timer = manual_->after(delay, std::move(work), std::move(queue));
        const platform::TimerHandle guard = real_.after(platform::testing::hangGuard, [manual = std::weak_ptr(manual_), delay] {
            if (const auto alive = manual.lock()) alive->advance(delay);
        });
        return platform::TimerHandle(std::make_shared<std::function<void()>>([timer, guard] {
            timer.cancel();
            guard.cancel();
        }));
    }

    void advance(platform::Duration interval) { manual_->advance(interval); }

private:
    std::shared_ptr<platform::testing::ManualScheduler> manual_ = std::make_shared<platform::testing::ManualScheduler>();
    platform::QtScheduler real_;
};

// The program's scheduler, logging how each timer ends. Main thread.
class LoggingScheduler final : public platform::Scheduler {
public:
    explicit LoggingScheduler(EventLog& log) : log_(log) {}

    base::Date now() const override { return real_.now(); }
    platform::Duration uptime() const override { return real_.uptime(); }
    // A timer runs at least a minute: the paste's short cap then cannot run out on a starved
    // machine before the compositor's request comes, and still ends the wait if none comes.
    platform::TimerHandle after(platform::Duration delay, platform::Work work, platform::QueueHandle queue = {}) override {
        auto ended = std::make_shared<bool>(false);
        const platform::TimerHandle timer = real_.after(
            std::max<platform::Duration>(delay, std::chrono::minutes(1)),
            [this, ended, work = std::move(work)]() mutable {
                end(*ended, "timer fired");
                work();
            },
            std::move(queue));
        return platform::TimerHandle(std::make_shared<std::function<void()>>([this, ended, timer] {
            end(*ended, "timer cancelled");
            timer.cancel();
        }));
    }

private:
    void end(bool& ended, const char* how) {
        if (!ended) log_.push_back(how);
        ended = true;
    }

    EventLog& log_;
    platform::QtScheduler real_;
};

// The session's input, logging each key that goes down.
class KeyLoggingInput final : public platform::SyntheticInput {
public:
    KeyLoggingInput(platform::SyntheticInput& real, EventLog& log) : real_(real), log_(log) {}

    bool postKeyEvent(std::uint16_t code, bool isDown, std::uint64_t flags, const platform::KeyEventDetails& details) override {
        if (isDown) log_.push_back("key");
        return real_.postKeyEvent(code, isDown, flags, details);
    }
    bool canMakeKeyEvent(std::uint16_t code, bool isDown, std::uint64_t flags, const platform::KeyEventDetails& details) override {
        return real_.canMakeKeyEvent(code, isDown, flags, details);
    }
    bool postMouseEvent(platform::MouseEventType type, platform::Point at) override { return real_.postMouseEvent(type, at); }
    bool postScroll(std::int32_t wheel1, std::int32_t wheel2) override { return real_.postScroll(wheel1, wheel2); }
    std::optional<platform::Point> pointerLocation() override { return real_.pointerLocation(); }
    bool postSystemDefined(std::int16_t subtype, std::int64_t data1, std::int64_t data2) override {
        return real_.postSystemDefined(subtype, data1, data2);
    }
    bool postOtherMouseEvent(platform::MouseEventType type, platform::Point at, std::int32_t button, std::uint64_t flags) override {
        return real_.postOtherMouseEvent(type, at, button, flags);
    }
    bool postModifierKeys(std::uint64_t flags, bool isDown) override { return real_.postModifierKeys(flags, isDown); }
    bool hidePointer() override { return real_.hidePointer(); }
    bool showPointer() override { return real_.showPointer(); }
    bool warpPointer(platform::Point at) override { return real_.warpPointer(at); }

private:
    platform::SyntheticInput& real_;
    EventLog& log_;
};

// Types `text` as simulated typing does: what the layout has key by key, the rest pasted.
void typeAsSimulatedTypingDoes(platform::SyntheticInput& input, Desktop& desktop, const std::string& text) {
    platform::SerialQueue queue("com.mirelune.typing");
    normalith::Cld2LanguageRecognizer recognizer;
    const auto segmenter = makeMecabJapaneseWordSegmenter();
    const Typist typist{input, platform::Scheduler::shared(), queue.handle(), recognizer, *segmenter, {},
                        [&](const std::string& character) { pasteTextReplacingSelection(desktop, character, false); }};
    platform::testing::run(simulateKeyboardTyping(typist, text, 2));
}

// Delivery from this process, an X11 program on the compositor's XWayland, into a native Wayland
// window: the clipboard is ours on XWayland, which the compositor bridges to Wayland programs,
// and the keys go through the remote-desktop session. The widget application lives on the
// compositor's XWayland and dies with it, so each test runs in a process of its own.
class WaylandTextDelivery : public ::testing::Test {
protected:
    explicit WaylandTextDelivery(platform::testing::PrivateMutter::Compositor compositor = platform::testing::PrivateMutter::Compositor::mutter)
        : mutter_(platform::ui::testing::ensureWidgetApplication, compositor) {
        mutter_.turnKeyRepeatOff();
        window_.waitForKeyboard([&] { return input_->postKeyEvent(56, true, 0) && input_->postKeyEvent(56, false, 0); });
    }

    // Types `text` as simulated typing does: what the layout has key by key, the rest pasted;
    // how many pastes the window saw.
    std::size_t simulateTyping(const std::string& text) {
        typeAsSimulatedTypingDoes(*input_, desktop_, text);
        EXPECT_EQ(window_.typed(text), text);
        std::size_t pastes = 0;
        for (const auto& line : window_.lines()) pastes += line == "paste";
        return pastes;
    }

    platform::testing::PrivateMutter mutter_;
    platform::testing::WaylandEchoWindow window_;
    std::shared_ptr<platform::SyntheticInput> input_ = platform::makeSyntheticInput();
    platform::testing::ScriptedAccessibility accessibility_;
    platform::testing::ScriptedWorkspace workspace_;
    platform::ui::ClipboardPasteboard pasteboard_;
    GuardedManualScheduler clock_;
    Desktop desktop_{accessibility_, pasteboard_, workspace_, *input_, clock_};
};

MIRELUNE_OWN_PROCESS_TEST_F(WaylandTextDeliveryIntegrationTest, WaylandTextDelivery, PastesLatinAccentedAndNonLatinTextAndGivesTheClipboardBack) {
    pasteboard_.clearContents();
    ASSERT_TRUE(pasteboard_.setString("the user's words"));
    std::string expected;
    for (const char* text : {"Hello, world. ", "Gr\xC3\xBC\xC3\x9F" "e, caf\xC3\xA9 ", "\xE4\xB8\xAD\xE6\x96\x87 \xD0\x9F\xD1\x80\xD0\xB8 \xE2\x9C\x93"}) {
        window_.clear();
        ASSERT_TRUE(pasteText(desktop_, text, std::nullopt)) << text;
        EXPECT_TRUE(window_.waitFor("paste")) << text;
        EXPECT_EQ(window_.typed(text), text);
    }
    clock_.advance(std::chrono::seconds(5));  // the latest a paste's restore comes
    EXPECT_TRUE(waitWhileServing([&] { return pasteboard_.string() == "the user's words"; })) << pasteboard_.string().value_or("(none)");
}

// The keystroke goes once the compositor has asked for the clipboard's text, which it does after
// it has offered the new contents to its programs; its question for the formats comes before its
// offer and is no sign of it. The wait's timer is cancelled, not run out, and the Wayland window
// pastes the new text.
MIRELUNE_OWN_PROCESS_TEST_F(WaylandTextDeliveryIntegrationTest, WaylandTextDelivery, APasteWaitsUntilTheCompositorHasAskedForTheClipboardsText) {
    for (const char* text : {"first words", "second words"}) {
        SCOPED_TRACE(text);
        window_.clear();
        EventLog events;
        LoggingScheduler scheduler(events);
        KeyLoggingInput keys(*input_, events);
        Desktop desktop{accessibility_, pasteboard_, workspace_, keys, scheduler};
        {
            const SelectionRequestLog requests(events, targetsAtom());
            ASSERT_TRUE(pasteTextReplacingSelection(desktop, text, true));
        }
        const auto first = [&](const std::string& event) { return std::find(events.begin(), events.end(), event) - events.begin(); };
        EXPECT_LT(first("asked for formats"), first("asked for data")) << ::testing::PrintToString(events);
        EXPECT_LT(first("asked for data"), first("timer cancelled")) << ::testing::PrintToString(events);
        EXPECT_LT(first("timer cancelled"), first("key")) << ::testing::PrintToString(events);
        EXPECT_EQ(std::count(events.begin(), events.end(), "timer fired"), 0) << ::testing::PrintToString(events);
        EXPECT_TRUE(window_.waitFor("paste"));
        EXPECT_EQ(window_.typed(text), text);
    }
}

MIRELUNE_OWN_PROCESS_TEST_F(WaylandTextDeliveryIntegrationTest, WaylandTextDelivery, ATerminalInFrontPastesWithControlShiftV) {
    workspace_.frontmost = platform::RunningApplication{"org.gnome.Terminal", "Terminal", 4242};
    workspace_.terminalIDs.emplace("org.gnome.Terminal", platform::TerminalPaste::controlShiftV);
    ASSERT_TRUE(pasteText(desktop_, "ls -l", std::nullopt));
    EXPECT_TRUE(window_.waitFor("paste with shift"));
    EXPECT_EQ(window_.typed("ls -l"), "ls -l");
}

// Characters the layout has go key by key; the rest are pasted in their place.
MIRELUNE_OWN_PROCESS_TEST_F(WaylandTextDeliveryIntegrationTest, WaylandTextDelivery, SimulatedTypingOfAMixedTextTypesWhatTheLayoutHasAndPastesTheRest) {
    EXPECT_EQ(simulateTyping("Caf\xC3\xA9 na\xC3\xAFve, 5 \xE2\x82\xAC!"), 3u);
}

namespace {

// GNOME Shell applies the desktop's input sources to the compositor's keymap, which XWayland
// follows.
class WaylandLayoutSwitch : public WaylandTextDelivery {
protected:
    WaylandLayoutSwitch() : WaylandTextDelivery(platform::testing::PrivateMutter::Compositor::gnomeShell) {}
};

}  // namespace

// The German layout has ü, ß and € (AltGr-E) and swaps Y and Z: typed by its keys after the
// switch, where the US layout would have pasted the first three; only ñ is pasted.
MIRELUNE_OWN_PROCESS_TEST_F(WaylandLayoutSwitchIntegrationTest, WaylandLayoutSwitch, AfterTheLayoutChangesOnlyWhatTheNewLayoutLacksIsPasted) {
    const platform::KeyEventDetails umlaut{std::string("\xC3\xBC")};
    ASSERT_FALSE(input_->canMakeKeyEvent(0, true, 0, umlaut));
    mutter_.setInputSources("[('xkb', 'de')]");
    ASSERT_TRUE(waitWhileServing([&] { return input_->canMakeKeyEvent(0, true, 0, umlaut); })) << "the keymap did not follow the layout";
    EXPECT_EQ(simulateTyping("Gr\xC3\xBC\xC3\x9F" "e zu Yvonne, 5 \xE2\x82\xAC ma\xC3\xB1" "ana"), 1u);
}

}  // namespace
}  // namespace mirelunefeature

namespace mirelunefeature {
namespace {

// A GNOME Wayland desktop with no keyboard of its own, driven by the remote alone: its seat has
// a keyboard only through the program's session, which no other session keeps open. The targets
// are native Wayland programs, told apart by the accessibility bus alone.
class WaylandNativeTarget : public ::testing::Test {
protected:
    WaylandNativeTarget()
        : mutter_(platform::ui::testing::ensureWidgetApplication, platform::testing::PrivateMutter::Compositor::gnomeShell,
                  platform::testing::PrivateMutter::Keeper::none) {
        mutter_.turnKeyRepeatOff();
        desktop_.primarySelection = &primarySelection_;
        input_->beginSession();  // as the dashboard does when the remote connects
    }

    // Starts a native Wayland program and waits until the accessibility bus shows it focused.
    platform::testing::NativeWaylandProgram& startInFront(const platform::testing::NativeWaylandTarget& target) {
        target_.emplace(target, mutter_.waylandSocket());
        EXPECT_TRUE(target_->waitUntilFocused(*accessibility_));
        EXPECT_EQ(workspace_.frontmostApplication(), std::nullopt) << "a native window is no X window";
        return *target_;
    }

    std::string typeByKeys(const std::string& text) {
        typeAsSimulatedTypingDoes(*input_, desktop_, text);
        return text;
    }

    platform::testing::PrivateMutter mutter_;
    std::shared_ptr<platform::SyntheticInput> input_ = platform::makeSyntheticInput();
    std::shared_ptr<platform::Accessibility> accessibility_ = platform::makeDesktopAccessibility();
    platform::ui::QtWorkspace workspace_;
    platform::ui::ClipboardPasteboard pasteboard_;
    platform::ui::ClipboardPasteboard primarySelection_{platform::ui::ClipboardPasteboard::Selection::primary};
    Desktop desktop_{*accessibility_, pasteboard_, workspace_, *input_, platform::Scheduler::shared()};
    std::optional<platform::testing::NativeWaylandProgram> target_;
};

// Typed from a cold seat, the first key included, then pasted: every character once, in order.
MIRELUNE_OWN_PROCESS_TEST_F(WaylandNativeTargetIntegrationTest, WaylandNativeTarget, AGtk4EntryGetsTypedAndPastedTextWithNothingLost) {
    const auto& entry = startInFront(platform::testing::gtk4Entry());
    ASSERT_FALSE(HasFailure());
    typeByKeys("abc def");
    EXPECT_EQ(entry.received("abc def"), "abc def");
    const std::string pasted = " caf\xC3\xA9 \xC3\xBC \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80";
    ASSERT_TRUE(pasteText(desktop_, pasted, std::nullopt));
    EXPECT_EQ(entry.received("abc def" + pasted), "abc def" + pasted);
}

// The terminal takes Control-Shift-V, known from its accessible role.
MIRELUNE_OWN_PROCESS_TEST_F(WaylandNativeTargetIntegrationTest, WaylandNativeTarget, AVteTerminalGetsThePastedText) {
    const auto& terminal = startInFront(platform::testing::vteTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(accessibility_->focusedAccessible()->isTerminal);
    ASSERT_TRUE(pasteText(desktop_, "ls -l \xC3\xA9", std::nullopt));
    EXPECT_EQ(terminal.received("ls -l \xC3\xA9"), "ls -l \xC3\xA9");
}

// foot and kitty describe nothing on the accessibility bus: they are known by what the shell shows
// of their windows, and take Control-Shift-V. The text arrives exactly, and the paste is reported
// delivered because the terminal was seen reading it.
MIRELUNE_OWN_PROCESS_TEST_F(WaylandNativeTargetIntegrationTest, WaylandNativeTarget, TerminalsThatDoNotDescribeThemselvesGetThePastedTextExactly) {
    const std::string text = "caf\xC3\xA9 \xC3\xBC \xE4\xB8\xAD\xE6\x96\x87";
    for (const auto& target : {platform::testing::foot(), platform::testing::kitty()}) {
        SCOPED_TRACE(target.shownAs);
        const auto& terminal = startInFront(target);
        ASSERT_FALSE(HasFailure());
        EXPECT_TRUE(pasteText(desktop_, text, std::nullopt));
        EXPECT_EQ(terminal.received(text), text);
        target_.reset();
    }
}

// Control-C would interrupt what runs in them: a selection is never captured by the copy shortcut.
MIRELUNE_OWN_PROCESS_TEST_F(WaylandNativeTargetIntegrationTest, WaylandNativeTarget, TerminalsThatDoNotDescribeThemselvesAreNeverSentControlC) {
    for (const auto& target : {platform::testing::foot(), platform::testing::kitty()}) {
        SCOPED_TRACE(target.shownAs);
        const auto& terminal = startInFront(target);
        ASSERT_FALSE(HasFailure());
        EXPECT_EQ(platform::testing::run(selectedTextTargetViaCopyShortcut(desktop_)), std::nullopt);
        ASSERT_TRUE(pasteText(desktop_, "still here", std::nullopt));
        EXPECT_EQ(terminal.received("still here"), "still here");
        target_.reset();
    }
}

// A paste into a window that takes none is not delivered: nothing read the text after the chord.
// The user's clipboard comes back all the same.
MIRELUNE_OWN_PROCESS_TEST_F(WaylandNativeTargetIntegrationTest, WaylandNativeTarget, APasteNobodyTakesIsNotReportedDelivered) {
    pasteboard_.clearContents();
    ASSERT_TRUE(pasteboard_.setString("the user's words"));
    startInFront(platform::testing::gtk4Label());
    ASSERT_FALSE(HasFailure());
    EXPECT_FALSE(pasteText(desktop_, "caf\xC3\xA9", std::nullopt));
    EXPECT_TRUE(waitWhileServing([&] { return pasteboard_.string() == "the user's words"; }, std::chrono::seconds(10)))
        << pasteboard_.string().value_or("(none)");
}

// Typed into GNOME Terminal, the characters the layout lacks pasted in their places: every
// character once, in order.
MIRELUNE_OWN_PROCESS_TEST_F(WaylandNativeTargetIntegrationTest, WaylandNativeTarget, GnomeTerminalGetsTypedTextWithItsPastedCharacters) {
    const auto& terminal = startInFront(platform::testing::gnomeTerminal());
    ASSERT_FALSE(HasFailure());
    const std::string text = "Go forward, caf\xC3\xA9 \xC3\xBC \xE4\xB8\xAD\xE6\x96\x87 ten metres.";
    typeByKeys(text);
    EXPECT_EQ(terminal.received(text), text);
}

// A terminal busy for a moment when a paste comes reads the clipboard's new offer and the chord
// together: each still gets the text, once. (GNOME Terminal takes Control-Shift-V only once it has
// looked at the offer, and so passed that chord on as Control-V.) The focus is the one the
// accessibility bus told before the terminal stopped, which cannot answer the bus meanwhile.
MIRELUNE_OWN_PROCESS_TEST_F(WaylandNativeTargetIntegrationTest, WaylandNativeTarget, ATerminalBusyWhenThePasteComesGetsTheTextOnce) {
    for (const auto& target : {platform::testing::gnomeTerminal(), platform::testing::vteTerminal()}) {
        SCOPED_TRACE(target.program.toStdString());
        const auto& terminal = startInFront(target);
        ASSERT_FALSE(HasFailure());
        platform::testing::ScriptedAccessibility told;
        told.focused = accessibility_->focusedAccessible();
        Desktop desktop{told, pasteboard_, workspace_, *input_, platform::Scheduler::shared()};
        desktop.primarySelection = &primarySelection_;
        const auto pid = static_cast<pid_t>(terminal.processID());
        ::kill(pid, SIGSTOP);
        QTimer::singleShot(300, [pid] { ::kill(pid, SIGCONT); });
        ASSERT_TRUE(pasteText(desktop, "\xC3\xA9", std::nullopt));
        EXPECT_EQ(terminal.received("\xC3\xA9"), "\xC3\xA9");
        waitWhileServing([] { return false; }, std::chrono::milliseconds(500));  // and nothing after it
        EXPECT_EQ(terminal.received(), "\xC3\xA9");
        ::kill(pid, SIGCONT);
        target_.reset();
    }
}

}  // namespace
}  // namespace mirelunefeature

namespace mirelunefeature {
namespace {

// A Wayland desktop without GNOME Shell (mutter alone), where nothing tells who has the focus of
// a program that does not describe itself on the accessibility bus.
class WaylandWithoutShell : public ::testing::Test {
protected:
    WaylandWithoutShell() : mutter_(platform::ui::testing::ensureWidgetApplication) { mutter_.turnKeyRepeatOff(); }

    platform::testing::PrivateMutter mutter_;
    std::shared_ptr<platform::SyntheticInput> input_ = platform::makeSyntheticInput();
    std::shared_ptr<platform::Accessibility> accessibility_ = platform::makeDesktopAccessibility();
    platform::ui::QtWorkspace workspace_;
    platform::ui::ClipboardPasteboard pasteboard_;
    Desktop desktop_{*accessibility_, pasteboard_, workspace_, *input_, platform::Scheduler::shared()};
};

// foot there gets the plain paste, which it passes to the program inside as Control-V and never
// reads: the paste is not reported delivered.
MIRELUNE_OWN_PROCESS_TEST_F(WaylandWithoutShellIntegrationTest, WaylandWithoutShell, AnUnknownTerminalsUntakenPasteIsNotReportedDelivered) {
    platform::testing::NativeWaylandProgram foot(platform::testing::foot(), mutter_.waylandSocket());
    // Keys go until foot echoes one: then it has the focus.
    ASSERT_TRUE(waitWhileServing([&] {
        input_->postKeyEvent(7, true, 0, {std::string("x")});
        input_->postKeyEvent(7, false, 0, {std::string("x")});
        return !foot.received().empty();
    }));
    EXPECT_EQ(accessibility_->focusedAccessible(), std::nullopt);
    EXPECT_FALSE(pasteText(desktop_, "caf\xC3\xA9", std::nullopt));
    EXPECT_TRUE(waitWhileServing([&] { return foot.received().ends_with("\x16"); })) << ::testing::PrintToString(foot.received());
    EXPECT_EQ(foot.received().find("caf"), std::string::npos);
}

}  // namespace
}  // namespace mirelunefeature
