/*
 * Checks how Qt key events become TapEvents, first as a plain translation and then through a live
 * event monitor. The first test builds QKeyEvents by hand and compares what tapEventFromKeyEvent
 * returns with a table of expected events. The second sends presses and releases to a real
 * QLineEdit and watches both ends: what the handler was given, and what text reached the field.
 * The handler stays registered until it is removed by its token, so the second test ends by
 * checking that removal works.
 */
#include <platform/KeyCodes.h>
#include <platform/ui/KeyEventTranslation.h>
#include <platform/ui/LocalEventMonitor.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using platform::TapEvent;
using Flags = platform::KeyCodes::Flags;

// Any other field of TapEvent takes its default value, as with all designated initializers, so the
// expectations state just the type, key code and flags.
TapEvent keyDownOf(std::uint16_t keyCode, std::uint64_t flags) { return {.type = TapEvent::keyDown, .keyCode = keyCode, .flags = flags}; }
TapEvent flagsOf(std::uint16_t keyCode, std::uint64_t flags) { return {.type = TapEvent::flagsChanged, .keyCode = keyCode, .flags = flags}; }

// sendEvent delivers before it returns, so the effect of a click can be checked on the next line
// without running an event loop, and both events can live on the stack. Neither carries a native
// key code, so the translation has to go by Qt's key, as in the table rows whose xKeycode is 0.
void click(QWidget& receiver, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&receiver, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&receiver, &release);
}

}  // namespace

TEST(KeyEventTranslationTest, QtKeysXKeycodesAndModifierSides) {
    struct Case {
        const char* name;
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers modifiers;
        quint32 xKeycode;  // 0: none, as offscreen
        std::optional<TapEvent> event;
    };
    // The modifiers column is what Qt reports with the event, which for a modifier key need not
    // agree with the state after it: "left Shift down" has none and expects the shift flag, while
    // "left Shift up" still has ShiftModifier and expects 0. Caps Lock differs from the other
    // modifier keys here: its press gives a flagsChanged event with no flag set.
    const Case cases[] = {
        {"Escape", QEvent::KeyPress, Qt::Key_Escape, {}, 0, keyDownOf(53, 0)},
        {"Space", QEvent::KeyPress, Qt::Key_Space, {}, 0, keyDownOf(49, 0)},
        {"Qt's Backtab is Shift-Tab", QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier, 0, keyDownOf(48, Flags::shift)},
        {"K with Control and Shift", QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier, 0,
         keyDownOf(40, Flags::control | Flags::shift)},
        {"Alt and Meta are option and command", QEvent::KeyPress, Qt::Key_J, Qt::AltModifier | Qt::MetaModifier, 0,
         keyDownOf(38, Flags::option | Flags::command)},
        // Arrows and the keypad carry the numeric pad flag.
        {"left arrow", QEvent::KeyPress, Qt::Key_Left, Qt::KeypadModifier, 0, keyDownOf(123, Flags::numericPad)},
        {"right arrow", QEvent::KeyPress, Qt::Key_Right, {}, 0, keyDownOf(124, Flags::numericPad)},
        {"down arrow", QEvent::KeyPress, Qt::Key_Down, {}, 0, keyDownOf(125, Flags::numericPad)},
        {"up arrow", QEvent::KeyPress, Qt::Key_Up, {}, 0, keyDownOf(126, Flags::numericPad)},
        {"keypad 1", QEvent::KeyPress, Qt::Key_1, Qt::KeypadModifier, 87, keyDownOf(83, Flags::numericPad)},
        {"F1", QEvent::KeyPress, Qt::Key_F1, {}, 0, keyDownOf(122, 0)},
        {"F12", QEvent::KeyPress, Qt::Key_F12, {}, 0, keyDownOf(111, 0)},
        {"a release of a letter is nothing", QEvent::KeyRelease, Qt::Key_K, {}, 0, std::nullopt},
        {"a key without a place is nothing", QEvent::KeyPress, Qt::Key_LaunchMail, {}, 0, std::nullopt},
        // The X key code decides over Qt's key: a French keyboard's A sits where Q is.
        {"X key code of Q under another layout", QEvent::KeyPress, Qt::Key_A, {}, 24, keyDownOf(12, 0)},
        {"X key code of Escape", QEvent::KeyPress, Qt::Key_Escape, {}, 9, keyDownOf(53, 0)},
        // Pressing a modifier gives the flags after it; releasing it, without it.
        {"left Shift down", QEvent::KeyPress, Qt::Key_Shift, {}, 50, flagsOf(56, Flags::shift)},
        {"left Shift up", QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier, 50, flagsOf(56, 0)},
        {"right Shift down", QEvent::KeyPress, Qt::Key_Shift, {}, 62, flagsOf(60, Flags::shift)},
        {"left Control down", QEvent::KeyPress, Qt::Key_Control, {}, 37, flagsOf(59, Flags::control)},
        {"right Control down", QEvent::KeyPress, Qt::Key_Control, {}, 105, flagsOf(62, Flags::control)},
        {"left Alt down", QEvent::KeyPress, Qt::Key_Alt, {}, 64, flagsOf(58, Flags::option)},
        {"AltGr down", QEvent::KeyPress, Qt::Key_AltGr, {}, 108, flagsOf(61, Flags::option)},
        {"AltGr up", QEvent::KeyRelease, Qt::Key_AltGr, {}, 108, flagsOf(61, 0)},
        {"left Super down", QEvent::KeyPress, Qt::Key_Super_L, {}, 133, flagsOf(55, Flags::command)},
        {"right Super down with Shift held", QEvent::KeyPress, Qt::Key_Super_R, Qt::ShiftModifier, 134,
         flagsOf(54, Flags::command | Flags::shift)},
        {"right Super up", QEvent::KeyRelease, Qt::Key_Super_R, Qt::MetaModifier, 134, flagsOf(54, 0)},
        {"Caps Lock", QEvent::KeyPress, Qt::Key_CapsLock, {}, 66, flagsOf(57, 0)},
        {"offscreen Shift is the left one", QEvent::KeyPress, Qt::Key_Shift, {}, 0, flagsOf(56, Flags::shift)},
    };
    for (const Case& c : cases) {
        // The last three arguments are the native scan code, virtual key and modifiers. The X key
        // code goes in as the scan code; the other two stay 0.
        const QKeyEvent event(c.type, c.key, c.modifiers, c.xKeycode, 0, 0);
        // The result is an optional, so a row with nullopt passes only when no event was produced
        // at all.
        EXPECT_EQ(platform::ui::tapEventFromKeyEvent(event), c.event) << c.name;
    }
    // On X the native modifiers are the core state, where Caps Lock is the lock mask.
    const QKeyEvent capsLocked(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, 45, 0, 0x2);
    // Qt's own modifiers are empty in this event, so the capsLock flag can come only from the
    // native 0x2.
    EXPECT_EQ(platform::ui::tapEventFromKeyEvent(capsLocked), keyDownOf(40, Flags::capsLock));
}

