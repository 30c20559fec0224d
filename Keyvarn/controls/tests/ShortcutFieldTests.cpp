/*
 * Follows a recording through the ShortcutField model, without widgets: focus starts a recorder, a
 * captured chord becomes pending, and confirming is what writes it to the caller's value. The
 * tests call the callbacks of captureField() as a row would and feed keys through RecorderFixture,
 * whose wait() lets delayed captures arrive. FieldOnValue counts writes, so a test can tell an
 * untouched value from one rewritten with the same content. The last test checks
 * HotkeyRecorderView alone, with its binding, focus request and user default.
 */
#include "RecorderFixture.h"

#include <keyvarn/ModifierFlags.h>
#include <keyvarn/controls/HotkeyRecorderView.h>
#include <keyvarn/controls/ShortcutField.h>

#include <gtest/gtest.h>

#include <optional>

namespace {

using keyvarn::ShortcutField;
using keyvarn::ShortcutKey;
using keyvarn::testing::RecorderFixture;

constexpr std::uint16_t commandKey = 55, kKey = 40, escapeKey = 53;
// Has a modifier, unlike the plain captures below. A capture of key 38 gives ShortcutKey(38, 0,
// {}), which therefore cannot be mistaken for this value.
const ShortcutKey previous(ShortcutKey::Input::keyboard(38), keyvarn::ModifierFlags::control, keyvarn::SidedModifierFlags::leftControl);

// A field over a caller's value that counts its writes.
struct FieldOnValue {
    // The getter and setter hold this object's address, so it must stay where it was built and not
    // be copied or moved.
    explicit FieldOnValue(RecorderFixture& fixture, std::optional<ShortcutKey> initial = previous)
        : value(initial),
          field({[this] { return value; },
                 [this](const std::optional<ShortcutKey>& v) {
                     value = v;
                     ++writes;
                 }},
                false, "Assign Shortcut", fixture.sources()) {}

    std::optional<ShortcutKey> value;
    int writes = 0;
    // Declared last, so the value and the counter exist before the field is built and are still
    // there while it is destroyed.
    ShortcutField field;
};

const char* stateOf(const ShortcutField& field) {
    // Pending is tested first because recording normally stays on while a chord waits for
    // confirmation; the other order would report that state as "listening".
    if (field.isPendingConfirmation()) return field.isRecording() ? "pending" : "pending, not recording";
    return field.isRecording() ? "listening" : "idle";
}

}  // namespace

TEST(ShortcutFieldTest, TransitionsAndTheCallersValue) {
    RecorderFixture f;
    FieldOnValue caller(f);
    auto& field = caller.field;
    EXPECT_STREQ(stateOf(field), "idle");
    EXPECT_EQ(field.captureField().hotkey, previous);
    EXPECT_EQ(field.recorder(), nullptr);

    field.captureField().onFocus();
    EXPECT_STREQ(stateOf(field), "listening");
    ASSERT_NE(field.recorder(), nullptr);
    EXPECT_TRUE(field.recorder()->engine().isRecording());

    f.key(kKey);
    f.wait(1);
    EXPECT_STREQ(stateOf(field), "pending");
    EXPECT_EQ(field.captureField().hotkey, ShortcutKey(kKey, 0, {}));
    // The recorder is still running in the pending state, so another key can be captured without a
    // new focus.
    f.key(38);
    f.wait(1);
    EXPECT_EQ(field.captureField().hotkey, ShortcutKey(38, 0, {})) << "a later capture replaces the pending one";
    EXPECT_EQ(caller.writes, 0) << "nothing is written before confirming";

    field.captureField().onCancelPending();
    EXPECT_STREQ(stateOf(field), "idle");
    EXPECT_EQ(field.recorder(), nullptr) << "leaving the pending state stops the recorder";
    EXPECT_EQ(field.captureField().hotkey, previous) << "cancelling shows the previous shortcut again";

    field.captureField().onFocus();
    f.key(kKey);
    f.wait(1);
    field.captureField().onConfirmPending();
    EXPECT_STREQ(stateOf(field), "idle");
    EXPECT_EQ(caller.value, ShortcutKey(kKey, 0, {}));
    EXPECT_EQ(caller.writes, 1);

    // Clearing writes at once, with no confirmation step: the count goes from 1 to 2 and the value
    // becomes nullopt.
    field.captureField().onReset();
    EXPECT_STREQ(stateOf(field), "idle") << "clearing does not start listening";
    EXPECT_EQ(caller.value, std::nullopt);
    EXPECT_EQ(caller.writes, 2);
}

