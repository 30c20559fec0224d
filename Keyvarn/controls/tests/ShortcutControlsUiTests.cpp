/*
 * Drives the real widgets with synthetic Qt events and checks which child widgets exist, where
 * they sit and which callbacks run. Most tests put a row on a Page, change a local
 * ShortcutCaptureField and hand it over again with setField(), since the row does not see changes
 * to that local copy. Later tests go one level up, to the widget that records and stores a chord,
 * and to the view and mount that receive key presses. Captures arrive on a later turn of the
 * fixture's clock, so a key is followed by fixture.wait() before its result is checked. Some tests
 * also save screenshots.
 */
#include "RecorderFixture.h"

#include <keyvarn/ModifierFlags.h>
#include <keyvarn/controls/CircularIconButtonWidget.h>
#include <keyvarn/controls/GlassButton.h>
#include <keyvarn/controls/HotkeyRecorderMount.h>
#include <keyvarn/controls/KeyCaptureView.h>
#include <keyvarn/controls/KeycapViewWidget.h>
#include <keyvarn/controls/KeyvarnEnvironment.h>
#include <keyvarn/controls/ShortcutCaptureFieldWidget.h>
#include <keyvarn/controls/ShortcutFieldWidget.h>

#include <platform/ui/LocalEventMonitor.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using keyvarn::ShortcutCaptureField;
using keyvarn::ShortcutCaptureFieldWidget;
using keyvarn::ShortcutKey;
using platform::ui::ColorScheme;

// The two modifiers are on different sides, left option and right command, so a row that
// distinguishes sides has one of each to show.
const ShortcutKey optionCommandK(40, keyvarn::ModifierFlags::option | keyvarn::ModifierFlags::command,
                                 keyvarn::SidedModifierFlags::leftOption | keyvarn::SidedModifierFlags::rightCommand);

// A page of one appearance, 360 points wide, the way a settings page holds a row.
class Page : public QWidget {
public:
    // The scheme is expressed only through the palette: a dark window colour with light text, or
    // the reverse. It has to be set on the page, because child widgets inherit their palette from
    // their parent.
    explicit Page(ColorScheme scheme) {
        QPalette palette;
        const bool dark = scheme == ColorScheme::dark;
        palette.setColor(QPalette::Window, dark ? QColor(40, 40, 42) : QColor(246, 246, 246));
        palette.setColor(QPalette::WindowText, dark ? QColor(235, 235, 235) : QColor(30, 30, 30));
        setPalette(palette);
        setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(12, 8, 12, 8);
        // A fixed width keeps the horizontal geometry comparable between states; with margins of
        // 12 on both sides, 336 remain for a row.
        setFixedWidth(360);
    }
    void add(QWidget* widget) { layout()->addWidget(widget); }
};

