#include <mireluneoverlays/SonatraErrorOverlayView.h>

#include "SonatraErrorCloseAction.h"
#include "SonatraErrorHeader.h"

#include <mireluneoverlays/CountdownRingView.h>
#include <mireluneoverlays/OverlayPanelBackground.h>
#include <mireluneoverlays/SonatraErrorOverlayCardModel.h>

#include <platform/ui/Paint.h>
#include <platform/ui/TextMeasurer.h>

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace mireluneoverlays {

namespace {

namespace paint = platform::ui::Paint;
using ErrorCard = SonatraErrorOverlayCardModel;

const platform::ui::Shadow errorCardShadow{paint::black(0.22), 14, QPointF(0, 6)};
// The secondary label colour of the dark appearance, kept readable on the card.
const QColor reminderColor = paint::white(0.62);

OverlayPanelBackgroundStyle errorBackground(bool liquid) {
    OverlayPanelBackgroundStyle style;
    style.cornerRadius = ErrorCard::cornerRadius;
    style.strokeColor = paint::white(0.16);
    if (liquid) {
        style.kind = OverlayPanelBackgroundStyle::Kind::liquidGradient;
        style.look.variant = 19;
    } else {
        // Black 52 % over the ultra-thin material, as one fill.
        style.material = paint::black(1 - (1 - paint::ultraThinMaterialOpacity) * (1 - 0.52));
    }
    return style;
}

}  // namespace

SonatraErrorOverlayView::SonatraErrorOverlayView(SonatraErrorOverlayCardModel& card, QWidget* parent)
    : QWidget(parent),
      card_(card),
      background_(new OverlayPanelBackground(errorBackground(card.overlayLiquidGradientEnabled()), this)),
      header_(new SonatraErrorHeader(card.metrics().cardWidth, [&card] { card.toggleDetails(); }, this)),
      reminder_(new QLabel(this)),
      opacity_(new QGraphicsOpacityEffect(this)),
      appear_(0, [this](const double& value) {
          opacity_->setOpacity(value);
          layOut();
      }) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_Hover);
    opacity_->setOpacity(0);
    setGraphicsEffect(opacity_);
    reminder_->setWordWrap(true);
    reminder_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    reminder_->setStyleSheet(QString("color: %1; background: transparent").arg(reminderColor.name(QColor::HexArgb)));
    connect(&card_, &SonatraErrorOverlayCardModel::changed, this, [this] { cardChanged(); });
    cardChanged();
}

void SonatraErrorOverlayView::cardChanged() {
    const auto metrics = card_.metrics();
    background_->setStyle(errorBackground(card_.overlayLiquidGradientEnabled()));
    header_->update(card_.headerTitle(), metrics.headerFontSize, card_.isHeaderClickable(), card_.showFullJSON());
    const auto reminder = card_.reminderText();
    reminder_->setVisible(reminder.has_value());
    reminder_->setText(QString::fromStdString(reminder.value_or("")));
    reminder_->setFont(platform::ui::qFont(platform::ui::FontSpec::system(metrics.reminderFontSize, platform::ui::mediumWeight)));
    if (!closeAction_ || closeAction_->toolTip().toStdString() != card_.closeButtonTitle() ||
        closeAction_->ring().ringSize() != metrics.buttonSize) {
        delete closeAction_;
        closeAction_ = new SonatraErrorCloseAction(card_.closeButtonTitle(), metrics.buttonSize, metrics.iconFontSize, metrics.ringLineWidth, this);
        connect(closeAction_, &QAbstractButton::clicked, this, [this] { card_.dismiss(); });
        closeAction_->show();
    }
    closeAction_->setRingProgress(card_.ringProgress());
    layOut();
}

QRectF SonatraErrorOverlayView::cardRect() const {
    const platform::Size natural = card_.naturalSize();
    const double margin = ErrorCard::shadowMargin;
    const double width = natural.width - 2 * margin, height = std::min(natural.height - 2 * margin, this->height() - 2 * margin);
    return {(this->width() - width) / 2, (this->height() - height) / 2 + drawnRise(), width, height};
}

void SonatraErrorOverlayView::layOut() {
    const QRectF card = cardRect();
    background_->setGeometry(card.toRect());
    const auto metrics = card_.metrics();
    double y = card.top() + ErrorCard::cardPadding;
    const double left = card.left() + ErrorCard::cardPadding;
    header_->move(int(left), int(y));
    y += header_->height() + ErrorCard::stackSpacing;
    if (reminder_->isVisible()) {
        const auto font = platform::ui::FontSpec::system(metrics.reminderFontSize, platform::ui::mediumWeight);
        const auto& measurer = platform::ui::TextMeasurer::shared();
        const double height = std::min(std::ceil(measurer.wrappedHeight(reminder_->text().toStdString(), font, metrics.cardWidth)),
                                       2 * measurer.lineHeight(font));
        reminder_->setGeometry(QRectF(left, y, metrics.cardWidth, height).toRect());
        y += height + ErrorCard::stackSpacing;
    }
    const QSize close = closeAction_->sizeHint();
    closeAction_->setGeometry(QRectF(card.center().x() - close.width() / 2.0, y, close.width(), close.height()).toRect());
    update();
}

void SonatraErrorOverlayView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paint::drawShadow(painter, paint::roundedRect(cardRect(), ErrorCard::cornerRadius), errorCardShadow);
}

void SonatraErrorOverlayView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void SonatraErrorOverlayView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (hasAppeared_) return;
    hasAppeared_ = true;
    appear_.animate(1, platform::ui::Animation::easeOut(0.22));
}

void SonatraErrorOverlayView::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    card_.setHovered(true);
}

void SonatraErrorOverlayView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    card_.setHovered(false);
}

}  // namespace mireluneoverlays
