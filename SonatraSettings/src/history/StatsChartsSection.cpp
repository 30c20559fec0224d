#include <sonatrasettings/history/StatsChartsSection.h>

#include "../SonatraSettingsStrings.h"
#include "HistoryLook.h"
#include "StatsHeading.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace sonatrasettings {
namespace {

constexpr double panelPadding = 12;
constexpr double chartTitleHeight = 18;
constexpr double chartTitleSpacing = 8;
constexpr double axisTitleHeight = 18;

}  // namespace

DailyActivityLineChart::DailyActivityLineChart(std::string title, Value value, std::string valueLabel, std::string yAxisLabel, QWidget* parent)
    : QWidget(parent), title_(std::move(title)), value_(std::move(value)), valueLabel_(std::move(valueLabel)), yAxisLabel_(std::move(yAxisLabel)) {
    setMinimumHeight(230);
    setAccessibleName(QString::fromStdString(title_));
}

void DailyActivityLineChart::setPoints(const std::vector<DailyStatsPoint>& points, const base::Calendar& calendar) {
    points_ = points;
    calendar_ = calendar;
    QStringList values;
    for (const auto value : value_(points_)) values << QString::number(value);
    setAccessibleDescription(QString::fromStdString(localized("Day") + ", " + valueLabel_ + ": ") + values.join(", "));
    update();
}

QRectF DailyActivityLineChart::chartBounds() const {
    const double top = panelPadding + chartTitleHeight + chartTitleSpacing + axisTitleHeight;
    return {panelPadding, top, width() - 2 * panelPadding, height() - top - panelPadding};
}

DailyActivityChartLayout DailyActivityLineChart::chartLayout() const { return {points_, value_(points_), chartBounds(), calendar_}; }

void DailyActivityLineChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    HistoryLook::paintCard(painter, rect(), palette());
    painter.setFont(HistoryLook::font(13, platform::ui::semiboldWeight));
    painter.setPen(DebuggerColors::primary(palette()));
    painter.drawText(QRectF(panelPadding, panelPadding, width() - 2 * panelPadding, chartTitleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(title_));

    const auto layout = chartLayout();
    const QColor secondary = DebuggerColors::secondary(palette());
    painter.setFont(HistoryLook::font(DailyActivityChartLayout::axisLabelFontSize));
    painter.setPen(secondary);
    painter.drawText(QRectF(panelPadding, panelPadding + chartTitleHeight + chartTitleSpacing, 200, axisTitleHeight - 6), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(yAxisLabel_));
    for (const auto& mark : layout.yMarks) {
        painter.setPen(QPen(DebuggerColors::faint(palette(), 0.12), 0.5));
        painter.drawLine(QPointF(layout.plotRect.left(), mark.position), QPointF(layout.plotRect.right(), mark.position));
        painter.setPen(secondary);
        painter.drawText(QRectF(panelPadding, mark.position - 7, DailyActivityChartLayout::valueLabelWidth - 6, 14), Qt::AlignRight | Qt::AlignVCenter,
                         QString::fromStdString(mark.label));
    }
    for (const auto& mark : layout.xMarks) {
        painter.setPen(QPen(DebuggerColors::faint(palette(), 0.3), 0.5));
        painter.drawLine(QPointF(mark.position, layout.plotRect.bottom()), QPointF(mark.position, layout.plotRect.bottom() + 4));
        painter.setPen(secondary);
        painter.drawText(QRectF(mark.position - 20, layout.plotRect.bottom() + 4, 40, DailyActivityChartLayout::dayLabelHeight - 4), Qt::AlignCenter,
                         QString::fromStdString(mark.label));
    }

    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF top = layout.plotRect.topLeft(), bottom = layout.plotRect.bottomLeft();
    if (layout.points.size() > 1) {
        platform::ui::Paint::fillLinearGradient(painter, layout.areaPath, top, bottom, DailyActivityChartLayout::areaGradient());
        QLinearGradient line(top, bottom);
        for (const auto& stop : DailyActivityChartLayout::lineGradient()) line.setColorAt(stop.location, stop.color);
        painter.setPen(QPen(QBrush(line), DailyActivityChartLayout::lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(layout.linePath);
    }
    const double radius = DailyActivityChartLayout::dotDiameter() / 2;
    QPainterPath dots;
    for (const auto& point : layout.points) dots.addEllipse(point, radius, radius);
    platform::ui::Paint::fillLinearGradient(painter, dots, top, bottom, DailyActivityChartLayout::lineGradient());
}

StatsChartsSection::StatsChartsSection(QWidget* parent)
    : QWidget(parent),
      usage_(new DailyActivityLineChart("Usage Frequency", &entryCounts, "Entries", "Entries")),
      volume_(new DailyActivityLineChart("Output Volume", &outputWordCounts, "Words", "Words")) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(statsHeading(localized("Daily Activity")));
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(usage_, 1, Qt::AlignTop);
    row->addWidget(volume_, 1, Qt::AlignTop);
    column->addLayout(row);
    setMinimumHeight(240);
}

void StatsChartsSection::setSummary(const VoiceOperationStatsSummary& summary, const base::Calendar& calendar) {
    usage_->setPoints(summary.dailyPoints, calendar);
    volume_->setPoints(summary.dailyPoints, calendar);
}

}  // namespace sonatrasettings
