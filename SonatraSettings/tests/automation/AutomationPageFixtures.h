/*
 * Gives the automation tests a page, the model behind it and ways to change state without going
 * through the page. A tool's status can sit in two places, in the stored settings or in the
 * model's live state, and there is one helper for each. Time stands still until a test advances
 * the scheduler, so work the page has put off runs when the test says so.
 */
#pragma once

#include <sonatrasettings/automation/AIAutomationSettingsPage.h>
#include <sonatrasettings/testing/FakeModelHarness.h>

#include "WidgetApplicationFirst.h"

#include <keelbase/settings/SonatraSettings.h>
#include <mirelunestorage/AppPrivacySettings.h>

#include <platform/testing/ManualScheduler.h>
#include <platform/testing/ScriptedWorkspace.h>
#include <platform/testing/Testing.h>

#include <base/NotificationCenter.h>

#include <QCoreApplication>

#include <functional>
#include <memory>

namespace sonatrasettings::testing {

// Starts from the unknown status and changes two fields, so the rest stay as unknown() sets them.
// Leaving out the error means that there is no message.
inline keelbase::AutomationDependencyStatus statusOf(keelbase::AutomationDependencyReadiness readiness,
                                                     std::optional<std::string> lastError = std::nullopt) {
    auto status = keelbase::AutomationDependencyStatus::unknown();
    status.readiness = readiness;
    status.lastError = std::move(lastError);
    return status;
}

// An automation page over the fake model, a scripted workspace, a manual clock and two empty
// application folders standing for the system's and the user's.
class AutomationPageFixture {
public:
    using Method = keelbase::AIAutomationMethod;
    using Readiness = keelbase::AutomationDependencyReadiness;

    FakeSonatraSettingsModel& model() { return harness_.model(); }
    int assignments() { return harness_.model().settingsAssignmentCount() - baseline_; }
    // Counts the page's assignments from now on.
    void startCounting() { baseline_ = harness_.model().settingsAssignmentCount(); }

    // Stores a change of the settings before the page reads them; not counted.
    void plant(const std::function<void(keelbase::SonatraSettings&)>& change) {
        // Changes a copy and hands it back whole. The baseline moves afterwards, which also
        // discards writes counted earlier, so check assignments() before planting again.
        auto settings = model().sonatraSettings();
        change(settings);
        model().setSonatraSettings(settings);
        startCounting();
    }
    void plantStoredStatus(Method method, Readiness readiness) {
        plant([&](auto& settings) {
            settings.automationConfiguration.updateSection(method, [&](auto& section) { section.dependencyStatus = statusOf(readiness); });
        });
    }
    void setLive(Method method, const keelbase::AutomationDependencyStatus& status) {
        model().update([&](auto& live) {
            (method == Method::browserUse ? live.browserUseAutomationStatus : live.computerUseAutomationStatus) = status;
        });
    }
    void everyToolReady() {
        setLive(Method::computerUse, statusOf(Readiness::ready));
        setLive(Method::browserUse, statusOf(Readiness::ready));
    }
    void setFullPrivacy(bool enabled, bool announce) {
        // Without an announcement only the defaults change, and a page that already exists is not
        // told.
        mirelunestorage::AppPrivacySettings::setFullPrivacyModeEnabled(enabled, harness_.defaults());
        if (!announce) return;
        base::NotificationCenter::defaultCenter().post(mirelunestorage::mirelunePrivacySettingsChanged);
        QCoreApplication::processEvents();
    }
    // The page appears and the main loop turns once, which runs the appearance check.
    void show() {
        page().appear();
        scheduler_.advance(platform::Duration(0));
    }
    keelbase::AIAutomationSectionConfiguration stored(Method method) { return model().sonatraSettings().automationConfiguration.section(method); }

    AIAutomationSettingsPage& page() {
        // State set up earlier is what the constructor sees. Resetting page_ makes the next call
        // build a new page, with its count at zero.
        if (!page_) {
            page_ = std::make_unique<AIAutomationSettingsPage>(model(), availableModels_, harness_.defaults(), workspace_,
                                                               std::vector{applications_ / "system", applications_ / "user"});
            startCounting();
        }
        return *page_;
    }

    // The order of these members matters. They are destroyed from the bottom up, so the page goes
    // before the workspace, scheduler and model it uses, and scheduler_ has to exist before
    // sharedScheduler_ refers to it.
    WidgetApplicationFirst application_;
    FakeModelHarness harness_;
    platform::testing::ManualScheduler scheduler_;
    platform::testing::ScopedSharedScheduler sharedScheduler_{scheduler_};
    platform::testing::ScriptedWorkspace workspace_;
    platform::testing::TemporaryDirectory applications_;
    std::vector<keelbase::AIModelReference> availableModels_;
    int baseline_ = 0;
    std::unique_ptr<AIAutomationSettingsPage> page_;
};

}  // namespace sonatrasettings::testing
