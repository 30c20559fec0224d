#include <sonatrasettings/history/StatsModelRankingSection.h>

#include "../SonatraSettingsStrings.h"
#include "../ToneLabel.h"
#include "HistoryLook.h"
#include "StatsHeading.h"
#include "StatsModelBrandLogoView.h"

#include <base/NumberFormatter.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace sonatrasettings {
namespace {

constexpr double rowSpacing = 8;
constexpr double labelRowHeight = 14;
constexpr double labelSpacing = 5;
constexpr double barAreaHeight = 22;
constexpr double barHeight = 20;
constexpr double listPadding = 4;
constexpr double logoSize = 14;
constexpr double rowHeight = labelRowHeight + labelSpacing + barAreaHeight;

// The bars of one ranking, painted row by row.
class RankingBars final : public QWidget {
public:
    explicit RankingBars(const StatsModelRankingPanel& panel, const std::function<QColor(const QPalette&)>& tone)
        : panel_(panel), tone_(tone) {}
    static double contentHeight(std::size_t rows) {
        return rows == 0 ? 0 : 2 * listPadding + static_cast<double>(rows) * rowHeight + static_cast<double>(rows - 1) * rowSpacing;
    }
    QSize sizeHint() const override { return {200, static_cast<int>(std::ceil(contentHeight(panel_.points().size())))}; }
    QRectF barRect(std::size_t row, std::int64_t maxCount) const {
        const auto& point = panel_.points()[row];
        const double top = listPadding + static_cast<double>(row) * (rowHeight + rowSpacing) + labelRowHeight + labelSpacing;
        return {0, top + (barAreaHeight - barHeight) / 2, StatsModelUsageBars::barWidth(width(), point.count, maxCount), barHeight};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto& points = panel_.points();
        const auto maxCount = StatsModelUsageBars::maxCount(points);
        const QColor color = tone_(palette());
        for (std::size_t row = 0; row < points.size(); ++row) {
            const double top = listPadding + static_cast<double>(row) * (rowHeight + rowSpacing);
            StatsModelBrandLogoView::paint(painter, QRectF(0, top, logoSize, logoSize), points[row].model);
            QFont caption = HistoryLook::captionFont();
            painter.setFont(caption);
            painter.setPen(DebuggerColors::secondary(palette()));
            const QRectF labelRect(logoSize + 4, top, width() - logoSize - 4, labelRowHeight);
            painter.drawText(labelRect, Qt::AlignLeft | Qt::AlignVCenter,
                             painter.fontMetrics().elidedText(QString::fromStdString(points[row].model), Qt::ElideMiddle, static_cast<int>(labelRect.width())));

            const QRectF bar = barRect(row, maxCount);
            const auto shape = platform::ui::Paint::unevenRoundedRect(bar, 3, 12, 12, 3);
            auto stop = [&](double location, double opacity) {
                QColor c = color;
                c.setAlphaF(static_cast<float>(opacity));
                return platform::ui::GradientStop{location, c};
            };
            platform::ui::Paint::fillLinearGradient(painter, shape, bar.topLeft(), bar.topRight(), {stop(0, 0.22), stop(0.56, 0.58), stop(1, 0.94)});
            painter.setFont(HistoryLook::font(9, platform::ui::boldWeight));
            // The count stands on the bar's strong end; the window colour or the text colour,
            // whichever reads better on it.
            painter.setPen(HistoryLook::readable(palette().color(QPalette::Window), 1, color));
            painter.drawText(QRectF(bar.right() - 7 - 34, bar.top(), 34, bar.height()), Qt::AlignRight | Qt::AlignVCenter,
                             QString::fromStdString(base::formatInteger(points[row].count)));
        }
    }

private:
    const StatsModelRankingPanel& panel_;
    std::function<QColor(const QPalette&)> tone_;
};

// The edge fades laid over the list: the card's colour running out over 20 points.
class EdgeFade final : public QWidget {
public:
    explicit EdgeFade(const StatsModelRankingPanel& panel) : panel_(panel) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QColor solid = HistoryLook::cardBackground(palette());
        QColor clear = solid;
        clear.setAlphaF(0);
        const double band = StatsModelUsageBars::fadeHeight;
        const auto edges = panel_.scrollEdges();
        if (edges.canScrollUp) {
            QPainterPath top;
            top.addRect(QRectF(0, 0, width(), band));
            platform::ui::Paint::fillLinearGradient(painter, top, {0, 0}, {0, band}, {{0, solid}, {1, clear}});
        }
        if (edges.canScrollDown) {
            QPainterPath bottom;
            bottom.addRect(QRectF(0, height() - band, width(), band));
            platform::ui::Paint::fillLinearGradient(painter, bottom, {0, height() - band}, {0, double(height())}, {{0, clear}, {1, solid}});
        }
    }

private:
    const StatsModelRankingPanel& panel_;
};

}  // namespace

