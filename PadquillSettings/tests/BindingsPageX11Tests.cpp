/*
 * Drives the bindings page with real pointer and keyboard input on an X server and checks what
 * reaches the bindings store. SetUp puts the page widget, with its model and store behind it, in
 * one top-level window and waits until that window is active. The tests then send input through
 * xdotool or the X11 test display and poll with until(), which runs the event loop and the manual
 * clock, because the effect of such input arrives some turns later. Writes are counted through the
 * store's change signal, so a test can tell one write from two.
 */
#include "BindingsFixture.h"

#include <padquillsettings/ActionDropdownFieldWidget.h>
#include <padquillsettings/AddAppProfileDialog.h>
#include <padquillsettings/CommandBindingRowWidget.h>
#include <padquillsettings/PadquillSettingsPage.h>
#include <padquillsettings/PadquillSettingsPageWidget.h>
#include <padquillsettings/testing/FakePadquillSettingsModel.h>

#include <keyvarn/ModifierFlags.h>
#include <keyvarn/controls/KeyCaptureView.h>
#include <keyvarn/controls/ShortcutCaptureFieldWidget.h>

#include <padquill/SiriRemoteWidget.h>

#include <platform/testing/PrivateXServerTest.h>
#include <platform/testing/Testing.h>
#include <platform/ui/FormwellStyle.h>
#include <platform/ui/testing/X11TestDisplay.h>

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QWindow>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using keelbase::RemoteCommand;
using namespace padquillsettings;
using platform::ui::testing::X11TestDisplay;

// The page in a real window managed by openbox, driven with xdotool; the clock stays manual and
// moves a millisecond at each turn of the wait.
class BindingsPageOnXServer : public ::testing::Test {
public:
    static constexpr platform::testing::XServerSetup xServer{"1280x800x24", true};

protected:
    void SetUp() override {
        page = std::make_unique<PadquillSettingsPage>(model, fixture.store);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        // The sheet test relies on this list: it waits for two entries, and only the second
        // identifier contains "nautilus".
        widget = new PadquillSettingsPageWidget(*page, [] {
            return std::vector<InstalledApp>{{"Text Editor", "org.gnome.TextEditor", "/nonexistent/a.desktop"},
                                             {"Files", "org.gnome.Nautilus", "/nonexistent/b.desktop"}};
        }, fixture.sources());
        layout->addWidget(widget);
        platform::ui::FormwellStyle::applyColorScheme(window, platform::ui::ColorScheme::dark);
        window.resize(900, 760);
        window.move(20, 20);
        window.show();
        ASSERT_TRUE(X11TestDisplay::shown(window));
        // Keys typed by xdotool go to the window that has the focus, so no test may start before
        // this one is active.
        ASSERT_TRUE(until([&] { return window.isActiveWindow(); }));
        // Connected last, so that changes made while the page is built and shown are not counted.
        QObject::connect(&fixture.store, &SiriRemoteKeyBindingManager::profileBindingsChanged, [this] { ++bindingWrites; });
    }

