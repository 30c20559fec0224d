/*
 * Computes the geometry of a daily chart once, in the constructor: plot area, points, line and
 * area paths, and axis marks. The upper bound comes first because the vertical scale and the value
 * marks both depend on it. Days and values are paired by index, which the two count functions at
 * the end keep by returning one value per point in the same order.
 */
#include <sonatrasettings/history/DailyActivityChartLayout.h>

#include <base/Calendar.h>
#include <base/NumberFormatter.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sonatrasettings {

DailyActivityChartLayout::DailyActivityChartLayout(const std::vector<DailyStatsPoint>& days, const std::vector<std::int64_t>& values,
                                                   const QRectF& bounds, const base::Calendar& calendar)
    : yUpperBound(upperBound(values)) {
    // The dots' radius of room on every side keeps the first and last dots inside the plot.
    const double inset = dotDiameter() / 2 + lineWidth / 2;
    plotRect = QRectF(bounds.left() + valueLabelWidth, bounds.top() + inset, bounds.width() - valueLabelWidth - inset,
                      bounds.height() - dayLabelHeight - inset);
    // The shorter list decides, so neither is read past its end.
    const auto count = std::min(days.size(), values.size());
    const auto xOf = [&](std::size_t index) {
        // A single day sits in the middle, which also avoids dividing by count - 1 = 0.
        return count < 2 ? plotRect.center().x() : plotRect.left() + plotRect.width() * static_cast<double>(index) / static_cast<double>(count - 1);
    };
    // Widget y grows downwards, so zero lies on the bottom edge. yUpperBound is at least 1, so the
    // division is defined.
    const auto yOf = [&](double value) { return plotRect.bottom() - plotRect.height() * value / static_cast<double>(yUpperBound); };

    for (std::size_t i = 0; i < count; ++i) points.emplace_back(xOf(i), yOf(static_cast<double>(values[i])));
    if (!points.empty()) {
        linePath.moveTo(points.front());
        for (std::size_t i = 1; i < points.size(); ++i) linePath.lineTo(points[i]);
        areaPath = linePath;
        // Drops from the last point to the baseline and runs back under the first, closing the
        // shape below the line.
        areaPath.lineTo(points.back().x(), plotRect.bottom());
        areaPath.lineTo(points.front().x(), plotRect.bottom());
        areaPath.closeSubpath();
    }

    // Division rounded up, which keeps the marks within desiredDayMarks. If that were 7, 30 days
    // would give a step of 5 and marks at indices 0, 5, 10, 15, 20 and 25.
    const auto dayStep = static_cast<std::size_t>(std::max<std::size_t>((count + desiredDayMarks - 1) / desiredDayMarks, 1));
    for (std::size_t i = 0; i < count; i += dayStep) xMarks.push_back({xOf(i), std::to_string(calendar.components(days[i].date).day)});

    const auto step = valueStep(yUpperBound);
    for (std::int64_t value = 0; value <= yUpperBound; value += step) yMarks.push_back({yOf(static_cast<double>(value)), base::formatInteger(value)});
}

double DailyActivityChartLayout::dotDiameter() { return 2 * std::sqrt(dotArea / std::numbers::pi); }

std::int64_t DailyActivityChartLayout::upperBound(const std::vector<std::int64_t>& values) {
    std::int64_t largest = 0;
    for (const auto value : values) largest = std::max(largest, value);
    // Leaves 15 percent of headroom: a largest value of 10 gives 12. Empty or all-zero input gives
    // 1.
    return std::max<std::int64_t>(static_cast<std::int64_t>(std::ceil(static_cast<double>(largest) * 1.15)), 1);
}

// Tries 1, 2, 5, 10, 20, 50 and so on until the marks, counting zero, fit. For a bound of 12, a
// step of 5 means 12 / 5 + 1 = 3 marks: 0, 5 and 10.
std::int64_t DailyActivityChartLayout::valueStep(std::int64_t upperBound) {
    for (std::int64_t magnitude = 1;; magnitude *= 10) {
        for (const std::int64_t factor : {1, 2, 5}) {
            const auto step = factor * magnitude;
            if (upperBound / step + 1 <= maximumValueMarks) return step;
        }
    }
}

std::vector<platform::ui::GradientStop> DailyActivityChartLayout::lineGradient() {
    return {{0, QColor::fromRgbF(0.70f, 0.24f, 0.50f, 1)}, {0.48, QColor::fromRgbF(0.09f, 0.38f, 0.86f, 1)}, {1, QColor::fromRgbF(0.54f, 0.86f, 0.96f, 0.72f)}};
}

std::vector<platform::ui::GradientStop> DailyActivityChartLayout::areaGradient() {
    return {{0, QColor::fromRgbF(0.70f, 0.24f, 0.50f, 0.18f)}, {0.55, QColor::fromRgbF(0.09f, 0.38f, 0.86f, 0.09f)}, {1, QColor::fromRgbF(0.54f, 0.86f, 0.96f, 0.02f)}};
}

std::vector<std::int64_t> entryCounts(const std::vector<DailyStatsPoint>& points) {
    std::vector<std::int64_t> values;
    for (const auto& point : points) values.push_back(point.entryCount);
    return values;
}

std::vector<std::int64_t> outputWordCounts(const std::vector<DailyStatsPoint>& points) {
    std::vector<std::int64_t> values;
    for (const auto& point : points) values.push_back(point.outputWords);
    return values;
}

}  // namespace sonatrasettings
