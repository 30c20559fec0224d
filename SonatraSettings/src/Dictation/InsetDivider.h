/*
 * Paints a faint line one pixel high that follows the layout direction.
 */
#pragma once

#include <platform/ui/Paint.h>

#include <QPainter>
#include <QWidget>

namespace sonatrasettings {

// A hairline between rows, indented at its leading end.
class InsetDivider final : public QWidget {
public:
    explicit InsetDivider(int leadingInset, QWidget* parent = nullptr) : QWidget(parent), inset_(leadingInset) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
        // Only the start moves with the direction: an inset of 16 in a width of 200 covers 16 to
        // 200, or 0 to 184 from right to left.
        painter.fillRect(QRect(rightToLeft ? 0 : inset_, 0, width() - inset_, 1), platform::ui::Paint::ink(palette(), 0.1));
    }

private:
    int inset_;
};

}  // namespace sonatrasettings