    // Returns false on a timeout instead of failing, which leaves the choice of ASSERT or EXPECT
    // to the caller. The condition is tested first, so one that already holds passes without an
    // event being handled. A turn sleeps 5 ms of real time but moves the manual clock by only 1
    // ms: 200 turns take at least a second and give the page 0.2 s.
    bool until(const std::function<bool()>& done, std::chrono::milliseconds timeout = platform::testing::hangGuard) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            platform::testing::processEvents();
            fixture.scheduler.advance(platform::Duration{0.001});
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    // A part made by the last change is laid out on the next turns.
    void clickOn(QWidget& target, QPointF local) {
        for (int turn = 0; turn < 5; ++turn) platform::testing::processEvents();
        ASSERT_TRUE(target.isVisible());
        X11TestDisplay::click(target, local);
    }
    // The helpers return void because a failing ASSERT leaves its function without a value. It
    // leaves only the helper; the test body goes on after the call.
    void clickOn(QWidget* target) {
        ASSERT_NE(target, nullptr);
        clickOn(*target, QRectF(target->rect()).center());
    }
    // A shown window paints on the next turns once the server has exposed it; the screen grab goes
    // out on the same connection after the painting.
    void painted(QWidget& shown) {
        ASSERT_TRUE(until([&] { return shown.windowHandle() && shown.windowHandle()->isExposed(); }));
        for (int turn = 0; turn < 5; ++turn) platform::testing::processEvents();
    }
    // Everything the server sent so far has been handled: the pointer's moves off the window and
    // onto the mute row come after it, and one of the two changes what the picture lights.
    void handledWhatCameBefore() {
        const auto lit = [this] { return widget->remotePicture()->view().activeButtons; };
        // The window was placed at x 20, so x 5 lies to its left, and y 790 is still on the screen
        // of 800 pixels.
        xdotool("mousemove 5 790");
        ASSERT_TRUE(until([&] { return lit().empty(); }));
        CommandBindingRowWidget* mute = widget->row(RemoteCommand::mute);
        // xdotool moves in screen coordinates, so the point in the row has to be mapped first.
        const QPoint centre = mute->mapToGlobal(QPoint(60, mute->height() / 2));
        xdotool("mousemove " + std::to_string(centre.x()) + " " + std::to_string(centre.y()));
        ASSERT_TRUE(until([&] { return lit().contains(RemoteCommand::mute); }));
    }
    void xdotool(const std::string& arguments) {
        // Exit status 0 tells that xdotool ran, not that the window has handled the input; callers
        // wait for the effect with until().
        const auto result = platform::testing::runCommand("xdotool " + arguments);
        ASSERT_EQ(result.exitStatus, 0) << result.output;
    }
    static QAction* actionNamed(const QMenu& menu, const QString& text) {
        // The text has to match exactly, down to the "…" of an entry; the first match wins, and
        // without one the result is null.
        for (QAction* action : menu.actions())
            if (action->text() == text) return action;
        return nullptr;
    }
    // What the screen shows, menus included.
    static void saveScreen(const std::string& name) {
        QLabel shot;
        // Window 0 is the whole screen, so popups that are windows of their own are in the
        // picture. The label is never shown or laid out, hence the resize by hand below.
        shot.setPixmap(QGuiApplication::primaryScreen()->grabWindow(0));
        shot.resize(shot.pixmap().size());
        platform::ui::testing::saveScreenshot(shot, name);
    }

    padquillsettings::testing::BindingsFixture fixture;
    padquillsettings::testing::FakePadquillSettingsModel model;
    std::unique_ptr<PadquillSettingsPage> page;
    // Members go in reverse order: the window first, which deletes the page widget laid out in it,
    // and only then the page, model and store that the widget refers to.
    QWidget window;
    PadquillSettingsPageWidget* widget = nullptr;
    int bindingWrites = 0;
};

MIRELUNE_X_SERVER_TEST_F(BindingsPageIntegrationTest, BindingsPageOnXServer, AClickOnASystemActionInItsSubmenuWritesItOnce) {
    ActionDropdownFieldWidget* field = widget->row(RemoteCommand::select)->field();
    clickOn(field->menuButton());
    ASSERT_TRUE(until([&] { return field->menu() && field->menu()->isVisible(); }));
    QMenu& menu = *field->menu();
    QAction* system = actionNamed(menu, "System Actions");
    ASSERT_NE(system, nullptr);
    // Resting the pointer on the entry is enough to open its submenu; nothing is clicked until the
    // last step.
    X11TestDisplay::pointAt(menu, QRectF(menu.actionGeometry(system)).center());
    ASSERT_TRUE(until([&] { return system->menu()->isVisible(); }));
    QMenu& submenu = *system->menu();
    QAction* lock = actionNamed(submenu, "Lock Screen");
    ASSERT_NE(lock, nullptr);
    painted(submenu);
    saveScreen("system-actions-menu");
    // Along the submenu first, so the pointer never crosses another entry of the menu.
    X11TestDisplay::pointAt(submenu, QRectF(submenu.actionGeometry(submenu.actions().front())).center());
    clickOn(submenu, QRectF(submenu.actionGeometry(lock)).center());
    // This wait ends at the first write, so a second one could still be on its way. The count is
    // therefore read only after handledWhatCameBefore() has let the earlier input through.
    ASSERT_TRUE(until([&] { return fixture.store.action(RemoteCommand::select, std::string("global")) ==
                                   RemoteAction::systemAction(SystemActionType::lockScreen); }));
    handledWhatCameBefore();
    EXPECT_EQ(bindingWrites, 1);
    EXPECT_EQ(field->menuButton()->label().text, "Lock Screen");
}

