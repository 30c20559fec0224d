/*
 * Checks the shortcut row's logic without building a widget or a window. The tests set plain
 * members on a ShortcutCaptureField and compare what it derives from them: the area, the labels,
 * the trailing buttons and the border. They also call its click methods directly and record which
 * callbacks run, in order. The Escape and focus-loss monitors are driven the same way, by a
 * dispatched event or a direct call. The Escape test counts handlers in a list that is shared by
 * the monitors, so it expects to start with none installed.
 */
#include <keyvarn/ModifierFlags.h>
#include <keyvarn/controls/ShortcutCaptureEscapeMonitor.h>
#include <keyvarn/controls/ShortcutCaptureField.h>
#include <keyvarn/controls/WindowFocusLossMonitor.h>

#include <platform/ui/LocalEventMonitor.h>
#include <platform/ui/Paint.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using keyvarn::ShortcutCaptureField;
using keyvarn::ShortcutKey;
using Area = ShortcutCaptureField::KeycapArea;
using Trailing = ShortcutCaptureField::Trailing;

const ShortcutKey commandK(40, keyvarn::ModifierFlags::command, keyvarn::SidedModifierFlags::leftCommand);
// The side set is empty, so this chord says which modifiers are held but not on which side. The
// flags are joined command first, yet the expected labels are "shift", "super": the label order
// belongs to the field, not to the way a chord was built.
const ShortcutKey commandShiftOnly(ShortcutKey::modifierOnlyKeyCode, keyvarn::ModifierFlags::command | keyvarn::ModifierFlags::shift, {});

// A field whose callbacks write their names into `calls`.
ShortcutCaptureField fieldCalling(std::vector<std::string>& calls) {
    // The lambdas refer to the caller's vector and not to this local field, so returning the field
    // by value leaves them valid. The vector must outlive the returned field.
    ShortcutCaptureField field;
    field.onFocus = [&] { calls.push_back("focus"); };
    field.onReset = [&] { calls.push_back("reset"); };
    field.onCancelPending = [&] { calls.push_back("cancel"); };
    field.onConfirmPending = [&] { calls.push_back("confirm"); };
    return field;
}

// Sets the type and the key code alone; the event's other members keep their default values.
platform::TapEvent keyDownEvent(std::uint16_t keyCode) { return {.type = platform::TapEvent::keyDown, .keyCode = keyCode}; }

}  // namespace

TEST(ShortcutCaptureFieldTest, WhatTheRowShowsInEachState) {
    // The first four values after the name are put into the field, the last five are expected from
    // it.
    struct Case {
        const char* name;
        bool isRecording;
        bool isPending;
        std::optional<ShortcutKey> hotkey;
        bool isReadOnly;
        bool container;
        Area area;
        std::vector<std::string> labels;
        Trailing trailing;
        bool breathing;
    };
    // Pending takes precedence over recording. With both flags on and commandK assigned, the area
    // shows the keycaps "super", "K" with confirm and cancel; with recording alone the same
    // shortcut gives the listening area, no labels and only cancel.
    const Case cases[] = {
        {"idle, nothing assigned: the assign button", false, false, std::nullopt, false, false, Area::empty, {}, Trailing::none, false},
        {"idle, assigned", false, false, commandK, false, true, Area::keycaps, {"super", "K"}, Trailing::clear, false},
        {"idle, assigned, read-only: no clear button", false, false, commandK, true, true, Area::keycaps, {"super", "K"}, Trailing::none, false},
        {"recording hides the assigned shortcut", true, false, commandK, false, true, Area::listening, {}, Trailing::cancel, true},
        {"pending with a shortcut", true, true, commandK, false, true, Area::keycaps, {"super", "K"}, Trailing::confirmAndCancel, true},
        {"pending, not recording", false, true, commandK, false, true, Area::keycaps, {"super", "K"}, Trailing::confirmAndCancel, true},
        {"pending without a shortcut: an empty keycap area", true, true, std::nullopt, false, true, Area::empty, {}, Trailing::confirmAndCancel, true},
        {"a modifier-only chord shows only its modifiers", false, false, commandShiftOnly, false, true, Area::keycaps, {"shift", "super"},
         Trailing::clear, false},
    };
    for (const Case& c : cases) {
        // Adds the row's name to a failure message, since the checks below share the same lines
        // for all rows.
        SCOPED_TRACE(c.name);
        ShortcutCaptureField field;
        field.isRecording = c.isRecording;
        field.isPendingConfirmation = c.isPending;
        field.hotkey = c.hotkey;
        field.isReadOnly = c.isReadOnly;
        EXPECT_EQ(field.showsContainer(), c.container);
        EXPECT_EQ(field.keycapArea(), c.area);
        EXPECT_EQ(field.keycapLabels(), c.labels);
        EXPECT_EQ(field.trailing(), c.trailing);
        EXPECT_EQ(field.hasBreathingBorder(), c.breathing);
    }
}

TEST(ShortcutCaptureFieldTest, DefaultsTitleAndListeningText) {
    ShortcutCaptureField field;
    EXPECT_EQ(field.assignShortcutTitle, "Assign Shortcut");
    EXPECT_EQ(field.controlWidth, 220);
    EXPECT_FALSE(field.showsTitle()) << "an empty title gives no label column";
    // Only the title changes between the two checks, so showsTitle() has to follow the current
    // text and not a value fixed at construction.
    field.title = "Toggle keyboard";
    EXPECT_TRUE(field.showsTitle());
    EXPECT_EQ(ShortcutCaptureField::listeningText(), "Listening...");
}

