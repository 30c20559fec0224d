/*
 * Runs one set of shortcut recording checks against two owners, an editor that keeps the chord in
 * its working copy and a section that writes it to the settings. A RecordingHost describes an
 * owner through functions, and the parameterised fixture builds the widget from it and reads state
 * only through them. A recording goes from record() to press() and then to confirm() or a cancel,
 * and the helpers wait for the state the next one needs. Captured keys come from the fake event
 * taps or from Qt key events, depending on the fake accessibility trust.
 */
#include "PolishPageFixture.h"

#include <sonatrasettings/polish/PromptEditSubPage.h>
#include <sonatrasettings/polish/RawOutputShortcutSection.h>

#include <keyvarn/KeyvarnStyle.h>
#include <keyvarn/ModifierFlags.h>
#include <keyvarn/SidedModifierFlags.h>
#include <keyvarn/controls/GlassButton.h>
#include <keyvarn/controls/KeyCaptureView.h>
#include <keyvarn/controls/ShortcutCaptureFieldWidget.h>

#include <QTest>

#include <gtest/gtest.h>

namespace sonatrasettings {
namespace {

using keyvarn::ShortcutKey;

// Has the key code and flags that press() posts through the tap, with no side given, so it can be
// compared directly with the captured chord.
const ShortcutKey controlShiftK(40, keyvarn::ModifierFlags::control | keyvarn::ModifierFlags::shift, {});

// One owner of a recording: the prompt editor or the raw-output section.
struct RecordingHost {
    const char* name;
    std::function<QWidget*(testing::PolishPageFixture&)> make;
    std::function<keyvarn::ShortcutCaptureFieldWidget*(QWidget*)> field;
    // Returns null while no recorder is mounted, which the tests use to see that recording has
    // ended.
    std::function<keyvarn::KeyCaptureView*(QWidget*)> captureView;
    std::function<const ShortcutRecording&(QWidget*)> recording;
    // What the host keeps: the working copy's shortcut or the stored one.
    std::function<std::optional<ShortcutKey>(testing::PolishPageFixture&, QWidget*)> kept;
    // True when confirm and reset are written to the settings model at once; false when they
    // change only the working copy.
    bool writesTheModel;

