/*
 * Checks the arithmetic behind the model usage bars and the daily activity charts without creating
 * a widget. The bar tests feed plain numbers to static functions. The chart tests build daily
 * points at local midnights, lay them out in a fixed rectangle, and compare points, axis marks and
 * labels with positions worked out by hand.
 */
#include "HistoryTestClock.h"

#include <sonatrasettings/history/DailyActivityChartLayout.h>
#include <sonatrasettings/history/StatsModelUsageBars.h>

#include <base/NumberFormatter.h>

#include <gtest/gtest.h>

namespace sonatrasettings {
namespace {

using historytests::calendarOf;
using historytests::wallClock;

TEST(StatsModelUsageBarsTest, BarWidthsAreProportionalWithAFloor) {
    struct Case {
        double rowWidth;
        std::int64_t count, maxCount;
        double width;
    };
    // A width is the row's share by count, 300 * 10 / 40 = 75, but at least 52: one use of 40
    // would give 7.5. The row limits that floor, so a row of 40 stays at 40. A maximum of 0 gives
    // the full row instead of a division by zero.
    for (const auto& c : {Case{300, 40, 40, 300}, {300, 10, 40, 75}, {300, 1, 40, 52}, {40, 40, 40, 40}, {40, 1, 40, 40}, {300, 5, 0, 300}}) {
        SCOPED_TRACE(::testing::Message() << c.rowWidth << " " << c.count << "/" << c.maxCount);
        EXPECT_EQ(StatsModelUsageBars::barWidth(c.rowWidth, c.count, c.maxCount), c.width);
    }
    // No rows still give 1, so the result can serve as a divisor.
    EXPECT_EQ(StatsModelUsageBars::maxCount({}), 1);
    EXPECT_EQ(StatsModelUsageBars::maxCount({{"a", 3}, {"b", 12}, {"c", 7}}), 12);
}

TEST(StatsModelUsageBarsTest, ScrollEdges) {
    struct Case {
        double offset, maximum;
        ScrollEdges edges;
    };
    // The flags say whether content lies before and after the visible part. A remainder of 0.4 at
    // either end counts as having arrived, so fractional offsets such as 99.6 of 100 do not leave
    // an edge marked.
    for (const auto& c : {Case{0, 0, {false, false}}, {0, 100, {false, true}}, {1, 100, {true, true}}, {99.6, 100, {true, false}}, {0.4, 100, {false, true}},
                          {100, 100, {true, false}}}) {
        SCOPED_TRACE(::testing::Message() << c.offset << " of " << c.maximum);
        EXPECT_EQ(ScrollEdges::of(c.offset, c.maximum), c.edges);
    }
}

TEST(DailyActivityChartLayoutTest, TheScaleHasHeadroom) {
    struct Case {
        std::vector<std::int64_t> values;
        std::int64_t upper;
    };
    // The values fit the largest count plus 15 percent, rounded up: 10 gives 11.5 and so 12, 100
    // gives 115. Without data, or with zeros alone, the bound is 1, which keeps the scale from
    // having no height.
    for (const auto& c : {Case{{}, 1}, {{0, 0}, 1}, {{1}, 2}, {{3, 10}, 12}, {{100, 4}, 115}}) {
        EXPECT_EQ(DailyActivityChartLayout::upperBound(c.values), c.upper);
    }
}

// Needs a count for each day. The word count is ten times the entry count, so a chart drawn from
// the wrong series shows up in its scale.
std::vector<DailyStatsPoint> daysFrom(const std::string& zone, const std::vector<std::string>& days, const std::vector<std::int64_t>& counts) {
    std::vector<DailyStatsPoint> points;
    for (std::size_t i = 0; i < days.size(); ++i) points.push_back({wallClock(zone, days[i] + " 00:00"), counts[i], counts[i] * 10});
    return points;
}

TEST(DailyActivityChartLayoutTest, PointsMarksAndAreaFillThePlot) {
    base::setNumberFormatLocale("en_US");
    const std::string zone = "Europe/Berlin";
    const auto calendar = calendarOf(zone);
    const QRectF bounds(0, 0, 330, 190);

    // A week across the end of January: day labels restart at 1.
    const auto week = daysFrom(zone, {"2026-01-28", "2026-01-29", "2026-01-30", "2026-01-31", "2026-02-01", "2026-02-02", "2026-02-03"}, {2, 0, 5, 1, 0, 9, 3});
    const DailyActivityChartLayout layout(week, entryCounts(week), bounds, calendar);
    EXPECT_EQ(layout.yUpperBound, 11);
    ASSERT_EQ(layout.points.size(), 7u);
    EXPECT_EQ(layout.points.front().x(), layout.plotRect.left());
    EXPECT_EQ(layout.points.back().x(), layout.plotRect.right());
    EXPECT_EQ(layout.points[1].y(), layout.plotRect.bottom());
    // The 9 of 2 February on a scale up to 11. Window coordinates grow downwards, so the height is
    // subtracted from the bottom edge.
    EXPECT_NEAR(layout.points[5].y(), layout.plotRect.bottom() - layout.plotRect.height() * 9 / 11, 1e-9);
    EXPECT_TRUE(bounds.contains(layout.plotRect));
    std::vector<std::string> labels;
    for (const auto& mark : layout.xMarks) labels.push_back(mark.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"28", "30", "1", "3"}));  // every ⌈7/6⌉ = 2 days
    // The third mark stands for the fifth day, since every second day is marked.
    EXPECT_EQ(layout.xMarks[2].position, layout.points[4].x());
    labels.clear();
    for (const auto& mark : layout.yMarks) labels.push_back(mark.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"0", "5", "10"}));
    EXPECT_EQ(layout.yMarks.front().position, layout.plotRect.bottom());
    EXPECT_EQ(layout.areaPath.boundingRect().bottom(), layout.plotRect.bottom());

    // Today: one dot in the middle, no line to draw.
    const auto today = daysFrom(zone, {"2026-01-28"}, {4});
    const DailyActivityChartLayout single(today, outputWordCounts(today), bounds, calendar);
    ASSERT_EQ(single.points.size(), 1u);
    EXPECT_EQ(single.points[0].x(), single.plotRect.center().x());
    // Four entries mean 40 words, and 40 plus 15 percent is 46.
    EXPECT_EQ(single.yUpperBound, 46);
    EXPECT_EQ(single.xMarks.size(), 1u);
    base::setNumberFormatLocale("");
}

