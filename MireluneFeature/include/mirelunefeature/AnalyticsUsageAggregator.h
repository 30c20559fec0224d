#pragma once

#include <keelbase/analytics/AnalyticsReporting.h>

#include <platform/UserDefaults.h>

#include <cstdint>
#include <memory>

namespace mirelunefeature {

// The usage counters that the program reports about every six hours, and the reporter that all
// usage events go through: one per process (shared()). Nothing is counted unless analytics
// collection is on. Main thread.
class AnalyticsUsageAggregator {
public:
    static AnalyticsUsageAggregator& shared();

    // Counts in `defaults`' privacy switches; events go to a reporter that drops them until the
    // program hands in its own.
    explicit AnalyticsUsageAggregator(platform::UserDefaults& defaults = platform::UserDefaults::standard());

    keelbase::AnalyticsReporting& reporter() const { return *reporter_; }
    void setReporter(std::shared_ptr<keelbase::AnalyticsReporting> reporter);

    // Adds delivered words to the current cycle; counts below 1 change nothing.
    void recordOutputWords(std::int64_t count);
    std::int64_t cycleOutputWordCount() const { return cycleOutputWordCount_; }

private:
    platform::UserDefaults& defaults_;
    std::shared_ptr<keelbase::AnalyticsReporting> reporter_;
    std::int64_t cycleOutputWordCount_ = 0;
};

}  // namespace mirelunefeature
