/*
 * Tests how the helpers find the settings window, what they do when there is none, and how
 * notifications carry a section. Real widgets of three classes are opened in a chosen order, while
 * time and the workspace are scripted, so timers and activations can be counted exactly. Opening
 * the settings activates the application in both outcomes; only when no window is found does it
 * ask the shell for one by notification and schedule two refocus steps. The remaining tests cover
 * the display name's fallbacks, the dock icon and the decoding of a section.
 */
#include "WindowNotificationRecorder.h"

#include <padquill/SettingsWindowHelpers.h>
#include <padquill/WindowRole.h>

#include <platform/testing/ManualScheduler.h>
#include <platform/testing/ScriptedWorkspace.h>
#include <platform/ui/testing/ScopedWorkspace.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <base/JsonCoding.h>

#include <gtest/gtest.h>

#include <QWidget>

#include <memory>
#include <vector>

// Window classes as the program names them; the lookup reads the class name without namespace.
namespace mirelunesettings {
// Q_OBJECT gives each of these classes its own meta-object class name; without it they would
// report QWidget and the lookup could not tell a popover from other windows. Because they are
// declared in a .cpp, the generated .moc has to be included at the end.
class SettingsWindow final : public QWidget {
    Q_OBJECT
};
}  // namespace mirelunesettings

class StatusBarPopoverWindow final : public QWidget {
    Q_OBJECT
};

// Nothing in this class name settles the lookup, so title, flags and role decide whether such a
// window is taken.
class HelperWindow final : public QWidget {
    Q_OBJECT
};

namespace {

using namespace padquill;
using padquill::testing::WindowNotificationRecorder;
using platform::Duration;

constexpr const char* displayName = "Mirelune Dev";

enum class Kind { settings, popover, helper };

// The defaults describe an untitled top-level helper window, so a case spells out only what
// matters to it. A null role leaves the property unset.
struct WindowShape {
    Kind kind = Kind::helper;
    const char* title = "";
    Qt::WindowFlags flags = Qt::Window;
    const char* role = nullptr;
};

// Tests drive the clock by hand and count activations on the scripted workspace. The scheduler and
// the workspace are declared before the scopes that refer to them, and so are destroyed after
// them.
class SettingsWindowLookupUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::testing::ensureWidgetApplication();
        // Reads names when it is called, so a test can change them midway. It captures this, which
        // is why TearDown clears the source before the fixture is destroyed.
        SettingsWindowHelpers::setApplicationNamesSource([this] { return names; });
    }
    void TearDown() override {
        SettingsWindowHelpers::setApplicationNamesSource({});
        windows.clear();
    }

    // The windows vector keeps ownership, and the returned pointer holds until the vector is
    // cleared. Opening more windows does not invalidate it, since growth moves the unique_ptrs and
    // not the widgets.
    QWidget* open(const WindowShape& shape) {
        std::unique_ptr<QWidget> window;
        switch (shape.kind) {
        case Kind::settings: window = std::make_unique<mirelunesettings::SettingsWindow>(); break;
        case Kind::popover: window = std::make_unique<StatusBarPopoverWindow>(); break;
        case Kind::helper: window = std::make_unique<HelperWindow>(); break;
        }
        // Set before show, because setWindowFlags hides a widget that is already visible.
        window->setWindowFlags(shape.flags);
        window->setWindowTitle(shape.title);
        if (shape.role) window->setProperty(windowRoleProperty, shape.role);
        window->resize(200, 100);
        window->show();
        windows.push_back(std::move(window));
        return windows.back().get();
    }

    ApplicationNames names{displayName, "mirelune"};
    platform::testing::ManualScheduler scheduler;
    platform::testing::ScopedSharedScheduler sharedScheduler{scheduler};
    platform::testing::ScriptedWorkspace workspace;
    platform::ui::testing::ScopedWorkspace sharedWorkspace{workspace};
    std::vector<std::unique_ptr<QWidget>> windows;
};