// Sends a left press and release to the widget's centre. sendEvent() delivers at once, so the
// callbacks of a direct handler have run when this returns. The row adds and removes its buttons
// with its state, so callers ask for a button again after a change and do not keep the pointer.
void click(QWidget& widget) {
    const QPointF centre = QRectF(widget.rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, widget.mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(&widget, &press);
    // The released button is named as the cause, while the set of buttons still held is empty, as
    // in a real release.
    QMouseEvent release(QEvent::MouseButtonRelease, centre, widget.mapToGlobal(centre), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(&widget, &release);
}

// The callbacks hold a reference to the vector, which must outlive the field and any row made from
// it. The title is set because the layout test compares the title label's position.
ShortcutCaptureField fieldCallingInto(std::vector<std::string>& calls) {
    ShortcutCaptureField field;
    field.title = "Toggle keyboard";
    field.onFocus = [&] { calls.push_back("focus"); };
    field.onReset = [&] { calls.push_back("reset"); };
    field.onCancelPending = [&] { calls.push_back("cancel"); };
    field.onConfirmPending = [&] { calls.push_back("confirm"); };
    return field;
}

struct RowState {
    const char* name;
    bool isRecording;
    bool isPending;
    std::optional<ShortcutKey> hotkey;
};

// The listening state has a shortcut on purpose: its missing clear button and assign button then
// follow from recording, not from an empty value.
const RowState rowStates[] = {
    {"idle-unassigned", false, false, std::nullopt},
    {"idle-assigned", false, false, optionCommandK},
    {"listening", true, false, optionCommandK},
    {"pending", true, true, optionCommandK},
    {"pending-empty", true, true, std::nullopt},
};

class ShortcutControlsUiTest : public ::testing::Test {
protected:
    // A QWidget cannot be created before the application object exists, so this must run before a
    // test body builds its first page.
    void SetUp() override { platform::ui::testing::ensureWidgetApplication(); }

    keyvarn::testing::RecorderFixture fixture;
};

}  // namespace

TEST_F(ShortcutControlsUiTest, TheRowInItsFiveStatesInBothAppearances) {
    for (auto scheme : {ColorScheme::dark, ColorScheme::light}) {
        for (const RowState& state : rowStates) {
            SCOPED_TRACE(state.name);
            std::vector<std::string> calls;
            auto field = fieldCallingInto(calls);
            field.isRecording = state.isRecording;
            field.isPendingConfirmation = state.isPending;
            field.hotkey = state.hotkey;
            // Makes the row tell left from right modifiers, which the assigned chord has one of
            // each.
            field.distinguishModifierSides = true;
            Page page(scheme);
            auto* row = new ShortcutCaptureFieldWidget(field, &page);
            page.add(row);
            page.show();
            fixture.wait(600);
            // These four checks restate the row's rule for its buttons. For "listening", with a
            // shortcut assigned, only cancel exists; for "pending-empty", confirm and cancel exist
            // although there is no shortcut to show.
            EXPECT_EQ(row->assignButton() != nullptr, !state.isRecording && !state.isPending && !state.hotkey);
            EXPECT_EQ(row->confirmButton() != nullptr, state.isPending);
            EXPECT_EQ(row->cancelButton() != nullptr, state.isRecording || state.isPending);
            EXPECT_EQ(row->clearButton() != nullptr, !state.isRecording && !state.isPending && state.hotkey.has_value());
            // While listening the row has a cancel button but no Escape monitor; the monitor
            // belongs to the pending state alone.
            EXPECT_EQ(row->hasEscapeMonitor(), state.isPending);
            // The shortcut part sits at the right edge of the row.
            QWidget* right = row->container() ? row->container() : static_cast<QWidget*>(row->assignButton());
            // An idle row without a shortcut has no container, so the assign button is measured in
            // its place. One pixel of rounding is allowed.
            EXPECT_NEAR(right->geometry().right(), row->rect().right(), 1);
            EXPECT_LT(row->titleLabel()->geometry().right(), right->geometry().left());
            // Combines state and appearance, as in "pending-empty-dark", so the ten screenshots
            // get different names.
            const std::string scene = std::string(state.name) + (scheme == ColorScheme::dark ? "-dark" : "-light");
            platform::ui::testing::saveScreenshot(page, scene);
        }
    }
}

TEST_F(ShortcutControlsUiTest, ClicksCallTheirCallbacks) {
    std::vector<std::string> calls;
    auto field = fieldCallingInto(calls);
    Page page(ColorScheme::dark);
    auto* row = new ShortcutCaptureFieldWidget(field, &page);
    page.add(row);
    page.show();
    // The callbacks only record names, so a click does not move the row to its next state. The
    // test makes that change itself through setField().
    click(*row->assignButton());
    field.hotkey = optionCommandK;
    row->setField(field);
    click(*row->keycapArea());
    click(*row->clearButton());
    field.isRecording = field.isPendingConfirmation = true;
    row->setField(field);
    click(*row->confirmButton());
    click(*row->cancelButton());
    // Clicking the keycaps of a read-only row must add nothing, which is why the expected list
    // ends with "cancel".
    field.isReadOnly = true;
    field.isRecording = field.isPendingConfirmation = false;
    row->setField(field);
    click(*row->keycapArea());
    EXPECT_EQ(row->clearButton(), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"focus", "focus", "reset", "confirm", "cancel"}));
}

TEST_F(ShortcutControlsUiTest, EscapeMonitorFollowsPendingAndVisibility) {
    std::vector<std::string> calls;
    auto field = fieldCallingInto(calls);
    Page page(ColorScheme::dark);
    auto* row = new ShortcutCaptureFieldWidget(field, &page);
    page.add(row);
    page.show();
    EXPECT_FALSE(row->hasEscapeMonitor());
    field.isRecording = field.isPendingConfirmation = true;
    field.hotkey = optionCommandK;
    row->setField(field);
    EXPECT_TRUE(row->hasEscapeMonitor());
    // Handing over the same pending field again must leave the monitor in place.
    row->setField(field);
    EXPECT_TRUE(row->hasEscapeMonitor());
    page.hide();
    EXPECT_FALSE(row->hasEscapeMonitor()) << "hiding the row removes it";
    page.show();
    EXPECT_TRUE(row->hasEscapeMonitor()) << "appearing while pending installs it";
    // Recording stays on here, so the monitor has to go because pending ended and for no other
    // reason.
    field.isPendingConfirmation = false;
    row->setField(field);
    EXPECT_FALSE(row->hasEscapeMonitor());
}