    // GoogleTest finds this by name lookup and prints the label for a parameter, where it would
    // otherwise dump the raw bytes of the struct.
    friend void PrintTo(const RecordingHost& host, std::ostream* out) { *out << host.name; }
};

// The functions of a row cast the widget to the type that row's own make function creates, so
// functions from different rows must not be mixed.
const RecordingHost recordingHosts[] = {
    {"the prompt editor",
     [](testing::PolishPageFixture& fixture) -> QWidget* {
         // Starts from an empty prompt marked as new and has callbacks that do nothing, so a
         // confirmed chord can be seen only in the editor's working copy.
         return new PromptEditSubPage(fixture.model(), {}, true, {}, {[](const auto&) {}, [] {}, [](const auto&) {}}, fixture.sources());
     },
     [](QWidget* host) { return static_cast<PromptEditSubPage*>(host)->shortcutField(); },
     [](QWidget* host) { return static_cast<PromptEditSubPage*>(host)->captureView(); },
     [](QWidget* host) -> const ShortcutRecording& { return static_cast<PromptEditSubPage*>(host)->editor().shortcutRecording(); },
     [](testing::PolishPageFixture&, QWidget* host) { return static_cast<PromptEditSubPage*>(host)->editor().editedPrompt().keyboardShortcut; },
     false},
    {"the raw-output section",
     [](testing::PolishPageFixture& fixture) -> QWidget* { return new RawOutputShortcutSection(fixture.model(), fixture.sources()); },
     [](QWidget* host) { return static_cast<RawOutputShortcutSection*>(host)->shortcutField(); },
     [](QWidget* host) { return static_cast<RawOutputShortcutSection*>(host)->captureView(); },
     [](QWidget* host) -> const ShortcutRecording& { return static_cast<RawOutputShortcutSection*>(host)->sectionModel().recording(); },
     [](testing::PolishPageFixture& fixture, QWidget*) { return fixture.settings().rawOutputShortcut; },
     true},
};

class PolishShortcutRecordingUiTest : public ::testing::TestWithParam<RecordingHost>, public testing::PolishPageFixture {
protected:
    PolishShortcutRecordingUiTest() : host_(GetParam()) {
        // Clears the stored shortcut before the widget is built, so both owners start with kept()
        // empty.
        plant([](auto& settings) { settings.rawOutputShortcut.reset(); });
        widget_ = host_.make(*this);
        show(widget_, {640, 700});
    }
    keyvarn::ShortcutCaptureFieldWidget& field() { return *host_.field(widget_); }
    ShortcutRecording::State state() { return host_.recording(widget_).state(); }
    std::optional<ShortcutKey> kept() { return host_.kept(*this, widget_); }
    void record() {
        // An empty field offers the assign button and a filled one its keycaps; one of them must
        // exist for a recording to be started.
        ASSERT_NE(field().assignButton() ? static_cast<QWidget*>(field().assignButton()) : field().keycapArea(), nullptr);
        if (field().assignButton())
            QTest::mouseClick(field().assignButton(), Qt::LeftButton);
        else
            field().field().onFocus();
        settle();
        // The recorder must be mounted and have the focus before press() runs, because the key
        // event path sends directly to it.
        ASSERT_TRUE(eventually([&] { return host_.captureView(widget_) && QApplication::focusWidget() == host_.captureView(widget_); }));
        EXPECT_EQ(state(), ShortcutRecording::State::recording);
    }
    // Control, Shift and K: from the system-wide tap, which the recorder listens to while
    // trusted, or else as the application's own key event.
    void press() {
        if (accessibility_->trusted)
            taps_.post({platform::TapEvent::keyDown, 40, 0, keyvarn::ModifierFlags::control | keyvarn::ModifierFlags::shift});
        else
            QTest::keyClick(host_.captureView(widget_), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(eventually([&] { return state() == ShortcutRecording::State::pending; }));
    }
    void confirm() {
        ASSERT_NE(field().confirmButton(), nullptr);
        QTest::mouseClick(field().confirmButton(), Qt::LeftButton);
        settle();
    }

    RecordingHost host_;
    QWidget* widget_ = nullptr;
};

// One long sequence in which later steps depend on earlier ones: the chord confirmed first is what
// the cancelled rounds must preserve and what the reset then removes.
TEST_P(PolishShortcutRecordingUiTest, TheEventTable) {
    const auto inProgress = keyvarn::KeyvarnStyle::defaultStyle().captureInProgressUserDefaultsKey;
    record();
    EXPECT_EQ(harness_.defaults().boolValue(inProgress), true) << "the mounted recorder holds the capture flag";
    press();
    EXPECT_EQ(state(), ShortcutRecording::State::pending);
    EXPECT_EQ(field().field().hotkey, controlShiftK) << "the field shows the captured chord";
    EXPECT_EQ(kept(), std::nullopt) << "nothing is kept before confirm";
    confirm();
    EXPECT_EQ(kept(), controlShiftK);
    EXPECT_EQ(state(), ShortcutRecording::State::idle);
    EXPECT_TRUE(eventually([&] { return host_.captureView(widget_) == nullptr; })) << "the recorder goes when recording ends";
    EXPECT_EQ(harness_.defaults().boolValue(inProgress), false);

    // Escape reaches the field while the recorder takes the application's keys.
    accessibility_->trusted = false;
    record();
    press();
    // Sent to the window and not to the capture view, so Escape takes the way of an ordinary
    // application key.
    QTest::keyClick(window_.get(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(state(), ShortcutRecording::State::idle) << "Escape while pending cancels";
    accessibility_->trusted = true;
    record();
    press();
    ASSERT_NE(field().cancelButton(), nullptr);
    QTest::mouseClick(field().cancelButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(state(), ShortcutRecording::State::idle) << "so does the cancel button";
    EXPECT_EQ(kept(), controlShiftK);
    EXPECT_EQ(field().field().hotkey, controlShiftK) << "the field shows the kept chord again";

    record();
    press();
    field().field().onFocus();
    settle();
    EXPECT_EQ(state(), ShortcutRecording::State::recording) << "focus while pending drops the chord";
    EXPECT_EQ(host_.recording(widget_).pendingCapturedShortcut(), std::nullopt);

    // The reset comes during recording and must not end it, which is why the next chord is posted
    // without another record().
    field().field().onReset();
    settle();
    EXPECT_EQ(kept(), std::nullopt) << "reset clears";
    EXPECT_EQ(state(), ShortcutRecording::State::recording) << "and leaves the recording state";

    // Right command and K.
    constexpr std::uint64_t rightCommandFlags = keyvarn::ModifierFlags::command | 0x10;
    taps_.post({platform::TapEvent::flagsChanged, 54, 0, rightCommandFlags});
    taps_.post({platform::TapEvent::keyDown, 40, 0, rightCommandFlags});
    ASSERT_TRUE(eventually([&] { return state() == ShortcutRecording::State::pending; }));
    confirm();
    ASSERT_TRUE(kept());
    EXPECT_EQ(kept()->sidedModifiers, keyvarn::SidedModifierFlags::rightCommand) << "the side is kept";

    // The section writes on the first confirm, the reset and the last confirm; the cancelled and
    // dropped chords add nothing. The editor stays at 0 because its changes remain in the working
    // copy.
    const int expected = host_.writesTheModel ? 3 : 0;  // two confirms and the reset
    EXPECT_EQ(assignments(), expected);
}

TEST_P(PolishShortcutRecordingUiTest, ARebuiltOwnerStartsIdle) {
    record();
    press();
    ASSERT_EQ(state(), ShortcutRecording::State::pending);
    // Builds a second owner while the first has a pending chord. The recording belongs to the
    // owner, so the new one must not inherit the chord, the state or the recorder.
    widget_ = host_.make(*this);
    show(widget_, {640, 700});
    EXPECT_EQ(state(), ShortcutRecording::State::idle);
    EXPECT_EQ(host_.captureView(widget_), nullptr);
    EXPECT_EQ(assignments(), 0);
}

// Test name suffixes may hold only letters, digits and underscores and must be unique, so the host
// labels with their spaces cannot serve. The flag differs between the two hosts and gives each its
// own name.
INSTANTIATE_TEST_SUITE_P(Owners, PolishShortcutRecordingUiTest, ::testing::ValuesIn(recordingHosts),
                         [](const auto& info) { return std::string(info.param.writesTheModel ? "RawOutputSection" : "PromptEditor"); });

}  // namespace
}  // namespace sonatrasettings