TEST_F(SettingsWindowLookupUiTest, FindsTheWindowOrAsksTheShell) {
    struct Case {
        const char* name;
        std::vector<WindowShape> windows;
        int found;  // index into windows, -1: none
    };
    const char* assistantTitle = "Mirelune Setup Assistant";
    // The cases cover two passes: first a window titled with the display name, then the first
    // ordinary window. A popover, or a window with a role, is passed over even if its title
    // matches. In the third case, windows 0 and 1 cannot become main, so the answer is index 2.
    const Case cases[] = {
        {"a popover with the display name is passed over for the settings window after it",
         {{Kind::popover, displayName}, {Kind::settings, displayName}},
         1},
        {"the title pass wins over an earlier ordinary window",
         {{Kind::helper, "Help"}, {Kind::settings, displayName}},
         1},
        {"without the title, the first ordinary window; a borderless panel cannot become main",
         {{Kind::helper, "Panel", Qt::Window | Qt::FramelessWindowHint}, {Kind::helper, "Tool", Qt::Tool}, {Kind::helper, "Help"}},
         2},
        {"the assistant alone", {{Kind::helper, assistantTitle, Qt::Window, WindowRole::setupAssistant}}, -1},
        {"an untagged window with the assistant's title is still passed over", {{Kind::helper, assistantTitle}}, -1},
        {"an acknowledgements window alone", {{Kind::helper, "Acknowledgements", Qt::Window, WindowRole::acknowledgements}}, -1},
        {"an analytics consent window before the settings window",
         {{Kind::helper, "Share Analytics?", Qt::Window, WindowRole::analyticsConsent}, {Kind::settings, "Other"}},
         1},
        {"a translated assistant title changes nothing",
         {{Kind::helper, "Assistant de configuration", Qt::Window, WindowRole::setupAssistant}},
         -1},
        {"a role window titled with the display name is no settings window",
         {{Kind::helper, displayName, Qt::Window, WindowRole::pipelineDebugger}},
         -1},
        {"no windows", {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Windows left over from the previous case would be candidates for the lookup as well.
        windows.clear();
        std::vector<QWidget*> opened;
        for (const WindowShape& shape : c.windows) opened.push_back(open(shape));
        QWidget* expected = c.found < 0 ? nullptr : opened[std::size_t(c.found)];
        EXPECT_EQ(SettingsWindowHelpers::settingsWindow(), expected);
        EXPECT_EQ(SettingsWindowHelpers::isSettingsWindowVisible(), expected != nullptr);

        WindowNotificationRecorder recorder;
        // The workspace lives through all the cases, so the count is compared with its value just
        // before the call.
        const int activations = workspace.activationCount;
        SettingsWindowHelpers::openSettingsWindow();
        EXPECT_EQ(workspace.activationCount, activations + 1);
        if (expected) {
            EXPECT_TRUE(recorder.posted.empty());
            EXPECT_EQ(scheduler.pendingTimerCount(), 0u);
        } else {
            ASSERT_EQ(recorder.posted.size(), 1u);
            EXPECT_EQ(recorder.posted[0], (WindowNotificationRecorder::Posted{mireluneOpenMainWindow, std::nullopt, false}));
            // These are the refocus steps, due 0.1 and 0.2 seconds after the request.
            EXPECT_EQ(scheduler.pendingTimerCount(), 2u);
            // Lets both steps run, so that the next case starts with no pending timer.
            scheduler.advance(Duration(1));
        }
    }
}

TEST_F(SettingsWindowLookupUiTest, RefocusStepsRaiseTheWindowTheShellMadeMeanwhile) {
    // Its role rules this window out, so the helpers have to ask the shell even though a window is
    // open.
    open({Kind::helper, "Acknowledgements", Qt::Window, WindowRole::acknowledgements});
    WindowNotificationRecorder recorder;
    SettingsWindowHelpers::openSettingsWindow();
    ASSERT_EQ(recorder.names(), std::vector<std::string>{mireluneOpenMainWindow});
    EXPECT_EQ(workspace.activationCount, 1);

    // One millisecond short of the first step.
    scheduler.advance(Duration(0.099));
    EXPECT_EQ(workspace.activationCount, 1);
    // Nothing to focus yet: the step does nothing.
    scheduler.advance(Duration(0.001));
    EXPECT_EQ(workspace.activationCount, 1);

    // Opened between the two steps and then hidden, so the step at 0.2 seconds has to find a
    // hidden window, show it and activate the application, which takes the count from 1 to 2.
    QWidget* settings = open({Kind::settings, displayName});
    settings->hide();
    scheduler.advance(Duration(0.1));
    EXPECT_EQ(workspace.activationCount, 2);
    EXPECT_TRUE(settings->isVisible());
    EXPECT_EQ(scheduler.pendingTimerCount(), 0u);
}

TEST_F(SettingsWindowLookupUiTest, DisplayNameFallsBackToTheApplicationNameThenMirelune) {
    struct Case {
        ApplicationNames names;
        std::string expected;
    };
    const Case cases[] = {{{"Shown", "app"}, "Shown"}, {{"", "app"}, "app"}, {{"", ""}, "Mirelune"}};
    for (const Case& c : cases) {
        EXPECT_EQ(applicationDisplayName(c.names), c.expected);
        names = c.names;
        windows.clear();
        // A rival opened first: if the title pass missed the second window, the next pass could
        // return this one. With the names "" and "app", only the second window's title matches and
        // it is found; with both names empty, both windows are titled Mirelune and the first wins.
        QWidget* window = open({Kind::settings, "Mirelune"});
        open({Kind::helper, c.expected.c_str()});
        // The title pass finds the second window only when its title is the display name.
        EXPECT_EQ(SettingsWindowHelpers::settingsWindow(), c.expected == "Mirelune" ? window : windows.back().get()) << c.expected;
    }
}

// With a window open, the section goes out in a notification of its own and no refocus step is
// scheduled, as there is nothing to wait for.
TEST_F(SettingsWindowLookupUiTest, OpeningAtASectionOfTheOpenWindowSwitchesItOnly) {
    open({Kind::settings, displayName});
    WindowNotificationRecorder recorder;
    SettingsWindowHelpers::openSettingsWindow(keelbase::SettingsDeepLink::siriRemote);
    EXPECT_EQ(recorder.posted, (std::vector<WindowNotificationRecorder::Posted>{
                                   {mireluneOpenSettingsSection, keelbase::SettingsDeepLink::siriRemote, true}}));
    EXPECT_EQ(scheduler.pendingTimerCount(), 0u);
    EXPECT_EQ(workspace.activationCount, 1);

    // With no window left, the section travels with the request for the main window instead, and
    // the two refocus steps are scheduled again.
    windows.clear();
    recorder.posted.clear();
    SettingsWindowHelpers::openSettingsWindow(keelbase::SettingsDeepLink::tappelin);
    EXPECT_EQ(recorder.posted, (std::vector<WindowNotificationRecorder::Posted>{
                                   {mireluneOpenMainWindow, keelbase::SettingsDeepLink::tappelin, true}}));
    EXPECT_EQ(scheduler.pendingTimerCount(), 2u);
}

TEST_F(SettingsWindowLookupUiTest, DockIconFollowsTheActivationPolicy) {
    struct Case {
        platform::ActivationPolicy policy;
        bool visible;
    };
    // Of the three policies, regular alone counts as showing the icon.
    for (const Case& c : {Case{platform::ActivationPolicy::regular, true}, Case{platform::ActivationPolicy::accessory, false},
                          Case{platform::ActivationPolicy::prohibited, false}}) {
        workspace.policy = c.policy;
        EXPECT_EQ(SettingsWindowHelpers::isDockIconVisible(), c.visible) << int(c.policy);
    }
}

TEST(SettingsDeepLinkTest, NotificationsCarryASectionOnlyAsAKnownString) {
    struct Case {
        const char* name;
        std::shared_ptr<const base::Json> userInfo;
        std::optional<keelbase::SettingsDeepLink> expected;
    };
    // Puts the value under the key that deepLink reads. The case with another key builds its own
    // object to get round this.
    const auto info = [](base::Json value) { return std::make_shared<const base::Json>(base::Json{{"SettingsDeepLink", std::move(value)}}); };
    // A wrong type, an unknown string, a missing key and a null user info each have to give an
    // empty result and not an error, since a notification without a section is a normal one.
    const Case cases[] = {
        {"a known section", info("siriRemote"), keelbase::SettingsDeepLink::siriRemote},
        {"a number", info(1), std::nullopt},
        {"an unknown string", info("bindings"), std::nullopt},
        {"no user info", nullptr, std::nullopt},
        {"another key", std::make_shared<const base::Json>(base::Json{{"Section", "general"}}), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(deepLink(base::Notification{mireluneOpenMainWindow, c.userInfo}), c.expected) << c.name;
}

}  // namespace

#include "SettingsWindowHelpersTests.moc"