TEST(LocalEventMonitorUiTest, HandlersSeeEachKeyOnceAndMaySwallowIt) {
    platform::ui::testing::ensureWidgetApplication();
    QWidget window;
    auto* field = new QLineEdit(&window);
    window.show();
    field->setFocus();
    std::vector<TapEvent> seen;
    // The mask asks for key-down events alone, so the releases that click sends are not expected
    // in seen. The lambda holds seen by reference, so the handler must be removed before seen goes
    // out of scope.
    const auto token = platform::ui::LocalEventMonitor::add(platform::EventTap::maskBit(TapEvent::keyDown), [&](const TapEvent& event) {
        seen.push_back(event);
        // Returning true swallows the event; 38 is the key code of J.
        return event.keyCode == 38;
    });
    // J is swallowed before the field sees it. The field ignores Escape, so Qt offers it to the
    // window too; the handler sees it once.
    click(*field, Qt::Key_K, "k");
    click(*field, Qt::Key_J, "j");
    click(*field, Qt::Key_Escape, "");
    EXPECT_EQ(field->text(), "k");
    EXPECT_EQ(seen, (std::vector<TapEvent>{keyDownOf(40, 0), keyDownOf(38, 0), keyDownOf(53, 0)}));
    platform::ui::LocalEventMonitor::remove(token);
    // With the handler removed, M goes straight to the field: the text grows from "k" to "km"
    // while seen keeps its three entries.
    click(*field, Qt::Key_M, "m");
    EXPECT_EQ(field->text(), "km");
    EXPECT_EQ(seen.size(), 3u);
}
