#include <mirelune/StatusBarController.h>
#include <mirelune/StatusPopover.h>
#include <mirelune/testing/RecordingShellDashboard.h>
#include <mirelune/testing/ShellDoubles.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/ui/Icons.h>
#include <platform/ui/KeySequenceNames.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <keyvarn/ModifierFlags.h>

#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QSystemTrayIcon>

namespace {

using namespace mirelune;
using Strings = std::vector<std::string>;

class StatusBarUiTest : public ::testing::Test {
protected:
    StatusBarUiTest() {
        platform::ui::testing::ensureWidgetApplication();
        popover = std::make_unique<StatusPopover>(std::make_unique<QLabel>("Remote"));
        controller = std::make_unique<StatusBarController>(
            *popover, [this] { ++popoverViews; }, dashboard, *defaults,
            StatusMenuActions(dashboard, alerts,
                              {.openSettingsWindow = [this] { commands.push_back("openSettings"); },
                               .openSettingsWindowAt = [this](keelbase::SettingsDeepLink) { commands.push_back("openSiriRemoteSettings"); },
                               .quit = [this] { commands.push_back("quit"); }}));
    }

    static void settle() { QCoreApplication::processEvents(); }

    QAction* action(QMenu& menu, const QString& text) {
        for (QAction* candidate : menu.actions()) {
            if (candidate->text() == text) return candidate;
        }
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }

    platform::testing::ManualScheduler scheduler{base::Date{500}};
    platform::testing::ScopedSharedScheduler installed{scheduler};
    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
    std::vector<std::string> calls;
    mirelune::testing::RecordingShellDashboard dashboard{calls};
    mirelune::testing::ScriptedAlertPresenter alerts;
    Strings commands;
    int popoverViews = 0;
    std::unique_ptr<StatusPopover> popover;
    std::unique_ptr<StatusBarController> controller;
};

// The keyboard line's shortcut as the menu writes it: the keys by this desktop's names, the keys
// without a character (Return, the arrows, function keys) by theirs.
TEST_F(StatusBarUiTest, TheKeyboardLineShowsItsShortcutInThisDesktopsWords) {
    using keyvarn::ModifierFlags;
    platform::ui::nameMetaKeySuper(*QCoreApplication::instance());
    struct Case {
        keyvarn::ShortcutKey shortcut;
        QKeySequence key;
        std::string shown;
    };
    const Case cases[] = {
        {{40, ModifierFlags::command | ModifierFlags::shift, {}}, QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_K), "Super+Shift+K"},
        {{96, ModifierFlags::command, {}}, QKeySequence(Qt::META | Qt::Key_F5), "Super+F5"},
        {{36, ModifierFlags::control, {}}, QKeySequence(Qt::CTRL | Qt::Key_Return), "Ctrl+Return"},
        {{123, ModifierFlags::option, {}}, QKeySequence(Qt::ALT | Qt::Key_Left), "Alt+Left"},
        {{48, ModifierFlags::control, {}}, QKeySequence(Qt::CTRL | Qt::Key_Tab), "Ctrl+Tab"},
        {{53, ModifierFlags::control, {}}, QKeySequence(Qt::CTRL | Qt::Key_Escape), "Ctrl+Esc"},
    };
    for (const Case& c : cases) {
        dashboard.tappelinShortcut = c.shortcut;
        controller->handleStatusItemClick(TrayActivation::trigger, false);
        QAction* keyboard = action(*controller->menu(), "On-Screen Keyboard");
        ASSERT_NE(keyboard, nullptr);
        EXPECT_EQ(keyboard->shortcut(), c.key) << c.shown;
        EXPECT_EQ(keyboard->shortcut().toString(QKeySequence::NativeText).toStdString(), c.shown);
        controller->menu()->hide();
    }
}

TEST_F(StatusBarUiTest, TheTrayItemShowsTheSymbolAndTheAccessibilityText) {
    EXPECT_FALSE(controller->statusItem()->icon().isNull());
    EXPECT_EQ(controller->statusItem()->toolTip(), "Mirelune");
    EXPECT_EQ(controller->statusItem()->contextMenu(), nullptr);
}

