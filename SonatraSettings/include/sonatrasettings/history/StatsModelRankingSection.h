#pragma once

#include <sonatrasettings/history/StatsModelUsageBars.h>
#include <sonatrasettings/history/VoiceOperationStatsSummary.h>

#include <QColor>
#include <QScrollArea>
#include <QWidget>

#include <string>
#include <vector>

class QLabel;

namespace sonatrasettings {

// One ranking: a title over a scrolling list of bars, one per model with its brand tile, its
// label and its count; an edge fades while rows lie beyond it. Main thread.
class StatsModelRankingPanel final : public QWidget {
    Q_OBJECT

public:
    enum class BarTone { teal, indigo };
    StatsModelRankingPanel(std::string title, BarTone tone, QWidget* parent = nullptr);

    void setPoints(const std::vector<ModelUsagePoint>& points);
    const std::vector<ModelUsagePoint>& points() const { return points_; }
    ScrollEdges scrollEdges() const { return edges_; }
    QScrollArea* scrollArea() const { return scroll_; }
    // Each row's bar rectangle, in the bars' own coordinates.
    std::vector<QRectF> barRects() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateEdges();

    std::string title_;
    BarTone tone_;
    std::vector<ModelUsagePoint> points_;
    ScrollEdges edges_;
    QScrollArea* scroll_;
    QWidget* bars_;
    QWidget* fade_;
    QLabel* empty_;
};

// "Model Usage": the speech-to-text and the language-model rankings side by side.
class StatsModelRankingSection final : public QWidget {
    Q_OBJECT

public:
    explicit StatsModelRankingSection(QWidget* parent = nullptr);
    void setPoints(const std::vector<ModelUsagePoint>& asrPoints, const std::vector<ModelUsagePoint>& llmPoints);
    StatsModelRankingPanel* asrPanel() const { return asr_; }
    StatsModelRankingPanel* llmPanel() const { return llm_; }

private:
    StatsModelRankingPanel* asr_;
    StatsModelRankingPanel* llm_;
};

}  // namespace sonatrasettings