MIRELUNE_X_SERVER_TEST_F(BindingsPageIntegrationTest, BindingsPageOnXServer, AShortcutTypedOnTheShortcutFaceIsStoredOnConfirm) {
    // A stored shortcut makes the field show its shortcut face, which the test needs to click on.
    // The preparation itself changes the store, so the count starts again from zero.
    fixture.store.setAction(RemoteAction::shortcut(keyvarn::ShortcutKey(49, 0, {})), RemoteCommand::home, "global");
    bindingWrites = 0;
    ActionDropdownFieldWidget* field = widget->row(RemoteCommand::home)->field();
    ASSERT_TRUE(until([&] { return field->shortcutControl()->isVisible(); }));
    clickOn(field->shortcutControl()->keycapArea());
    // Recording alone is not enough: the keys would miss the capture view if it did not have the
    // focus yet.
    ASSERT_TRUE(until([&] { return field->model().isRecording() && field->captureView() && field->captureView()->hasFocus(); }));
    xdotool("key ctrl+shift+k");
    // The captured keys wait in the field's model here, and the store changes only with the
    // confirm button. Control, Shift and K come out as key code 40 with two modifier flags.
    ASSERT_TRUE(until([&] { return field->model().isPendingConfirmation(); }));
    EXPECT_EQ(bindingWrites, 0);
    saveScreen("row-pending");
    clickOn(field->shortcutControl()->confirmButton());
    ASSERT_TRUE(until([&] { return !field->model().isRecording(); }));
    const RemoteAction bound = fixture.store.action(RemoteCommand::home, std::string("global"));
    const auto* stored = bound.as<RemoteAction::Shortcut>();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->key.keyCode(), 40);
    EXPECT_EQ(stored->key.modifierFlags, keyvarn::ModifierFlags::control | keyvarn::ModifierFlags::shift);
    EXPECT_EQ(bindingWrites, 1);
}

MIRELUNE_X_SERVER_TEST_F(BindingsPageIntegrationTest, BindingsPageOnXServer, TheSentinelOpensTheSheetWhichFiltersAndClosesOnEscape) {
    clickOn(widget->profilePicker());
    ASSERT_TRUE(until([&] { return widget->pickerMenu() && widget->pickerMenu()->isVisible(); }));
    QMenu& picker = *widget->pickerMenu();
    QAction* add = actionNamed(picker, "Add Application…");
    ASSERT_NE(add, nullptr);
    clickOn(picker, QRectF(picker.actionGeometry(add)).center());
    // The sheet may be visible before its list is loaded, so the wait also asks for both
    // applications.
    ASSERT_TRUE(until([&] { return widget->sheet() && widget->sheet()->isVisible() && widget->sheet()->list()->count() == 2; }));
    AddAppProfileDialog& sheet = *widget->sheet();
    // The entry only opens the sheet; it must not become the selected profile itself.
    EXPECT_EQ(page->selectedProfile(), "global");
    ASSERT_TRUE(until([&] { return sheet.isActiveWindow() && sheet.searchField()->hasFocus(); }));
    // The name of the remaining application is "Files", so the match comes from its identifier,
    // org.gnome.Nautilus, and ignores case.
    xdotool("type --delay 20 nautilus");
    ASSERT_TRUE(until([&] { return sheet.list()->count() == 1; }));
    EXPECT_EQ(sheet.searchField()->text(), "nautilus");
    painted(sheet);
    saveScreen("sheet-filtered");
    xdotool("key Escape");
    // From here on the reference taken above must not be used, as the widget no longer has a
    // sheet.
    ASSERT_TRUE(until([&] { return widget->sheet() == nullptr; }));
    EXPECT_EQ(page->selectedProfile(), "global");
    EXPECT_TRUE(fixture.store.customProfileAppBundleIDs().empty());
}

MIRELUNE_X_SERVER_TEST_F(BindingsPageIntegrationTest, BindingsPageOnXServer, ThePointerOverTheMuteRowLightsMute) {
    CommandBindingRowWidget* mute = widget->row(RemoteCommand::mute);
    for (int turn = 0; turn < 5; ++turn) platform::testing::processEvents();
    const QPoint centre = mute->mapToGlobal(QPoint(60, mute->height() / 2));
    xdotool("mousemove " + std::to_string(centre.x()) + " " + std::to_string(centre.y()));
    ASSERT_TRUE(until([&] { return widget->remotePicture()->view().activeButtons.contains(RemoteCommand::mute); }));
    // No device is connected in this test, so the light comes from the hovered row and not from a
    // pressed button.
    EXPECT_FALSE(widget->remotePicture()->view().isConnected);
    painted(window);
    saveScreen("mute-row-hovered");
    xdotool("mousemove 5 790");
    EXPECT_TRUE(until([&] { return widget->remotePicture()->view().activeButtons.empty(); }));
}

}  // namespace