TEST_F(ShortcutControlsUiTest, DeactivatingTheWindowCancelsOnlyAnActiveControl) {
    std::vector<std::string> calls;
    auto field = fieldCallingInto(calls);
    field.hotkey = optionCommandK;
    Page page(ColorScheme::dark);
    auto* row = new ShortcutCaptureFieldWidget(field, &page);
    page.add(row);
    page.show();
    QEvent deactivate(QEvent::WindowDeactivate);
    // The event goes to the page, which is the window, and not to the row; the row has to learn of
    // it from there.
    QApplication::sendEvent(&page, &deactivate);
    // Runs queued work before the check. Without it, a cancel that was merely delayed would go
    // unnoticed and the list would look empty.
    QApplication::processEvents();
    EXPECT_TRUE(calls.empty());
    field.isRecording = true;
    row->setField(field);
    QApplication::sendEvent(&page, &deactivate);
    QApplication::processEvents();
    EXPECT_EQ(calls, std::vector<std::string>{"cancel"});
}

TEST_F(ShortcutControlsUiTest, TextOverrideAndControlWidthLeaveTheGeometry) {
    std::vector<std::string> calls;
    auto field = fieldCallingInto(calls);
    field.hotkey = optionCommandK;
    Page page(ColorScheme::light);
    auto* row = new ShortcutCaptureFieldWidget(field, &page);
    page.add(row);
    page.show();
    QApplication::processEvents();
    // Taken after the events have been processed, so that it holds the laid-out geometry and not
    // the one from before the first layout.
    const QRect before = row->container()->geometry();
    field.displayTextOverride = "Something else entirely";
    field.controlWidth = 480;
    row->setField(field);
    QApplication::processEvents();
    EXPECT_EQ(row->container()->geometry(), before);
    // Guards the comparison above, which two empty rectangles would also pass.
    EXPECT_GT(before.width(), 0);
}

TEST_F(ShortcutControlsUiTest, KeycapsMouseSidedAndAPendingChordMidSwing) {
    Page page(ColorScheme::dark);
    auto* strip = new QWidget(&page);
    auto* keys = new QHBoxLayout(strip);
    // The labels are given as finished text, so mouse and sided keycaps can be drawn without a
    // chord that produces them.
    for (const char* label : {"M3", "L super", "R shift", "alt", "K"}) keys->addWidget(new keyvarn::KeycapViewWidget({label, false}, std::nullopt, strip));
    // The stretch takes the spare width, so the keycaps are not spread over the page.
    keys->addStretch(1);
    page.add(strip);
    page.show();
    platform::ui::testing::saveScreenshot(page, "keycaps-mouse-and-sided");

    std::vector<std::string> calls;
    auto field = fieldCallingInto(calls);
    field.isRecording = field.isPendingConfirmation = true;
    field.hotkey = optionCommandK;
    Page pendingPage(ColorScheme::dark);
    auto* row = new ShortcutCaptureFieldWidget(field, &pendingPage);
    pendingPage.add(row);
    pendingPage.show();
    fixture.wait(700);
    auto caps = row->keycapArea()->findChildren<keyvarn::KeycapViewWidget*>();
    // One keycap each for option, command and K. This is an ASSERT because caps[0] is read below.
    ASSERT_EQ(caps.size(), 3u);
    // The angle passes through zero during a swing, so the check depends on the time waited above;
    // changing that wait can land on a zero crossing.
    for (auto* cap : caps) EXPECT_NE(cap->swingAngle(), 0);
    EXPECT_NEAR(caps[0]->scale(), 1, 0.05);
    platform::ui::testing::saveScreenshot(pendingPage, "pending-mid-swing");
}

TEST_F(ShortcutControlsUiTest, TheFieldStoresAConfirmedChordOnceAndFollowsTheStyle) {
    // The value and the counter are declared before the page, so they outlive the widget whose
    // getter and setter refer to them.
    std::optional<ShortcutKey> stored;
    int writes = 0;
    Page page(ColorScheme::dark);
    // Set on the page before the field is created. The second part is the key of the user default
    // that reads true during a recording and false after it, as checked below.
    keyvarn::setKeyvarnStyle(page, {{200, 0, 120, 255}, "Page.Capture"});
    auto* widget = new keyvarn::ShortcutFieldWidget({[&] { return stored; },
                                                     [&](const std::optional<ShortcutKey>& value) {
                                                         stored = value;
                                                         ++writes;
                                                     }},
                                                    false, "Assign Shortcut", fixture.sources(), &page);
    page.add(widget);
    page.show();
    click(*widget->row().assignButton());
    ASSERT_NE(widget->captureView(), nullptr);
    EXPECT_EQ(fixture.defaults->boolValue("Page.Capture"), true);
    fixture.key(40);
    // The capture is delivered on a later turn, and the confirm button exists only once it has
    // made the field pending.
    fixture.wait(1);
    ASSERT_NE(widget->row().confirmButton(), nullptr);
    click(*widget->row().confirmButton());
    EXPECT_EQ(stored, ShortcutKey(40, 0, {}));
    // Together with the value above, this shows that the capture itself wrote nothing and that
    // confirming wrote once.
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(widget->captureView(), nullptr);
    EXPECT_EQ(fixture.defaults->boolValue("Page.Capture"), false);
}

