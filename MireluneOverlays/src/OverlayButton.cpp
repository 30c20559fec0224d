#include <mireluneoverlays/OverlayButton.h>

#include <platform/ui/Paint.h>
#include <platform/ui/TextMeasurer.h>

#include <QPainter>

#include <cmath>

namespace mireluneoverlays {

namespace paint = platform::ui::Paint;

OverlayButton::OverlayButton(const std::string& title, OverlayButtonStyle style, QWidget* parent)
    : QAbstractButton(parent), style_(style), scale_(1, [this](const double&) { update(); }) {
    setText(QString::fromStdString(title));
    setFont(platform::ui::qFont(platform::ui::FontSpec::system(style_.fontSize)));
    // Space would press a focused button; the card's keys belong to the application in front.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::pressed, this, [this] { scale_.animate(style_.scale(true), OverlayButtonStyle::pressAnimation()); });
    connect(this, &QAbstractButton::released, this, [this] { scale_.animate(style_.scale(false), OverlayButtonStyle::pressAnimation()); });
}

QSize OverlayButton::sizeHint() const {
    const double width = platform::ui::TextMeasurer::shared().width(text().toStdString(), platform::ui::FontSpec::system(style_.fontSize));
    return {int(std::ceil(width + 2 * style_.horizontalPadding())), int(std::ceil(style_.minimumHeight()))};
}

bool OverlayButton::hitButton(const QPoint& pos) const { return paint::capsule(rect()).contains(pos); }

void OverlayButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.scale(scale_.value(), scale_.value());
    painter.translate(-centre);
    painter.fillPath(paint::capsule(rect()), drawnFill());
    painter.setPen(paint::white());
    painter.setFont(font());
    const QRectF label = QRectF(rect()).adjusted(style_.horizontalPadding(), 0, -style_.horizontalPadding(), 0);
    painter.drawText(label, Qt::AlignCenter | Qt::TextSingleLine, painter.fontMetrics().elidedText(text(), Qt::ElideRight, int(label.width())));
}

}  // namespace mireluneoverlays
