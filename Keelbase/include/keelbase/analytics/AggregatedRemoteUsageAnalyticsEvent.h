#pragma once

#include <map>
#include <string>

namespace keelbase {

// The remote usage totals of one counting period.
struct AggregatedRemoteUsageAnalyticsEvent {
    int periodSeconds = 0;
    std::map<std::string, int> buttonPressCounts;  // keyed by the button's RemoteCommand raw value
    int trackpadInteractionCount = 0;
    int outputWordCount = 0;
    int activeOutputDays = 0;
    double averageOutputWordsPerDay = 0;

    friend bool operator==(const AggregatedRemoteUsageAnalyticsEvent&, const AggregatedRemoteUsageAnalyticsEvent&) = default;
};

}  // namespace keelbase
