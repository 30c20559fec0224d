/*
 * Sizes, paints and animates a pill-shaped button. The setters store the look and metrics that
 * sizeHint() and paintEvent() read. One animated presence value between 0 and 1 drives scale and
 * opacity, and its callback repaints the button and hides it at the end of a fade-out. Padding
 * should be set before the leading icon, which is positioned once from the padding and height in
 * force at that moment.
 */
#include "PillButton.h"

#include "ProviderIcon.h"

#include <platform/ui/Animation.h>
#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace scoutlane {

PillButton::PillButton(std::string text, platform::ui::FontSpec font, double radius, QWidget* parent)
    : QToolButton(parent),
      text_(std::move(text)),
      font_(std::move(font)),
      radius_(radius),
      presence_(1, [this](const double& presence) {
          // Both value and target must be at zero. A button on its way back in can still report a
          // value of 0, and hiding it then would cancel its return.
          if (presence <= 0 && presence_.target() <= 0) hide();
          update();
      }) {
    setCursor(Qt::PointingHandCursor);
    setAutoRaise(true);
}

void PillButton::setLook(QColor fill, QColor textColor, std::optional<QColor> border, double borderWidth) {
    fill_ = fill;
    textColor_ = textColor;
    border_ = border;
    borderWidth_ = borderWidth;
    update();
}

void PillButton::setIcon(std::string name, double size) {
    icon_ = std::move(name);
    iconSize_ = size;
}

void PillButton::setLeadingSpace(QWidget* icon, double size) {
    leading_ = size;
    leadingIcon_ = icon;
    if (icon) {
        const int side = static_cast<int>(size);
        placeProviderIcon(*icon, *this, QRect(static_cast<int>(padLeading_), (sizeHint().height() - side) / 2, side, side));
    }
}

void PillButton::setPadding(double leading, double trailing, double height) {
    padLeading_ = leading;
    padTrailing_ = trailing;
    height_ = height;
}

// The gap of 6 counts only when text follows the leading room. With padding 8 and 8, leading room
// 14, a text 30 wide and no icon, the width is 8 + 14 + 6 + 30 + 8 = 66.
QSize PillButton::sizeHint() const {
    const double textWidth = text_.empty() ? 0 : platform::ui::TextMeasurer::shared().width(text_, font_);
    const double content = leading_ + (leading_ > 0 && !text_.empty() ? 6 : 0) + textWidth + (icon_.empty() ? 0 : iconSize_);
    return {static_cast<int>(std::ceil(padLeading_ + content + padTrailing_)), static_cast<int>(height_)};
}

void PillButton::setPresent(bool present) {
    const double target = present ? 1 : 0;
    // Set before the early return below, so clicks stop or resume at once and not when the
    // transition ends.
    setAttribute(Qt::WA_TransparentForMouseEvents, !present);
    // A hidden widget is not painted, so it has to be shown before the fade-in starts.
    if (present) show();
    // A repeated call leaves a transition already heading for the same target undisturbed.
    if (presence_.target() == target) return;
    presence_.animate(target, platform::ui::Animation::easeInOut(transitionSeconds));
}

void PillButton::setAbsent() {
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    presence_.set(0);
    hide();
}

void PillButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Scaled about the centre from almost nothing, as it fades.
    const double presence = std::clamp(presence_.value(), 0.0, 1.0);
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    // The lower bound keeps the transform invertible, which a scale of zero would not be. Moving
    // to the centre and back around the scaling keeps the centre fixed.
    painter.scale(std::max(presence, 0.00001), std::max(presence, 0.00001));
    painter.translate(-centre);
    painter.setOpacity(presence);
    const QRectF bounds = rect();
    const auto shape = radius_ < 0 ? platform::ui::Paint::capsule(bounds) : platform::ui::Paint::roundedRect(bounds, radius_);
    painter.fillPath(shape, fill_);
    if (border_) platform::ui::Paint::strokeInside(painter, shape, *border_, borderWidth_);
    const double x = padLeading_ + leading_ + (leading_ > 0 ? 6 : 0);
    if (!icon_.empty()) {
        platform::ui::Icons::draw(painter, icon_, QRectF(x, (height() - iconSize_) / 2, iconSize_, iconSize_), textColor_,
                                  font_.weight);
    }
    if (!text_.empty()) {
        painter.setFont(platform::ui::qFont(font_));
        painter.setPen(textColor_);
        painter.drawText(QRectF(x, 0, width() - x - padTrailing_, height()), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(text_));
    }
}

}  // namespace scoutlane
