#pragma once

#include <mireluneoverlays/console/AutomationConsoleStepFeedModel.h>

#include <platform/ui/AnimatedValue.h>

#include <QWidget>

#include <optional>
#include <vector>

namespace mireluneoverlays {

class AutomationConsoleStatusIcon;

// The console header's two-row step feed: the finished step with a check mark above the current
// one, which spins while live; a new step scrolls the rows up. The host keeps it at its place and
// hands it every summary through setSummary (a rebuilt feed would seed again). Main thread.
class AutomationConsoleStepFeed final : public QWidget {
    Q_OBJECT

public:
    AutomationConsoleStepFeed(AutomationConsoleProgressSummary summary, std::string initializingText, double panelFontSize, bool isDynamicIsland,
                              QWidget* parent = nullptr);
    ~AutomationConsoleStepFeed() override;

    void setSummary(AutomationConsoleProgressSummary summary);
    void setInitializingText(std::string text) { model_.setInitializingText(std::move(text)); }
    void setPanelFontSize(double panelFontSize);
    void setDynamicIsland(bool isDynamicIsland);

    const AutomationConsoleStepFeedModel& model() const { return model_; }
    const AutomationConsoleProgressSummary& summary() const { return summary_; }
    // The row of each visible step, in feed coordinates, once the rows have settled.
    std::vector<QRectF> rowRects() const;
    bool isMoving() const { return motion_.isAnimating(); }
    // The live row's spinner; null while no row is live.
    AutomationConsoleStatusIcon* spinner() const { return spinner_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Row {
        FeedStep step;
        double fromY = 0;
        double toY = 0;
        enum class Fade { none, in, out } fade = Fade::none;
    };

    void apply(bool animated);
    void placeRows(double progress);
    void placeSpinner();
    void paintRow(QPainter& painter, const Row& row, double y, double opacity) const;
    double rowY(std::size_t index) const;

    AutomationConsoleStepFeedModel model_;
    AutomationConsoleProgressSummary summary_;
    double panelFontSize_;
    bool isDynamicIsland_;
    std::vector<Row> rows_;
    platform::ui::AnimatedValue<double> motion_;
    AutomationConsoleStatusIcon* spinner_ = nullptr;
    std::optional<base::UUID> spinnerStep_;
};

}  // namespace mireluneoverlays
