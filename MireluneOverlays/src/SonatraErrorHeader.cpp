/*
 * Lays out a warning sign above either a wrapped bold summary or a scrolling text box, at a fixed
 * width. New content comes in through update(), which stores the font size and mode, fills both
 * labels, shows one of them and recomputes the geometry, including the header's own height. A
 * click on the sign only runs the toggle callback; the mode changes when the owner calls update()
 * again.
 */
#include "SonatraErrorHeader.h"

#include <mireluneoverlays/SonatraErrorOverlayCardModel.h>

#include <platform/ui/Appearance.h>
#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>
#include <platform/ui/TextMeasurer.h>

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

namespace mireluneoverlays {

namespace {

namespace paint = platform::ui::Paint;
using Card = SonatraErrorOverlayCardModel;

// The yellow warning sign; a button only while it can switch the card.
class WarningSign final : public QAbstractButton {
public:
    explicit WarningSign(QWidget* parent) : QAbstractButton(parent) { setFocusPolicy(Qt::NoFocus); }
    void setClickable(bool clickable, double symbolSize) {
        clickable_ = clickable;
        symbolSize_ = symbolSize;
        setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // A sign that cannot be clicked lets the mouse through, so a press there reaches the
        // widget behind it instead of being taken by the button.
        setAttribute(Qt::WA_TransparentForMouseEvents, !clickable);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF symbol(QRectF(rect()).center() - QPointF(symbolSize_ / 2, symbolSize_ / 2), QSizeF(symbolSize_, symbolSize_));
        QPainterPath halo;
        // The halo is smaller than the symbol and sits low in it: at size 30 it is inset by 6 left
        // and right, 7.5 at the top and 3 at the bottom.
        halo.addEllipse(symbol.adjusted(symbolSize_ * 0.2, symbolSize_ * 0.25, -symbolSize_ * 0.2, -symbolSize_ * 0.1));
        paint::drawShadow(painter, halo, {paint::yellow(0.42), 3, QPointF(0, 1)});
        platform::ui::Icons::draw(painter, "exclamationmark.triangle.fill", symbol, paint::yellow(), platform::ui::semiboldWeight);
    }

private:
    bool clickable_ = false;
    double symbolSize_ = 26;
};

}  // namespace

SonatraErrorHeader::SonatraErrorHeader(double width, std::function<void()> toggle, QWidget* parent)
    : QWidget(parent), width_(width), sign_(new WarningSign(this)), summary_(new QLabel(this)), details_(new QScrollArea(this)),
      detailsText_(new QLabel) {
    connect(sign_, &QAbstractButton::clicked, this, [toggle = std::move(toggle)] { toggle(); });
    summary_->setWordWrap(true);
    summary_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    summary_->setStyleSheet("color: white; background: transparent");
    detailsText_->setWordWrap(true);
    detailsText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    detailsText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    detailsText_->setStyleSheet("color: white; background: transparent");
    detailsText_->setFont(platform::ui::qFont({"System", Card::detailsFontSize, platform::ui::regularWeight, true}));
    details_->setFrameShape(QFrame::NoFrame);
    details_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    details_->setFocusPolicy(Qt::NoFocus);
    // The scroll area takes ownership of the label, which is why the label was created without a
    // parent.
    details_->setWidget(detailsText_);
    details_->setAutoFillBackground(false);
    details_->viewport()->setAutoFillBackground(false);
    // setWidget turns this property on for the label, so it has to be switched off after that
    // call, or the label could cover the box that paintEvent draws behind it.
    detailsText_->setAutoFillBackground(false);
}

void SonatraErrorHeader::update(const std::string& title, double fontSize, bool isClickable, bool showFullJSON) {
    fontSize_ = fontSize;
    showFullJSON_ = showFullJSON;
    // The cast holds because the constructor always stores a WarningSign in sign_. The symbol is
    // 14 larger than the text and at least 26: font 13 gives 27, font 11 gives 26.
    static_cast<WarningSign*>(sign_)->setClickable(isClickable, std::max(fontSize + 14, 26.0));
    const QString tip = QString::fromStdString(platform::ui::localized(showFullJSON ? "Show Summary" : "Show Details"));
    sign_->setToolTip(isClickable ? tip : QString());
    sign_->setAccessibleName(isClickable ? tip : QString());
    summary_->setFont(platform::ui::qFont(platform::ui::FontSpec::system(fontSize, platform::ui::boldWeight)));
    summary_->setText(QString::fromStdString(title));
    detailsText_->setText(QString::fromStdString(title));
    summary_->setVisible(!showFullJSON);
    details_->setVisible(showFullJSON);
    // Comes after the labels are filled and the mode is stored, since the layout measures the text
    // that was just set.
    layOut();
    // This class's own update hides the one of QWidget, so the repaint needs the qualified name.
    QWidget::update();
}

void SonatraErrorHeader::paintEvent(QPaintEvent*) {
    if (!showFullJSON_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Repeats the top that layOut computes. If the two differ, the dark box no longer lines up
    // with the scroll area, which lies detailsPadding inside it.
    const double top = std::max(fontSize_ + 20, 32.0) + Card::headerSpacing;
    painter.fillPath(paint::roundedRect(QRectF(0, top, width_, Card::detailsBoxHeight + 2 * Card::detailsPadding), 8), paint::black(0.3));
}

void SonatraErrorHeader::layOut() {
    // Font 13 gives a sign of 37 by 33; below font 12 the minimum of 36 by 32 applies.
    const double signWidth = std::max(fontSize_ + 24, 36.0), signHeight = std::max(fontSize_ + 20, 32.0);
    sign_->setGeometry(QRectF((width_ - signWidth) / 2, 0, signWidth, signHeight).toRect());
    const double top = signHeight + Card::headerSpacing;
    if (showFullJSON_) {
        const double inner = width_ - 2 * Card::detailsPadding;
        details_->setGeometry(QRectF(Card::detailsPadding, top + Card::detailsPadding, inner, Card::detailsBoxHeight).toRect());
        // The scroll area leaves its widget's size alone by default, so the label is given the
        // inner width and the full height of its wrapped text. Whatever exceeds the box height can
        // then be scrolled to.
        detailsText_->resize(int(inner), detailsText_->heightForWidth(int(inner)));
        resize(int(width_), int(std::ceil(top + Card::detailsBoxHeight + 2 * Card::detailsPadding)));
    } else {
        // The card model's naturalSize measures the summary in the same way, so the header and the
        // computed card size agree as long as both use the same width and font size.
        const double height = std::ceil(platform::ui::TextMeasurer::shared().wrappedHeight(
            summary_->text().toStdString(), platform::ui::FontSpec::system(fontSize_, platform::ui::boldWeight), width_));
        summary_->setGeometry(QRectF(0, top, width_, height).toRect());
        resize(int(width_), int(std::ceil(top + height)));
    }
}

}  // namespace mireluneoverlays
