/*
 * Works out the scale, widths and text for a list of model usage bars: the largest count sets the
 * scale, and a bar's width is its share of the row.
 */
#include <sonatrasettings/history/StatsModelUsageBars.h>

#include <base/NumberFormatter.h>

#include <algorithm>

#include "../SonatraSettingsStrings.h"

namespace sonatrasettings {

ScrollEdges ScrollEdges::of(double offset, double maximumOffset) {
    const double maximum = std::max(maximumOffset, 0.0);
    // Half a unit of slack hides rounding at either end.
    return {offset > 0.5, offset < maximum - 0.5};
}

std::int64_t StatsModelUsageBars::maxCount(const std::vector<ModelUsagePoint>& points) {
    std::int64_t largest = 1;
    for (const auto& point : points) largest = std::max(largest, point.count);
    return largest;
}

double StatsModelUsageBars::barWidth(double rowWidth, std::int64_t count, std::int64_t maxCount) {
    const double proportional = rowWidth * static_cast<double>(count) / static_cast<double>(std::max<std::int64_t>(maxCount, 1));
    // In a row narrower than minimumBarWidth the floor shrinks to rowWidth, so no bar outgrows its
    // row.
    return std::min(std::max(std::min(rowWidth, minimumBarWidth), proportional), rowWidth);
}

std::string StatsModelUsageBars::accessibilityLabel(const ModelUsagePoint& point) {
    return localizedFormat("%@, %@ uses", {point.model, base::formatInteger(point.count)});
}

}  // namespace sonatrasettings