StatsModelRankingPanel::StatsModelRankingPanel(std::string title, BarTone tone, QWidget* parent)
    : QWidget(parent), title_(std::move(title)), tone_(tone), scroll_(new QScrollArea), fade_(nullptr) {
    setMinimumHeight(230);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    auto* heading = new ToneLabel(ToneLabel::Tone::primary, QString::fromStdString(title_));
    heading->setFont(HistoryLook::font(13, platform::ui::semiboldWeight));
    column->addWidget(heading);
    empty_ = new ToneLabel(ToneLabel::Tone::secondary, QString::fromStdString(localized("No usage in the current filter.")));
    empty_->setFont(HistoryLook::captionFont());
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setMinimumHeight(90);
    column->addWidget(empty_);
    bars_ = new RankingBars(*this, tone == BarTone::teal ? &HistoryLook::teal : &HistoryLook::indigo);
    scroll_->setWidget(bars_);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    bars_->setAutoFillBackground(false);
    column->addWidget(scroll_, 1);
    column->addStretch(0);
    fade_ = new EdgeFade(*this);
    fade_->setParent(scroll_);
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { updateEdges(); });
    connect(scroll_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { updateEdges(); });
    setPoints({});
}

void StatsModelRankingPanel::setPoints(const std::vector<ModelUsagePoint>& points) {
    points_ = points;
    empty_->setVisible(points_.empty());
    scroll_->setVisible(!points_.empty());
    QStringList labels;
    for (const auto& point : points_) labels << QString::fromStdString(StatsModelUsageBars::accessibilityLabel(point));
    bars_->setAccessibleDescription(labels.join('\n'));
    bars_->updateGeometry();
    bars_->setMinimumHeight(static_cast<int>(std::ceil(RankingBars::contentHeight(points_.size()))));
    bars_->update();
    updateEdges();
}

std::vector<QRectF> StatsModelRankingPanel::barRects() const {
    std::vector<QRectF> rects;
    const auto maxCount = StatsModelUsageBars::maxCount(points_);
    for (std::size_t row = 0; row < points_.size(); ++row) rects.push_back(static_cast<RankingBars*>(bars_)->barRect(row, maxCount));
    return rects;
}

void StatsModelRankingPanel::updateEdges() {
    const auto* bar = scroll_->verticalScrollBar();
    const auto edges = ScrollEdges::of(bar->value(), bar->maximum());
    if (edges != edges_) {
        edges_ = edges;
        fade_->update();
    }
}

void StatsModelRankingPanel::resizeEvent(QResizeEvent*) { fade_->setGeometry(scroll_->viewport()->geometry()); }

void StatsModelRankingPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    HistoryLook::paintCard(painter, rect(), palette());
    fade_->setGeometry(scroll_->viewport()->geometry());
    fade_->raise();
}

StatsModelRankingSection::StatsModelRankingSection(QWidget* parent)
    : QWidget(parent),
      asr_(new StatsModelRankingPanel("ASR Models", StatsModelRankingPanel::BarTone::teal)),
      llm_(new StatsModelRankingPanel("LLM Models", StatsModelRankingPanel::BarTone::indigo)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(statsHeading(localized("Model Usage")));
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(asr_, 1, Qt::AlignTop);
    row->addWidget(llm_, 1, Qt::AlignTop);
    column->addLayout(row);
    setMinimumHeight(240);
}

void StatsModelRankingSection::setPoints(const std::vector<ModelUsagePoint>& asrPoints, const std::vector<ModelUsagePoint>& llmPoints) {
    asr_->setPoints(asrPoints);
    llm_->setPoints(llmPoints);
}

}  // namespace sonatrasettings
