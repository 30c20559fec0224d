#pragma once

#include <platform/ui/AnimatedValue.h>

#include <QWidget>

namespace mireluneoverlays {

// An arc of 70 % of a circle that turns once every 0.8 s, clockwise, while shown.
class VoiceCaptureOverlaySpinningLoader final : public QWidget {
    Q_OBJECT

public:
    explicit VoiceCaptureOverlaySpinningLoader(bool isDynamicIsland, QWidget* parent = nullptr);

    double side() const { return isDynamicIsland_ ? 11 : 14; }
    double lineWidth() const { return isDynamicIsland_ ? 1.5 : 2; }
    // Degrees.
    double angle() const { return angle_.value(); }

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool isDynamicIsland_;
    platform::ui::AnimatedValue<double> angle_;
};

}  // namespace mireluneoverlays
