/*
 * Connects the usage counters to their reporter and, in full privacy mode, moves the voice
 * settings off remote providers. Nothing here watches the privacy switch:
 * applyFullPrivacyModeIfNeeded reads it when called, so it has to be called again for a later
 * change to take effect.
 */
#include "settings/DashboardAnalytics.h"

#include <mirelunefeature/AnalyticsUsageAggregator.h>
#include <mirelunefeature/settings/FullPrivacyMode.h>

#include <keelbase/settings/SonatraDefaults.h>
#include <mirelunestorage/AppPrivacySettings.h>

#include <optional>
#include <utility>

namespace mirelunefeature {

// aggregator_ is chosen from seams_, not from the moved-from parameter; that relies on seams_
// being declared first.
DashboardAnalytics::DashboardAnalytics(Seams seams)
    : seams_(std::move(seams)), aggregator_(seams_.aggregator ? *seams_.aggregator : AnalyticsUsageAggregator::shared()) {}

AnalyticsUsageAggregator& DashboardAnalytics::analyticsAggregator() const { return aggregator_; }

void DashboardAnalytics::configureAnalytics(std::shared_ptr<keelbase::AnalyticsReporting> reporter) {
    // The reporter is set first, so that it is in place when the counters start.
    aggregator_.setReporter(std::move(reporter));
    aggregator_.start();
}

void DashboardAnalytics::flushAnalytics(bool force) { aggregator_.flushIfNeeded(force); }

void DashboardAnalytics::applyFullPrivacyModeIfNeeded() {
    if (!mirelunestorage::AppPrivacySettings::isFullPrivacyModeEnabled(*seams_.defaults)) return;
    // No replacement means that the selected provider stays.
    if (auto replacement = bridge::localTranscriptionProviderReplacement(seams_.settings.get().selectedTranscriptionProviderID,
                                                                         keelbase::SonatraDefaults::transcriptionProviders()))
        seams_.settings.modify([&](keelbase::SonatraSettings& settings) { settings.selectedTranscriptionProviderID = std::move(*replacement); });

    using ModelField = std::optional<keelbase::AIModelReference> keelbase::SonatraSettings::*;
    for (const ModelField field : {&keelbase::SonatraSettings::defaultPromptModel, &keelbase::SonatraSettings::defaultAutomationModel}) {
        // Read again on each pass, since the pass before may have changed the settings.
        const keelbase::SonatraSettings& current = seams_.settings.get();
        const std::optional<keelbase::AIModelReference>& model = current.*field;
        if (!model || !bridge::pointsAtRemoteAIProvider(*model, current.aiProviderConfigurations)) continue;
        // Worked out before modify writes the field. With no local model it is nullopt, which
        // clears the remote choice.
        std::optional<keelbase::AIModelReference> local = bridge::firstLocalAIModelReference(current.aiProviderConfigurations);
        seams_.settings.modify([&](keelbase::SonatraSettings& settings) { settings.*field = std::move(local); });
    }
}

}  // namespace mirelunefeature