TEST_F(StatusBarUiTest, APopoverClickTogglesThePopoverAndEachShowReportsOnce) {
    controller->handleStatusItemClick(TrayActivation::context, false);
    ASSERT_TRUE(popover->isVisible());
    EXPECT_EQ(popover->size(), QSize(200, 490));
    EXPECT_TRUE(popover->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(popover->windowFlags().testFlag(Qt::Popup));
    EXPECT_EQ(popoverViews, 1);
    EXPECT_EQ(calls, Strings{"cleanupActivePressedStates"});
    platform::ui::testing::saveScreenshot(*popover, "popover");

    controller->handleStatusItemClick(TrayActivation::trigger, true);
    EXPECT_FALSE(popover->isVisible());
    controller->handleStatusItemClick(TrayActivation::context, false);
    EXPECT_TRUE(popover->isVisible());
    EXPECT_EQ(popoverViews, 2);
}

TEST_F(StatusBarUiTest, TheClickThatClosedThePopoverFromOutsideDoesNotReopenIt) {
    controller->handleStatusItemClick(TrayActivation::context, false);
    popover->hide();  // as Qt closes a popup for a press elsewhere
    scheduler.advance(platform::Duration(0.1));
    controller->handleStatusItemClick(TrayActivation::context, false);
    EXPECT_FALSE(popover->isVisible());
    scheduler.advance(platform::Duration(0.5));
    controller->handleStatusItemClick(TrayActivation::context, false);
    EXPECT_TRUE(popover->isVisible());
    EXPECT_EQ(popoverViews, 2);
}

TEST_F(StatusBarUiTest, AMenuClickBuildsAFreshMenuWhoseLinesActOnTheNextTurn) {
    dashboard.batteryLevel = 72;
    controller->handleStatusItemClick(TrayActivation::trigger, false);
    QMenu* menu = controller->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(calls, (Strings{"releasePressedButtons", "refreshAudioRoutes", "refreshLocalTranscriptionModelStates",
                              "recheck(computerUse)", "recheck(browserUse)"}));
    EXPECT_FALSE(popover->isVisible());
    platform::ui::testing::saveScreenshot(*menu, "status-menu");

    QAction* settings = action(*menu, "Settings…");
    EXPECT_EQ(settings->shortcut(), QKeySequence("Ctrl+,"));
    EXPECT_EQ(action(*menu, "Quit Mirelune")->shortcut(), QKeySequence("Ctrl+Q"));
    QAction* microphones = action(*menu, "Microphone Priority");
    ASSERT_NE(microphones->menu(), nullptr);
    EXPECT_FALSE(microphones->menu()->actions().front()->isEnabled());

    action(*menu, "Remote battery: 72%")->trigger();
    settings->trigger();
    EXPECT_TRUE(commands.empty());
    settle();
    EXPECT_EQ(commands, (Strings{"openSiriRemoteSettings", "openSettings"}));

    controller->handleStatusItemClick(TrayActivation::middleClick, false);
    EXPECT_NE(controller->menu(), menu);
    controller->handleStatusItemClick(TrayActivation::doubleClick, false);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "refreshAudioRoutes"), 2);
}

// Qt draws no check mark beside an image, so the chosen speech model showed none.
TEST_F(StatusBarUiTest, AnItemThatIsOnShowsTheCheckMarkInItsImagesPlace) {
    const std::vector<StatusMenuEntry> entries{
        {.title = "Model A", .image = "memorychip", .isOn = true, .action = StatusMenuAction::selectASRModel},
        {.title = "Model B", .image = "waveform", .action = StatusMenuAction::selectASRModel},
    };
    std::unique_ptr<QMenu> menu(controller->makeMenu(entries));
    const QColor ink = menu->palette().color(QPalette::WindowText);
    auto drawn = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage(); };
    QAction* on = action(*menu, "Model A");
    QAction* off = action(*menu, "Model B");
    EXPECT_TRUE(on->isChecked());
    EXPECT_FALSE(off->isChecked());
    EXPECT_EQ(drawn(on->icon()), drawn(platform::ui::Icons::icon("checkmark", ink, 16, 1)));
    EXPECT_EQ(drawn(off->icon()), drawn(platform::ui::Icons::icon("waveform", ink, 16, 1)));
    menu->show();
    platform::ui::testing::saveScreenshot(*menu, "menu-with-an-item-on");
}

}  // namespace
