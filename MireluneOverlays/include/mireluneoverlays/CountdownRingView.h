#pragma once

#include <QWidget>

namespace mireluneoverlays {

// A white track with a green arc from 12 o'clock, clockwise, over `progress` of the circle; at 0
// a round-capped dot stays at the top. Main thread.
class CountdownRingView final : public QWidget {
    Q_OBJECT

public:
    static constexpr double minimumProgress = 0.001;

    CountdownRingView(double progress, double size, double lineWidth, bool isDynamicIsland, QWidget* parent = nullptr);

    void setProgress(double progress);
    double progress() const { return progress_; }
    // The fraction the arc covers: never below the floor.
    double drawnProgress() const;
    double ringSize() const { return size_; }
    double lineWidth() const { return lineWidth_; }
    double trackOpacity() const { return isDynamicIsland_ ? 0.18 : 0.14; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double progress_;
    double size_;
    double lineWidth_;
    bool isDynamicIsland_;
};

}  // namespace mireluneoverlays
