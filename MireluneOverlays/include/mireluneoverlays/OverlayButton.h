#pragma once

#include <mireluneoverlays/OverlayButtonStyle.h>

#include <platform/ui/AnimatedValue.h>

#include <QAbstractButton>

#include <string>

namespace mireluneoverlays {

// A one-line white title on a capsule of an OverlayButtonStyle; the capsule takes the clicks.
class OverlayButton final : public QAbstractButton {
    Q_OBJECT

public:
    OverlayButton(const std::string& title, OverlayButtonStyle style, QWidget* parent = nullptr);

    const OverlayButtonStyle& style() const { return style_; }
    // As drawn now: the scale moves to the pressed state's over 0.1 s.
    double drawnScale() const { return scale_.value(); }
    QColor drawnFill() const { return style_.fill(isDown()); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    OverlayButtonStyle style_;
    platform::ui::AnimatedValue<double> scale_;
};

}  // namespace mireluneoverlays
