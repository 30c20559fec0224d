/*
 * Accepts analytics events and user properties and discards them; the empty bodies leave the
 * parameters unnamed, so no call reads its arguments, keeps state or has an effect.
 */
#include <keelbase/analytics/NoOpAnalyticsReporter.h>

namespace keelbase {

void NoOpAnalyticsReporter::recordDictation(const DictationAnalyticsEvent&) {}
void NoOpAnalyticsReporter::recordSiriRemoteBound() {}
void NoOpAnalyticsReporter::recordTappelinPreferences(const TappelinPreferencesAnalytics&) {}
void NoOpAnalyticsReporter::recordOverlayPreferences(const OverlayPreferencesAnalytics&) {}
void NoOpAnalyticsReporter::recordAggregatedRemoteUsage(const AggregatedRemoteUsageAnalyticsEvent&) {}
void NoOpAnalyticsReporter::setUserProperty(const std::string&, const std::optional<std::string>&) {}

}  // namespace keelbase
