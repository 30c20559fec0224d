/*
 * Runs the shortcut field in a real window on a private X server, with clicks and keys sent by
 * xdotool. The input travels through the server to the system event taps and the widget, while the
 * recorder's clock is still the fixture's manual one. Nothing arrives synchronously, so an action
 * is followed by until(), which alternates between Qt events and the clock until a condition
 * holds. The single test records and confirms a chord, cancels one with Escape and loses the
 * window during a recording.
 */
#include "RecorderFixture.h"

#include <keyvarn/ModifierFlags.h>
#include <keyvarn/controls/GlassButton.h>
#include <keyvarn/controls/ShortcutCaptureFieldWidget.h>
#include <keyvarn/controls/ShortcutFieldWidget.h>

#include <platform/testing/PrivateXServerTest.h>
#include <platform/testing/PrivateXServer.h>
#include <platform/testing/Testing.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QApplication>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using keyvarn::ShortcutKey;

// The field in a real window managed by openbox, driven with xdotool; the clock stays manual.
class ShortcutFieldOnXServer : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: the server must run before Qt connects to it, and Qt reads
        // QT_QPA_PLATFORM when the application object is constructed. A process that already had
        // one could not change to xcb here.
        server_ = std::make_unique<platform::testing::PrivateXServer>("1280x800x24", true);
        platform_ = std::make_unique<platform::testing::ScopedEnvironment>("QT_QPA_PLATFORM", "xcb");
        platform::ui::testing::ensureWidgetApplication();
        auto sources = fixture.sources();
        // Only these two sources are replaced by the system's own, so real keys reach the
        // recorder. The rest, including the clock, still come from the fixture.
        sources.eventTaps = platform::systemEventTapFactory();
        sources.accessibility = platform::makeX11Accessibility();
        window_ = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window_.get());
        // The window is the parent and deletes the widget, so field_ is a plain pointer that is
        // valid as long as window_ is.
        field_ = new keyvarn::ShortcutFieldWidget({[this] { return stored; },
                                                   [this](const std::optional<ShortcutKey>& value) {
                                                       stored = value;
                                                       ++writes;
                                                   }},
                                                  false, "Assign Shortcut", sources, window_.get());
        layout->addWidget(field_);
        window_->resize(360, 60);
        window_->move(100, 100);
        window_->show();
        ASSERT_TRUE(until([&] { return window_->isActiveWindow() || window_->windowHandle()->isExposed(); }));
    }

    // Lets X events in and the manual clock run queued work until `done`.
    bool until(const std::function<bool()>& done) {
        // Both steps are needed in each round: Qt events bring in the input, and the clock
        // releases captures that wait for a later turn. Without the second, a pressed key would
        // never become pending.
        return platform::testing::eventually(done, [this] {
            platform::testing::processEvents();
            fixture.wait(1);
        });
    }
    void clickOn(QWidget* widget) {
        // A failed ASSERT leaves only this helper, not the test that called it. The test then
        // stops at its next wait, whose condition does not come true.
        ASSERT_NE(widget, nullptr);
        // A part made by the last change is laid out on the next turns.
        for (int turn = 0; turn < 5; ++turn) platform::testing::processEvents();
        ASSERT_TRUE(widget->isVisible() && widget->width() > 0);
        // xdotool moves the pointer in screen coordinates, so the widget's centre has to be
        // converted from its own.
        const QPoint centre = widget->mapToGlobal(widget->rect().center());
        const auto result = platform::testing::runCommand("xdotool mousemove " + std::to_string(centre.x()) + " " +
                                                          std::to_string(centre.y()) + " click 1");
        ASSERT_EQ(result.exitStatus, 0) << result.output;
    }
    void xdotool(const std::string& arguments) { ASSERT_EQ(platform::testing::runCommand("xdotool " + arguments).exitStatus, 0); }

    keyvarn::ShortcutField& model() { return field_->model(); }

    keyvarn::testing::RecorderFixture fixture;
    std::optional<ShortcutKey> stored;
    int writes = 0;
    // Members are destroyed in reverse order, so the window closes while the server still runs.
    // The fixture, the value and the counter come earlier still and outlive the field's callbacks.
    std::unique_ptr<platform::testing::PrivateXServer> server_;
    std::unique_ptr<platform::testing::ScopedEnvironment> platform_;
    std::unique_ptr<QWidget> window_;
    keyvarn::ShortcutFieldWidget* field_ = nullptr;
};

}  // namespace

MIRELUNE_OWN_PROCESS_TEST_F(ShortcutFieldIntegrationTest, ShortcutFieldOnXServer, RecordConfirmEscapeAndLosingTheWindow) {
    clickOn(field_->row().assignButton());
    ASSERT_TRUE(until([&] { return model().isRecording(); }));
    xdotool("key ctrl+shift+k");
    ASSERT_TRUE(until([&] { return model().isPendingConfirmation(); }));
    // Keys from the server carry their side, and xdotool presses the left ones for ctrl and shift,
    // so both left flags are expected along with the plain modifiers.
    EXPECT_EQ(model().pendingCapturedShortcut(), ShortcutKey(40, keyvarn::ModifierFlags::control | keyvarn::ModifierFlags::shift,
                                                             keyvarn::SidedModifierFlags::leftControl | keyvarn::SidedModifierFlags::leftShift));
    EXPECT_EQ(writes, 0);
    clickOn(field_->row().confirmButton());
    ASSERT_TRUE(until([&] { return !model().isRecording(); }));
    EXPECT_EQ(writes, 1);
    // Once idle, the field shows the caller's value again, so the two must agree after the
    // confirmed write.
    EXPECT_EQ(stored, model().captureField().hotkey);

    // With a shortcut stored the assign button is gone, so the next recording starts from the
    // keycaps.
    clickOn(field_->row().keycapArea());
    ASSERT_TRUE(until([&] { return model().isRecording(); }));
    xdotool("key j");
    ASSERT_TRUE(until([&] { return model().isPendingConfirmation(); }));
    xdotool("key Escape");
    // Waits for both flags, because a field can be pending without recording and would then not be
    // idle yet.
    ASSERT_TRUE(until([&] { return !model().isRecording() && !model().isPendingConfirmation(); }));
    EXPECT_EQ(writes, 1) << "Escape cancels without a write";

    const auto other = server_->openWindow(600, 400, 200, 100);
    // Without --sync: xdotool's own wait for the activation can hang when the window manager is
    // slow to grant it, while the waits below are bounded.
    xdotool("windowactivate " + std::to_string(window_->winId()));
    // The field's window must be the active one before recording starts; otherwise activating the
    // other window would take no focus away from it.
    ASSERT_TRUE(until([&] { return window_->isActiveWindow(); }));
    clickOn(field_->row().keycapArea());
    ASSERT_TRUE(until([&] { return model().isRecording(); }));
    xdotool("windowactivate " + std::to_string(other));
    EXPECT_TRUE(until([&] { return !model().isRecording(); })) << "activating another window cancels";
    EXPECT_EQ(writes, 1);
}
