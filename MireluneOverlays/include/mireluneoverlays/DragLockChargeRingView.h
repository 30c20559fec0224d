#pragma once

#include <platform/ui/AnimatedValue.h>

#include <QWidget>

namespace mireluneoverlays {

class DragLockChargeModel;

// The drag-lock ring, centred in its 56 × 56 panel: a faint green track, the green arc of the
// progress from the top clockwise, the solid ring once the lock engaged and the white flash over
// it, all scaled about the centre. Progress is drawn as it comes, never interpolated; it takes
// no clicks.
class DragLockChargeRingView final : public QWidget {
    Q_OBJECT

public:
    static constexpr double ringLineWidth = 4.5;
    static constexpr double ringSize = 40;

    explicit DragLockChargeRingView(DragLockChargeModel& model, QWidget* parent = nullptr);

    // The scale and flash strength as drawn now.
    double drawnScale() const { return scale_.value(); }
    double drawnFlashWhiteOpacity() const { return flash_.value(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DragLockChargeModel& model_;
    platform::ui::AnimatedValue<double> scale_;
    platform::ui::AnimatedValue<double> flash_;
};

}  // namespace mireluneoverlays
