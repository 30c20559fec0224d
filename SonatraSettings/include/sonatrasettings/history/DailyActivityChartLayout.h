#pragma once

#include <sonatrasettings/history/VoiceOperationStatsSummary.h>

#include <platform/ui/Paint.h>

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <string>
#include <vector>

namespace base {
class Calendar;
}

namespace sonatrasettings {

// The geometry of one daily chart: everything the widget paints, computed from the points,
// the plotted value of each and the chart's rectangle.
struct DailyActivityChartLayout {
    struct Mark {
        double position = 0;  // x for the day marks, y for the value marks
        std::string label;
        friend bool operator==(const Mark&, const Mark&) = default;
    };

    static constexpr double lineWidth = 3;
    // A dot of symbol size 24 covers 24 square points.
    static constexpr double dotArea = 24;
    static constexpr double axisLabelFontSize = 10;
    static constexpr double valueLabelWidth = 30;
    static constexpr double dayLabelHeight = 16;
    static constexpr int desiredDayMarks = 6;
    static constexpr int maximumValueMarks = 4;

    QRectF plotRect;
    std::int64_t yUpperBound = 1;
    std::vector<QPointF> points;
    QPainterPath linePath;
    QPainterPath areaPath;
    std::vector<Mark> xMarks;
    std::vector<Mark> yMarks;

    DailyActivityChartLayout(const std::vector<DailyStatsPoint>& days, const std::vector<std::int64_t>& values, const QRectF& bounds,
                             const base::Calendar& calendar);

    static double dotDiameter();
    // max(⌈largest × 1.15⌉, 1).
    static std::int64_t upperBound(const std::vector<std::int64_t>& values);
    // The smallest 1-2-5 step that gives at most four marks from 0 to `upperBound`.
    static std::int64_t valueStep(std::int64_t upperBound);
    // Top to bottom.
    static std::vector<platform::ui::GradientStop> lineGradient();
    static std::vector<platform::ui::GradientStop> areaGradient();
};

// The plotted values of the two charts.
std::vector<std::int64_t> entryCounts(const std::vector<DailyStatsPoint>& points);
std::vector<std::int64_t> outputWordCounts(const std::vector<DailyStatsPoint>& points);

}  // namespace sonatrasettings