TEST(ShortcutFieldTest, CommandHeldThenKLeavesCommandKPending) {
    RecorderFixture f;
    FieldOnValue caller(f);
    caller.field.captureField().onFocus();
    f.press(commandKey);
    // Holding the modifier alone this long makes it a chord of its own. The K that follows, with
    // command still down, then replaces it by command and K.
    f.wait(200);
    EXPECT_EQ(caller.field.pendingCapturedShortcut(), ShortcutKey(ShortcutKey::modifierOnlyKeyCode, keyvarn::ModifierFlags::command,
                                                                  keyvarn::SidedModifierFlags::leftCommand));
    f.key(kKey);
    f.wait(1);
    EXPECT_EQ(caller.field.pendingCapturedShortcut(),
              ShortcutKey(kKey, keyvarn::ModifierFlags::command, keyvarn::SidedModifierFlags::leftCommand));
    EXPECT_EQ(caller.writes, 0);
}

TEST(ShortcutFieldTest, EscapeCancelsWithoutAWrite) {
    RecorderFixture f;
    FieldOnValue caller(f);
    caller.field.captureField().onFocus();
    f.key(kKey);
    f.wait(1);
    f.key(escapeKey);
    // No wait is needed after Escape: the field is idle as soon as the key has been handled,
    // whereas a capture needs another turn.
    EXPECT_STREQ(stateOf(caller.field), "idle");
    EXPECT_EQ(caller.field.recorder(), nullptr);
    EXPECT_EQ(caller.writes, 0);
    EXPECT_EQ(caller.field.captureField().hotkey, previous);
}

TEST(ShortcutFieldTest, FocusWhilePendingKeepsRecordingAndNoModifierOnlyChordFollows) {
    RecorderFixture f;
    FieldOnValue caller(f);
    caller.field.captureField().onFocus();
    auto* recorder = caller.field.recorder();
    f.key(kKey);
    f.wait(1);
    // Focus in the pending state drops the pending chord and goes back to listening with the same
    // recorder.
    caller.field.captureField().onFocus();
    EXPECT_STREQ(stateOf(caller.field), "listening");
    EXPECT_EQ(caller.field.recorder(), recorder) << "the recorder is not restarted";
    f.press(commandKey);
    // The same hold makes a modifier-only chord pending in a fresh recording. Here K has already
    // been captured in this recording, so neither the hold nor the release may produce one.
    f.wait(200);
    f.release(commandKey);
    EXPECT_STREQ(stateOf(caller.field), "listening");
    EXPECT_EQ(caller.field.pendingCapturedShortcut(), std::nullopt);
}

TEST(HotkeyRecorderViewTest, TheUserDefaultFollowsEachRefreshAndIsFalseAfterwards) {
    RecorderFixture f;
    bool recording = false;
    std::vector<std::string> calls;
    std::vector<std::optional<std::string>> messages;
    {
        keyvarn::HotkeyRecorderView recorder(
            platform::ui::Binding<bool>::over(recording), [&](const ShortcutKey&) { calls.push_back("capture"); },
            [&] { calls.push_back(recording ? "cancel while on" : "cancel after the binding went off"); },
            [&](const std::optional<std::string>& message) { messages.push_back(message); }, nullptr, "Test.Capture", f.sources());
        int focused = 0;
        recorder.makeFirstResponder = [&] { ++focused; };
        recorder.refresh();
        EXPECT_EQ(f.defaults->boolValue("Test.Capture"), false);
        // Changing the bound value has no effect by itself; the recorder takes it up in refresh().
        recording = true;
        recorder.refresh();
        EXPECT_EQ(f.defaults->boolValue("Test.Capture"), true);
        EXPECT_EQ(focused, 0) << "focus comes on the next turn";
        // Waiting for 0 is enough to run the queued focus request, so the request is deferred by a
        // turn and not by a length of time.
        f.wait(0);
        EXPECT_EQ(focused, 1);
        f.key(escapeKey);
        EXPECT_EQ(calls, std::vector<std::string>{"cancel after the binding went off"});
        recorder.refresh();
        EXPECT_EQ(f.defaults->boolValue("Test.Capture"), false);
        EXPECT_FALSE(recorder.engine().isRecording());
        EXPECT_EQ(messages.back(), std::nullopt);
        // Recording is on again when the scope ends, so the final false has to come from
        // destroying the recorder. The fixture lives outside the scope, so its defaults can still
        // be read.
        recording = true;
        recorder.refresh();
    }
    EXPECT_EQ(f.defaults->boolValue("Test.Capture"), false);
}
