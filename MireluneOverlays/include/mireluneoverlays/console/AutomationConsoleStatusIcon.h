#pragma once

#include <mireluneoverlays/console/AutomationConsoleProgressState.h>

#include <platform/ui/AnimatedValue.h>

#include <QWidget>

namespace mireluneoverlays {

// The spinning ring of a live step: an arc from 18 % to 82 % of a circle, turning clockwise once
// every 0.9 s while shown. Main thread.
class AutomationConsoleStatusIcon final : public QWidget {
    Q_OBJECT

public:
    AutomationConsoleStatusIcon(AutomationConsoleProgressState state, bool isDynamicIsland, double size, QWidget* parent = nullptr);

    double iconSize() const { return size_; }
    double lineWidth() const;
    // Degrees turned so far in this turn.
    double angle() const { return angle_.value(); }
    bool isAnimating() const { return angle_.isAnimating(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    AutomationConsoleProgressState state_;
    bool isDynamicIsland_;
    double size_;
    platform::ui::AnimatedValue<double> angle_;
};

}  // namespace mireluneoverlays
