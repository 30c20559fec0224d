/*
 * Exercises the automation tools' readiness checks on a hand-moved clock, with no dashboard and no
 * real tool. A check started on the object calls the probe seam, which notes the call and sleeps
 * one simulated second; advancing the clock lets the answer flow back into the object's status
 * and, through the settings seam, into the stored configuration. The fixture holds all the state
 * the seams write to, so a test acts, advances and then compares. A test that skips the advance
 * sees the state while the probe is still pending.
 */
#include "settings/DashboardAutomationDependencies.h"

#include <platform/testing/ManualScheduler.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <map>

namespace mirelunefeature {
namespace {

using keelbase::AIAutomationMethod;
using keelbase::AutomationDependencyReadiness;
using keelbase::AutomationDependencyStatus;

// The automation tools' checks over nothing but their seams: the manual clock, a probe that
// answers `answer` a second after it is asked, the settings kept here and the log collected;
// every change signalled is counted.
struct AutomationDependenciesWithoutADashboard {
    AutomationDependenciesWithoutADashboard() {
        DashboardAutomationDependencies::Seams seams;
        seams.scheduler = &scheduler;
        seams.probe = [this](AIAutomationMethod method, bool openingBrowser) -> QCoro::Task<AutomationDependencyStatus> {
            // Noted before the first suspension, so a call counts as asked even when its answer
            // never lands.
            probes.emplace_back(method, openingBrowser);
            co_await scheduler.sleep(platform::Duration(1));
            AutomationDependencyStatus status;
            // Read after the sleep, so a test may set `answer` until the clock has passed that
            // second.
            status.readiness = answer;
            status.version = "2.0";
            co_return status;
        };
        seams.settings.get = [this]() -> const keelbase::SonatraSettings& { return settings; };
        seams.settings.set = [this](keelbase::SonatraSettings value) { settings = std::move(value); };
        seams.log = [this](std::vector<std::string> lines) { logged.insert(logged.end(), lines.begin(), lines.end()); };
        dependencies = std::make_unique<DashboardAutomationDependencies>(std::move(seams));
        // Connected after construction, so the counts hold what the checks signal and nothing from
        // the constructor.
        QObject::connect(dependencies.get(), &DashboardAutomationDependencies::changed, [this](DashboardProperty property) { ++signals[property]; });
    }
    void advance(double seconds) {
        scheduler.advance(platform::Duration(seconds));
        // Moving the clock wakes the sleeping probe, but work that follows it may be posted to the
        // event loop, and one posted step may post another; twenty turns let such a chain run out.
        for (int i = 0; i < 20; ++i) platform::testing::processEvents();
    }

