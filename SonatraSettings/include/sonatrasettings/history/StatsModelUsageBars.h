#pragma once

#include <sonatrasettings/history/VoiceOperationStatsSummary.h>

#include <cstdint>
#include <vector>

namespace sonatrasettings {

// Whether a ranking list has rows beyond its top or bottom edge, which then fade out.
struct ScrollEdges {
    bool canScrollUp = false;
    bool canScrollDown = false;

    // From a scroll bar's value and maximum (the content height beyond the visible height).
    static ScrollEdges of(double offset, double maximumOffset);
    friend bool operator==(const ScrollEdges&, const ScrollEdges&) = default;
};

namespace StatsModelUsageBars {

inline constexpr double fadeHeight = 20;
inline constexpr double minimumBarWidth = 52;

// The scale of the bars: the largest count, at least 1.
std::int64_t maxCount(const std::vector<ModelUsagePoint>& points);
// A bar proportional to its count, never narrower than 52 points unless the row is, and never
// wider than the row.
double barWidth(double rowWidth, std::int64_t count, std::int64_t maxCount);
// "whisper-1, 12 uses".
std::string accessibilityLabel(const ModelUsagePoint& point);

}  // namespace StatsModelUsageBars

}  // namespace sonatrasettings
