/*
 * Paints a capsule-shaped button with a disc and cross at the left and the title beside them,
 * while a child widget draws the countdown ring over the same square. sizeHint and paintEvent
 * build on the same paddings and title font, so a change to one must be matched in the other.
 */
#include "SonatraErrorCloseAction.h"

#include <mireluneoverlays/CountdownRingView.h>

#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>
#include <platform/ui/TextMeasurer.h>

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace mireluneoverlays {

namespace {

namespace paint = platform::ui::Paint;

constexpr double closeLeadingPadding = 5;
constexpr double closeTrailingPadding = 13;
constexpr double closeVerticalPadding = 5;
constexpr double closeRingTitleSpacing = 8;

}  // namespace

SonatraErrorCloseAction::SonatraErrorCloseAction(std::string title, double buttonSize, double iconFontSize, double ringLineWidth, QWidget* parent)
    : QAbstractButton(parent),
      title_(std::move(title)),
      buttonSize_(buttonSize),
      iconFontSize_(iconFontSize),
      ring_(new CountdownRingView(1, buttonSize, ringLineWidth, false, this)) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QString::fromStdString(title_));
    setAccessibleName(QString::fromStdString(title_));
    // Mouse events pass through the ring child to the button under it.
    ring_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The size is rounded up so that a fractional button size is not cut: 28.5 gives a 29 wide
    // ring widget.
    ring_->setGeometry(int(closeLeadingPadding), int(closeVerticalPadding), int(std::ceil(buttonSize_)), int(std::ceil(buttonSize_)));
    resize(sizeHint());
}

void SonatraErrorCloseAction::setRingProgress(double progress) { ring_->setProgress(std::clamp(progress, 0.0, 1.0)); }

// One point below the icon size, but at least 12: an icon size of 14 gives 13, and 12 stays 12.
// Measuring and drawing both use it, or the title would not fit its width.
double SonatraErrorCloseAction::titleFontSize() const { return std::max(iconFontSize_ - 1, 12.0); }

QSize SonatraErrorCloseAction::sizeHint() const {
    const double title = platform::ui::TextMeasurer::shared().width(title_, platform::ui::FontSpec::system(titleFontSize(), platform::ui::semiboldWeight));
    // With a button size of 28 and a title 40 wide this is 5 + 28 + 8 + 40 + 13 = 94 by 28 + 10 =
    // 38.
    return {int(std::ceil(closeLeadingPadding + buttonSize_ + closeRingTitleSpacing + title + closeTrailingPadding)),
            int(std::ceil(buttonSize_ + 2 * closeVerticalPadding))};
}

void SonatraErrorCloseAction::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, so that the centred stroke of width 1 stays within the widget
    // and is not clipped.
    const QPainterPath capsule = paint::capsule(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.fillPath(capsule, paint::white(0.1));
    paint::strokeCentred(painter, capsule, paint::white(0.18), 1);
    const QRectF ring(closeLeadingPadding, closeVerticalPadding, buttonSize_, buttonSize_);
    QPainterPath disc;
    disc.addEllipse(ring);
    painter.fillPath(disc, paint::white(0.12));
    const QRectF cross(ring.center() - QPointF(iconFontSize_ / 2, iconFontSize_ / 2), QSizeF(iconFontSize_, iconFontSize_));
    platform::ui::Icons::draw(painter, "xmark", cross, paint::white(), platform::ui::boldWeight);
    painter.setPen(paint::white());
    painter.setFont(platform::ui::qFont(platform::ui::FontSpec::system(titleFontSize(), platform::ui::semiboldWeight)));
    painter.drawText(QRectF(ring.right() + closeRingTitleSpacing, 0, width() - ring.right() - closeRingTitleSpacing, height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromStdString(title_));
}

}  // namespace mireluneoverlays
