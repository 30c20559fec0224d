/*
 * Checks the terminal view that the dashboard's overlay model hands to the console, first without
 * and with an active session, then after a real script has run under bash. The view comes from the
 * overlay model's provider, while the session is held by the dashboard, so the tests change the
 * session and ask the provider for a new view.
 */
#include "AutomationTestSupport.h"

#include <mirelunefeature/GhosttyTerminalSession.h>
#include <mirelunefeature/GhosttyTerminalView.h>


#include <mireluneoverlays/VoiceCaptureOverlayModel.h>

#include <platform/ui/testing/WidgetApplication.h>

#include <QWidget>

#include <memory>

namespace mirelunefeature::testing {
namespace {

using keelbase::VoiceCaptureStage;

TEST(AutomationTerminalConsoleUiTest, TheProviderGivesTheEmbeddedTerminalOrAnEmptyOne) {
    // Declared first so that it is destroyed last, after the views and the dashboard.
    const WidgetApplicationFirst widgets;
    AutomationDashboard fixture;
    const auto provider = fixture.dashboard().overlayModel().terminalViewProvider();
    ASSERT_TRUE(provider);
    // The caller owns the returned widget. Without a session the provider still gives a terminal
    // view and not null.
    std::unique_ptr<QWidget> empty(provider->makeTerminalView(12));
    ASSERT_TRUE(dynamic_cast<GhosttyTerminalView*>(empty.get()));

    auto session = std::make_shared<GhosttyTerminalSession>();
    fixture.dashboard().set_activeGhosttyTerminalSession(session);
    std::unique_ptr<QWidget> shown(provider->makeTerminalView(12));
    ASSERT_TRUE(dynamic_cast<GhosttyTerminalView*>(shown.get()));
    session->close();
}

// The console's terminal after a script ran under bash in the embedded terminal.
TEST(AutomationTerminalConsoleUiTest, TheFinishedRunStaysInTheConsolesTerminal) {
    const WidgetApplicationFirst widgets;
    // Set before the dashboard exists and restored after it is gone, so the run does not depend on
    // the user's own shell.
    const platform::testing::ScopedEnvironment shell("SHELL", "/bin/bash");
    AutomationDashboard fixture;
    fixture.answerScript(R"({"title":"Rename the photos","command":"bash \"$SCRIPT\"","script":"for f in a b c; do echo renamed $f.jpg; done"})");
    const auto request = fixture.prepare("rename these files", keelbase::AIAutomationMethod::scriptAutomation);
    fixture.automation().confirmPendingAIAutomation(request.requestID);
    // The script is a real process, so the test polls for the completed stage.
    ASSERT_TRUE(fixture.advanceUntil([&] {
        return fixture.dashboard().sonatraExecutionState().stage.is<VoiceCaptureStage::AutomationCompleted>();
    }));
    const std::shared_ptr<GhosttyTerminalSession> session = fixture.dashboard().activeGhosttyTerminalSession();
    ASSERT_TRUE(session);
    // The loop prints a, b and c in turn, so finding "renamed c.jpg" shows that the output of its
    // last pass reached the session.
    ASSERT_NE(session->copyableText().find("renamed c.jpg"), std::string::npos);

    // What the console's terminal pane shows: the provider's view of the finished session.
    const auto provider = fixture.dashboard().overlayModel().terminalViewProvider();
    std::unique_ptr<QWidget> view(provider->makeTerminalView(13));
    view->resize(640, 240);
    view->show();
    // Lets the shown view handle its pending events before the screenshot is taken.
    platform::testing::processEvents();
    platform::ui::testing::saveScreenshot(*view, "embedded-terminal-completed");
}

}  // namespace
}  // namespace mirelunefeature::testing
