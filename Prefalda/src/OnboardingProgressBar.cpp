#include <prefalda/OnboardingProgressBar.h>

#include "PermissionColors.h"

#include <platform/ui/Paint.h>

#include <QPainter>

#include <algorithm>

namespace prefalda {

OnboardingProgressBar::OnboardingProgressBar(QWidget* parent)
    : QWidget(parent), shown_(0, [this](const double&) { update(); }) {
    setFixedHeight(int(segmentHeight));
}

void OnboardingProgressBar::setFilled(int filled) {
    if (filled == filled_) return;
    filled_ = filled;
    shown_.animate(filled, platform::ui::Animation::spring(0.45, 0.85, 0));
}

QRectF OnboardingProgressBar::segmentFrame(int index) const {
    const double width = (this->width() - segmentSpacing * (segmentCount - 1)) / segmentCount;
    return {index * (width + segmentSpacing), 0, width, segmentHeight};
}

void OnboardingProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto scheme = permissioncolors::schemeOf(palette());
    const QColor empty = permissioncolors::withOpacity(palette().color(QPalette::WindowText), 0.08);
    const QColor full = permissioncolors::green(scheme);
    for (int i = 0; i < segmentCount; ++i) {
        const double amount = std::clamp(shown_.value() - i, 0.0, 1.0);
        const QPainterPath segment = platform::ui::Paint::roundedRect(segmentFrame(i), 2.5);
        painter.fillPath(segment, empty);
        painter.fillPath(segment, permissioncolors::withOpacity(full, amount));
    }
}

}  // namespace prefalda
