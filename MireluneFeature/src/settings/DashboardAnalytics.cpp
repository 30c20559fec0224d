#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <mirelunefeature/AnalyticsUsageAggregator.h>
#include <mirelunefeature/settings/FullPrivacyMode.h>

#include <keelbase/settings/SonatraDefaults.h>
#include <mirelunestorage/AppPrivacySettings.h>

namespace mirelunefeature {

AnalyticsUsageAggregator& MireluneDashboardModel::analyticsAggregator() const {
    return environment_.analyticsAggregator ? *environment_.analyticsAggregator : AnalyticsUsageAggregator::shared();
}

void MireluneDashboardModel::configureAnalytics(std::shared_ptr<keelbase::AnalyticsReporting> reporter) {
    AnalyticsUsageAggregator& aggregator = analyticsAggregator();
    aggregator.setReporter(std::move(reporter));
    aggregator.start();
}

void MireluneDashboardModel::flushAnalytics(bool force) { analyticsAggregator().flushIfNeeded(force); }

void MireluneDashboardModel::applyFullPrivacyModeIfNeeded() {
    if (!mirelunestorage::AppPrivacySettings::isFullPrivacyModeEnabled(defaults_)) return;
    if (auto replacement = bridge::localTranscriptionProviderReplacement(sonatraSettings().selectedTranscriptionProviderID,
                                                                         keelbase::SonatraDefaults::transcriptionProviders()))
        modify_sonatraSettings([&](keelbase::SonatraSettings& settings) { settings.selectedTranscriptionProviderID = std::move(*replacement); });

    using ModelField = std::optional<keelbase::AIModelReference> keelbase::SonatraSettings::*;
    for (const ModelField field : {&keelbase::SonatraSettings::defaultPromptModel, &keelbase::SonatraSettings::defaultAutomationModel}) {
        const keelbase::SonatraSettings& current = sonatraSettings();
        const std::optional<keelbase::AIModelReference>& model = current.*field;
        if (!model || !bridge::pointsAtRemoteAIProvider(*model, current.aiProviderConfigurations)) continue;
        std::optional<keelbase::AIModelReference> local = bridge::firstLocalAIModelReference(current.aiProviderConfigurations);
        modify_sonatraSettings([&](keelbase::SonatraSettings& settings) { settings.*field = std::move(local); });
    }
}

}  // namespace mirelunefeature
