/*
 * Checks which command lines are shown for each pairing of automation tool and readiness, and
 * whether those lines install a package. One table drives both lookups, and the joined text form
 * is checked separately at the end.
 */
#include <keelbase/automation/AutomationInstallerCommands.h>

#include <gtest/gtest.h>

namespace {

using namespace keelbase;
using Method = AIAutomationMethod;
using enum AutomationDependencyReadiness;

TEST(AutomationInstallerCommandsTest, LinesFollowTheToolAndItsReadiness) {
    const std::vector<std::string> computerUse{"npm i -g open-computer-use", "open-computer-use", "open-computer-use doctor"};
    const std::vector<std::string> browserInstall{"npm i -g open-browser-use", "open-browser-use setup"};
    const std::vector<std::string> browserSetup{"open-browser-use setup", "open-browser-use ping"};
    struct Case {
        Method method;
        AutomationDependencyReadiness readiness;
        std::vector<std::string> lines;
        bool installs;
    };
    // Having lines does not imply installing: browserUse with needsSetup has two lines yet
    // installs nothing, while error goes back to the npm line. The auto_ row expects the
    // computerUse lines although its readiness speaks of a browser.
    const Case cases[] = {
        {Method::computerUse, unknown, computerUse, true},
        {Method::computerUse, needsPermissions, computerUse, true},
        {Method::computerUse, error, computerUse, true},
        {Method::auto_, browserDisconnected, computerUse, true},
        {Method::browserUse, unknown, browserInstall, true},
        {Method::browserUse, notInstalled, browserInstall, true},
        {Method::browserUse, error, browserInstall, true},
        {Method::browserUse, needsPermissions, browserSetup, false},
        {Method::browserUse, needsSetup, browserSetup, false},
        {Method::browserUse, extensionMissing, {"open-browser-use setup", "open-browser-use profiles --connected"}, false},
        {Method::browserUse, browserDisconnected,
         {"Recheck opens Google Chrome, then runs:", "open-browser-use ping", "open-browser-use profiles --connected"}, false},
        {Method::scriptAutomation, unknown, {}, false},
    };
    for (const auto& c : cases) {
        // Names the method and readiness in a failure message, since both checks run from the same
        // loop.
        SCOPED_TRACE(std::string(base::rawValue(c.method)) + " " + std::string(base::rawValue(c.readiness)));
        EXPECT_EQ(AutomationInstallerCommands::lines(c.method, c.readiness), c.lines);
        EXPECT_EQ(AutomationInstallerCommands::installsPackage(c.method, c.readiness), c.installs);
    }
    // The lines are joined by a newline with none at the end, and an empty list gives an empty
    // string.
    EXPECT_EQ(AutomationInstallerCommands::text(Method::browserUse, needsSetup), "open-browser-use setup\nopen-browser-use ping");
    EXPECT_EQ(AutomationInstallerCommands::text(Method::scriptAutomation, ready), "");
}

}  // namespace
