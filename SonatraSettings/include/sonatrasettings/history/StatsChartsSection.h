#pragma once

#include <sonatrasettings/history/DailyActivityChartLayout.h>
#include <sonatrasettings/history/VoiceOperationStatsSummary.h>

#include <base/Calendar.h>

#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sonatrasettings {

// One daily chart in its panel: an area under a line with a dot per day, the day of the month
// under the marked days, the values at the left. Main thread.
class DailyActivityLineChart final : public QWidget {
    Q_OBJECT

public:
    using Value = std::function<std::vector<std::int64_t>(const std::vector<DailyStatsPoint>&)>;
    DailyActivityLineChart(std::string title, Value value, std::string valueLabel, std::string yAxisLabel, QWidget* parent = nullptr);

    void setPoints(const std::vector<DailyStatsPoint>& points, const base::Calendar& calendar);
    // The geometry painted now, in widget coordinates.
    DailyActivityChartLayout chartLayout() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF chartBounds() const;

    std::string title_;
    Value value_;
    std::string valueLabel_, yAxisLabel_;
    std::vector<DailyStatsPoint> points_;
    base::Calendar calendar_ = base::Calendar::current();
};

// "Daily Activity": operations per day and output words per day over the range's days.
class StatsChartsSection final : public QWidget {
    Q_OBJECT

public:
    explicit StatsChartsSection(QWidget* parent = nullptr);
    void setSummary(const VoiceOperationStatsSummary& summary, const base::Calendar& calendar);
    DailyActivityLineChart* usageChart() const { return usage_; }
    DailyActivityLineChart* volumeChart() const { return volume_; }

private:
    DailyActivityLineChart* usage_;
    DailyActivityLineChart* volume_;
};

}  // namespace sonatrasettings