TEST(ShortcutCaptureFieldTest, WhichCallbackEachClickCalls) {
    struct Case {
        const char* name;
        bool isRecording;
        bool isPending;
        std::optional<ShortcutKey> hotkey;
        bool isReadOnly;
        std::vector<std::string> calls;  // of: tap keycaps, assign, clear, confirm, cancel
    };
    // All five click methods are called in every state, and those the state does not allow must
    // stay silent. For the idle, assigned row: tap gives "focus", assign gives "focus", clear
    // gives "reset", and confirm and cancel add nothing.
    const Case cases[] = {
        {"idle and assigned", false, false, commandK, false, {"focus", "focus", "reset"}},
        {"read-only: keycaps do nothing, the assign button still records", false, false, commandK, true, {"focus"}},
        {"read-only and unassigned", false, false, std::nullopt, true, {"focus"}},
        {"recording", true, false, std::nullopt, false, {"focus", "focus", "cancel"}},
        {"pending", true, true, commandK, false, {"focus", "focus", "confirm", "cancel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the field, so it is destroyed after the callbacks that refer to it.
        std::vector<std::string> calls;
        auto field = fieldCalling(calls);
        field.isRecording = c.isRecording;
        field.isPendingConfirmation = c.isPending;
        field.hotkey = c.hotkey;
        field.isReadOnly = c.isReadOnly;
        // The order of these calls fixes the order of the expected names. The callbacks only
        // record, so the field's state is the same for all five calls.
        field.tapKeycapArea();
        field.clickAssign();
        field.clickClear();
        field.clickConfirm();
        field.clickCancel();
        EXPECT_EQ(calls, c.calls);
    }
}

TEST(ShortcutCaptureFieldTest, TheEscapeMonitorExistsExactlyWhilePending) {
    int cancels = 0;
    keyvarn::ShortcutCaptureEscapeMonitor monitor;
    monitor.setupEscapeMonitor(false, [&] { ++cancels; });
    EXPECT_FALSE(monitor.isInstalled());
    // dispatch() reports whether a handler consumed the event, so false here means that the key
    // would travel on to others.
    EXPECT_FALSE(platform::ui::LocalEventMonitor::dispatch(keyDownEvent(53))) << "Escape while idle is not handled here";
    monitor.setupEscapeMonitor(true, [&] { ++cancels; });
    // The second callback adds 100 to tell the outcomes apart: one Escape gives 1 if the first
    // callback is kept, 100 if it was replaced and 101 if both were installed.
    monitor.setupEscapeMonitor(true, [&] { cancels += 100; });
    EXPECT_EQ(platform::ui::LocalEventMonitor::handlerCount(), 1u) << "asking twice keeps one monitor";
    EXPECT_TRUE(platform::ui::LocalEventMonitor::dispatch(keyDownEvent(53))) << "Escape is consumed";
    EXPECT_FALSE(platform::ui::LocalEventMonitor::dispatch(keyDownEvent(40))) << "another key passes";
    EXPECT_EQ(cancels, 1) << "the first monitor's cancel, once";
    // An empty callback is enough for removal, because nothing is installed when pending is false.
    monitor.setupEscapeMonitor(false, {});
    EXPECT_FALSE(monitor.isInstalled());
    EXPECT_EQ(platform::ui::LocalEventMonitor::handlerCount(), 0u);
    {
        // The scope ends while this monitor is still installed, so the count can only return to 0
        // through its destructor.
        keyvarn::ShortcutCaptureEscapeMonitor onScreen;
        onScreen.setupEscapeMonitor(true, [] {});
    }
    EXPECT_EQ(platform::ui::LocalEventMonitor::handlerCount(), 0u) << "a row that goes removes its monitor";
}

TEST(ShortcutCaptureFieldTest, DeactivationCancelsOnlyAnActiveControl) {
    int cancels = 0;
    keyvarn::WindowFocusLossMonitor monitor{false, [&] { ++cancels; }};
    monitor.windowResignedKey();
    EXPECT_EQ(cancels, 0);
    // The same monitor is used before and after the change, so isActive must be read at the moment
    // the window loses focus and not when the monitor is built.
    monitor.isActive = true;
    monitor.windowResignedKey();
    EXPECT_EQ(cancels, 1);
}

TEST(ShortcutCaptureFieldTest, ContainerColoursPerSchemeAndHover) {
    namespace Paint = platform::ui::Paint;
    using platform::ui::ColorScheme;
    EXPECT_EQ(ShortcutCaptureField::containerFill(ColorScheme::dark), Paint::white(0.06));
    EXPECT_EQ(ShortcutCaptureField::containerFill(ColorScheme::light), Paint::black(0.04));
    // The second argument is the hover state, which makes the border stronger: on dark, white goes
    // from 0.08 to 0.15, and on light, black goes from 0.10 to 0.15.
    EXPECT_EQ(ShortcutCaptureField::staticContainerBorderColor(ColorScheme::dark, true), Paint::white(0.15));
    EXPECT_EQ(ShortcutCaptureField::staticContainerBorderColor(ColorScheme::dark, false), Paint::white(0.08));
    EXPECT_EQ(ShortcutCaptureField::staticContainerBorderColor(ColorScheme::light, true), Paint::black(0.15));
    EXPECT_EQ(ShortcutCaptureField::staticContainerBorderColor(ColorScheme::light, false), Paint::black(0.10));
}
