#include <mirelunefeature/AnalyticsUsageAggregator.h>

#include <keelbase/analytics/NoOpAnalyticsReporter.h>
#include <mirelunestorage/AppPrivacySettings.h>

namespace mirelunefeature {

AnalyticsUsageAggregator& AnalyticsUsageAggregator::shared() {
    static AnalyticsUsageAggregator* const instance = new AnalyticsUsageAggregator();
    return *instance;
}

AnalyticsUsageAggregator::AnalyticsUsageAggregator(platform::UserDefaults& defaults)
    : defaults_(defaults), reporter_(std::make_shared<keelbase::NoOpAnalyticsReporter>()) {}

void AnalyticsUsageAggregator::setReporter(std::shared_ptr<keelbase::AnalyticsReporting> reporter) {
    reporter_ = reporter ? std::move(reporter) : std::make_shared<keelbase::NoOpAnalyticsReporter>();
}

void AnalyticsUsageAggregator::recordOutputWords(std::int64_t count) {
    if (count < 1 || !mirelunestorage::AppPrivacySettings::isAnalyticsCollectionEnabled(defaults_)) return;
    cycleOutputWordCount_ += count;
}

}  // namespace mirelunefeature