TEST(DailyActivityChartLayoutTest, ValueMarksAreAtMostFourOnA125Step) {
    struct Case {
        std::int64_t upper, step;
    };
    // Steps are 1, 2 or 5 times a power of ten, and the smallest leaving at most four marks, zero
    // included, is taken. For 46, a step of 10 would give five marks (0 to 40), so it is 20 with
    // 0, 20 and 40. For 3000, 1000 gives exactly four.
    for (const auto& c : {Case{1, 1}, {2, 1}, {3, 1}, {4, 2}, {11, 5}, {12, 5}, {46, 20}, {115, 50}, {1150, 500}, {3000, 1000}}) {
        SCOPED_TRACE(c.upper);
        EXPECT_EQ(DailyActivityChartLayout::valueStep(c.upper), c.step);
        EXPECT_LE(c.upper / c.step + 1, 4);
    }
    // Thirty days give marks every 5 days.
    const std::string zone = "America/New_York";
    std::vector<DailyStatsPoint> month;
    for (int day = 1; day <= 30; ++day) month.push_back({wallClock(zone, "2026-04-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + " 00:00"), day, day});
    const DailyActivityChartLayout layout(month, entryCounts(month), QRectF(0, 0, 330, 190), calendarOf(zone));
    std::vector<std::string> labels;
    for (const auto& mark : layout.xMarks) labels.push_back(mark.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"1", "6", "11", "16", "21", "26"}));
}

}  // namespace
}  // namespace sonatrasettings
