#pragma once

#include <platform/ui/AnimatedValue.h>

#include <QWidget>

namespace prefalda {

// One segment per step, the first `filled` green; the count moves on a spring. Main thread.
class OnboardingProgressBar final : public QWidget {
    Q_OBJECT

public:
    static constexpr int segmentCount = 3;
    static constexpr double segmentHeight = 5;
    static constexpr double segmentSpacing = 4;

    explicit OnboardingProgressBar(QWidget* parent = nullptr);

    void setFilled(int filled);
    int filled() const { return filled_; }
    QRectF segmentFrame(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int filled_ = 0;
    platform::ui::AnimatedValue<double> shown_;
};

}  // namespace prefalda
