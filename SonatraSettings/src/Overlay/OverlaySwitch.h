/*
 * Gives a checkable button the look of a switch; state and clicks are left to QAbstractButton, and
 * paintEvent() reads isChecked() to choose the track colour and the knob's side.
 */
#pragma once

#include "DebuggerColors.h"

#include <platform/ui/Paint.h>

#include <QAbstractButton>
#include <QPainter>

namespace sonatrasettings {

// A checkable switch without a label: a capsule track, the accent while on, and its knob.
class OverlaySwitch final : public QAbstractButton {
public:
    explicit OverlaySwitch(QWidget* parent = nullptr) : QAbstractButton(parent) {
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        // The class is final, so this call from the constructor reaches the sizeHint() below.
        setFixedSize(sizeHint());
    }
    QSize sizeHint() const override { return {38, 22}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // At 38 by 22 the track is 36 by 20 and the knob 16 wide, starting at x = 3 when off and x
        // = 19 when on.
        const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.fillPath(platform::ui::Paint::capsule(track),
                         isChecked() ? DebuggerColors::accent(palette()) : DebuggerColors::faint(palette(), 0.2));
        const double knob = track.height() - 4;
        const double x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
        painter.setPen(QPen(platform::ui::Paint::black(0.15), 0.5));
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
    }
};

}  // namespace sonatrasettings
