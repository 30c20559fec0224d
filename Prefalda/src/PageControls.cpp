/*
 * Draws a link button, a switch and a faint panel by hand, taking their colours at paint time so
 * that a palette change needs only a repaint. Clicking and the checked state of the two buttons
 * come from QAbstractButton.
 */
#include "PageControls.h"

#include "PermissionColors.h"

#include <platform/ui/Paint.h>
#include <platform/ui/TextMeasurer.h>

#include <QPainter>

namespace prefalda {

LinkButton::LinkButton(const QString& title, int pointSize, QWidget* parent) : QAbstractButton(parent) {
    setText(title);
    QFont font = platform::ui::qFont(platform::ui::FontSpec::system(pointSize));
    font.setUnderline(true);
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// With the Fixed size policy this is the size a layout gives the button, so the clickable area is
// the title plus two pixels each way.
QSize LinkButton::sizeHint() const { return {fontMetrics().horizontalAdvance(text()) + 2, fontMetrics().height() + 2}; }

void LinkButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // An enabled link uses the Active colours even in a window without focus, so it does not
    // change when the window is deactivated.
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Link));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
}

SwitchToggle::SwitchToggle(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SwitchToggle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const bool dark = permissioncolors::schemeOf(palette()) == platform::ui::ColorScheme::dark;
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? permissioncolors::accent() : (dark ? QColor(88, 88, 94) : QColor(188, 188, 194)));
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    // The knob leaves 2 pixels around it inside the track. At the hinted 38 by 22 the track runs
    // from x 1 to 37 and is 20 high, so the knob is 16 wide and starts at 3 when off and at 37 - 2
    // - 16 = 19 when on.
    const double knob = track.height() - 4;
    const double x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}

void FaintRoundedPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(platform::ui::Paint::roundedRect(rect(), 8), permissioncolors::withOpacity(palette().color(QPalette::WindowText), 0.03));
}

}  // namespace prefalda