    // Members are built in declaration order, so this one comes first to have the application in
    // place before the scheduler and the QObject below.
    struct ApplicationFirst {
        ApplicationFirst() { platform::testing::ensureApplication(); }
    } application;
    platform::testing::ManualScheduler scheduler;
    AutomationDependencyReadiness answer = AutomationDependencyReadiness::ready;
    std::vector<std::pair<AIAutomationMethod, bool>> probes;
    keelbase::SonatraSettings settings;
    std::vector<std::string> logged;
    std::map<DashboardProperty, int> signals;
    // Declared last and therefore destroyed first, while the scheduler, settings, log and counters
    // that its seams refer to still exist.
    std::unique_ptr<DashboardAutomationDependencies> dependencies;
};

// Each tool's check shows "being checked" at once, then the probe's answer in the object's own
// status and in the tool's settings section; the script runner is ready without a probe.
TEST(DashboardAutomationDependenciesSeamsTest, ACheckShowsItsAnswerAndStoresIt) {
    const struct {
        const char* name;
        AIAutomationMethod method;
        bool openingBrowser;
        std::vector<std::pair<AIAutomationMethod, bool>> probes;
        AutomationDependencyReadiness computerUse, browserUse;
        // Compared as a whole map, so a signal for a property not listed fails the case too. The 2
        // for a status is one change when the check begins and one when the answer arrives.
        std::map<DashboardProperty, int> signals;
    } cases[] = {
        {"computer use", AIAutomationMethod::computerUse, false, {{AIAutomationMethod::computerUse, false}},
         AutomationDependencyReadiness::needsPermissions, AutomationDependencyReadiness::unknown,
         {{DashboardProperty::computerUseAutomationStatus, 2}, {DashboardProperty::cuaDriverStatus, 1}}},
        {"automatic asks computer use", AIAutomationMethod::auto_, false, {{AIAutomationMethod::computerUse, false}},
         AutomationDependencyReadiness::needsPermissions, AutomationDependencyReadiness::unknown,
         {{DashboardProperty::computerUseAutomationStatus, 2}, {DashboardProperty::cuaDriverStatus, 1}}},
        {"browser use, opening the browser", AIAutomationMethod::browserUse, true, {{AIAutomationMethod::browserUse, true}},
         AutomationDependencyReadiness::unknown, AutomationDependencyReadiness::needsPermissions,
         {{DashboardProperty::browserUseAutomationStatus, 2}}},
        {"the script runner", AIAutomationMethod::scriptAutomation, false, {}, AutomationDependencyReadiness::unknown,
         AutomationDependencyReadiness::unknown, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so probes, signals and stored settings start empty.
        AutomationDependenciesWithoutADashboard t;
        t.answer = AutomationDependencyReadiness::needsPermissions;
        t.dependencies->recheckAutomationDependencyStatus(c.method, c.openingBrowser);
        // Exactly the second the probe sleeps; a shorter step would leave the status at "being
        // checked".
        t.advance(1);
        EXPECT_EQ(t.probes, c.probes);
        EXPECT_EQ(t.dependencies->computerUseAutomationStatus().readiness, c.computerUse);
        EXPECT_EQ(t.dependencies->browserUseAutomationStatus().readiness, c.browserUse);
        EXPECT_EQ(t.signals, c.signals);
        const auto& stored = t.settings.automationConfiguration;
        // `auto_` is looked up under computer use, the method its probe was asked for.
        const AIAutomationMethod section = c.method == AIAutomationMethod::auto_ ? AIAutomationMethod::computerUse : c.method;
        // The probe would have said `needsPermissions`, so a stored `ready` for the script runner
        // can't have come from it.
        const AutomationDependencyReadiness expectedStored =
            c.method == AIAutomationMethod::scriptAutomation ? AutomationDependencyReadiness::ready : AutomationDependencyReadiness::needsPermissions;
        EXPECT_EQ(stored.section(section).dependencyStatus.readiness, expectedStored);
    }
}

// An answer that comes once the object has gone reaches neither the settings nor the object.
TEST(DashboardAutomationDependenciesSeamsTest, AnAnswerAfterTheObjectWentIsDropped) {
    AutomationDependenciesWithoutADashboard t;
    t.dependencies->recheckCUADriverStatus();
    // The clock has not moved yet, so the check stamps its time when it starts and not when the
    // answer comes.
    EXPECT_EQ(t.dependencies->computerUseAutomationStatus().lastCheckedAt, t.scheduler.now());
    t.dependencies.reset();
    t.advance(1);
    // The probe was asked, so the `unknown` below means a dropped answer and not a check that
    // never began.
    EXPECT_EQ(t.probes.size(), 1u);
    EXPECT_EQ(t.settings.automationConfiguration.computerUse.dependencyStatus.readiness, AutomationDependencyReadiness::unknown);
}

// The script runner has no installer to open: the log says so.
TEST(DashboardAutomationDependenciesSeamsTest, TheScriptRunnerHasNoInstaller) {
    AutomationDependenciesWithoutADashboard t;
    t.dependencies->openAutomationInstaller(AIAutomationMethod::scriptAutomation);
    EXPECT_EQ(t.logged, (std::vector<std::string>{"Script Automation has no external installer"}));
}

}  // namespace
}  // namespace mirelunefeature
