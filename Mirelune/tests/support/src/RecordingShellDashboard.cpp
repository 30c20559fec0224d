/*
 * Stands in for the dashboard: commands append a line to `calls`, so a test can check which came
 * and in what order. What it answers comes from fields such as `assessment` and
 * `configuredMethods`.
 */
#include <mirelune/testing/RecordingShellDashboard.h>

#include <base/RawValues.h>

#include <algorithm>

namespace mirelune::testing {

void RecordingShellDashboard::configureAnalytics(std::shared_ptr<keelbase::AnalyticsReporting> value) {
    calls.push_back("configureAnalytics");
    reporter = std::move(value);
}

void RecordingShellDashboard::setSonatraSettings(const keelbase::SonatraSettings& value) {
    calls.push_back("setSonatraSettings");
    settings = value;
}

// Nothing is awaited, so the task is already finished when the call returns, and the line is
// recorded even if the caller drops the task.
QCoro::Task<std::optional<keelbase::LocalModelMemoryAssessment>> RecordingShellDashboard::localTranscriptionModelMemoryAssessment(
    std::string modelID) {
    calls.push_back("assess(" + modelID + ")");
    co_return assessment;
}

QCoro::Task<void> RecordingShellDashboard::unloadLocalModels() {
    calls.push_back("unloadLocalModels");
    co_return;
}

void RecordingShellDashboard::recheckAutomationDependencyStatus(keelbase::AIAutomationMethod method, bool openingBrowser) {
    calls.push_back("recheck(" + std::string(base::rawValue(method)) + (openingBrowser ? ", opening" : "") + ")");
}

// A query leaves no line in `calls`, so how often the shell asks doesn't change the recorded
// sequence.
bool RecordingShellDashboard::isAIAutomationMethodConfigured(keelbase::AIAutomationMethod method) const {
    return std::find(configuredMethods.begin(), configuredMethods.end(), method) != configuredMethods.end();
}

void RecordingShellDashboard::handleAIAutomationShortcut(keelbase::AIAutomationMethod method) {
    calls.push_back("automation(" + std::string(base::rawValue(method)) + ")");
}

}  // namespace mirelune::testing