TEST_F(ShortcutControlsUiTest, TheRecordersWidgetClaimsShortcutsOnlyWhileRecording) {
    // Declared before the view that is built on it, so the view is destroyed first.
    keyvarn::KeyCaptureEngine engine(fixture.sources());
    std::vector<ShortcutKey> captured;
    engine.onHotkeyCaptured = [&](const ShortcutKey& shortcut) { captured.push_back(shortcut); };
    keyvarn::KeyCaptureView view(engine);
    // The view takes no room on the page, yet it must accept focus to receive keys.
    EXPECT_EQ(view.size(), QSize(0, 0));
    EXPECT_EQ(view.focusPolicy(), Qt::StrongFocus);
    QKeyEvent idleOverride(QEvent::ShortcutOverride, Qt::Key_K, Qt::ControlModifier);
    // A new QKeyEvent starts out accepted. It is ignored first so that isAccepted() afterwards
    // tells what the view did.
    idleOverride.ignore();
    QApplication::sendEvent(&view, &idleOverride);
    EXPECT_FALSE(idleOverride.isAccepted()) << "menu shortcuts work while not recording";
    engine.setRecording(true);
    QKeyEvent recordingOverride(QEvent::ShortcutOverride, Qt::Key_K, Qt::ControlModifier);
    recordingOverride.ignore();
    QApplication::sendEvent(&view, &recordingOverride);
    EXPECT_TRUE(recordingOverride.isAccepted());
    // The key press that follows is recorded once, though both the local monitor and the widget
    // are in its way.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier);
    QApplication::sendEvent(&view, &press);
    fixture.wait(1);
    // The side set is empty because the Qt event says only that Control is held, not which one. A
    // second entry would mean that both paths recorded the press.
    EXPECT_EQ(captured, std::vector<ShortcutKey>{ShortcutKey(40, keyvarn::ModifierFlags::control, {})});
}

TEST_F(ShortcutControlsUiTest, TheMountedRecorderLivesWhileRecordingAndMayEndTheRecordingItself) {
    QWidget host;
    keyvarn::HotkeyRecorderMount mount(host, fixture.sources());
    bool recording = false;
    std::vector<ShortcutKey> captured;
    keyvarn::HotkeyRecorderMount::Recording state;
    state.isRecording = {[&] { return recording; }, [&](const bool& on) { recording = on; }};
    // As an owner does: the capture ends the recording and the owner follows at once, from inside
    // the recorder's own call.
    state.capture = [&](const ShortcutKey& shortcut) {
        captured.push_back(shortcut);
        // Must come before update(), which reads the flag through the binding; with the flag still
        // on, the recorder would stay mounted.
        recording = false;
        mount.update(state);
    };
    state.cancel = [&] {
        recording = false;
        mount.update(state);
    };

    mount.update(state);
    EXPECT_EQ(mount.captureView(), nullptr);
    recording = true;
    mount.update(state);
    ASSERT_NE(mount.captureView(), nullptr);
    EXPECT_EQ(mount.captureView()->parentWidget(), &host);
    EXPECT_EQ(mount.captureView()->size(), QSize(0, 0));

    QKeyEvent press(QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier);
    QApplication::sendEvent(mount.captureView(), &press);
    fixture.wait(1);
    EXPECT_EQ(captured, std::vector<ShortcutKey>{ShortcutKey(40, keyvarn::ModifierFlags::control, {})});
    // The view is already gone from the mount, although the capture that ended the recording came
    // from its own key press.
    EXPECT_EQ(mount.captureView(), nullptr);
    // Delivers what the ended recording has left in the event queue before the next one begins.
    QApplication::sendPostedEvents();

    recording = true;
    mount.update(state);
    ASSERT_NE(mount.captureView(), nullptr) << "mounted again for the next recording";
}
