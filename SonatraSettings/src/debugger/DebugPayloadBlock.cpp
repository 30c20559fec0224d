/*
 * Stacks a title, a scrollable monospaced payload and an optional footer. The constructor builds
 * the widgets once and ends in the same content setter that later updates use, so both follow one
 * set of rules for placeholder, colour and footer. The shown values are read back from the labels
 * themselves, not from a stored copy.
 */
#include <sonatrasettings/debugger/DebugPayloadBlock.h>

#include "DebuggerColors.h"
#include "MonospacedText.h"
#include "PayloadFrame.h"
#include "ToneLabel.h"

#include <platform/ui/Paint.h>

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace sonatrasettings {

DebugPayloadBlock::DebugPayloadBlock(std::string title, std::optional<std::string> payload, std::string placeholder, double minHeight,
                                     double maxHeight, std::optional<std::string> footer, QWidget* parent)
    : QWidget(parent), placeholder_(std::move(placeholder)), text_(new ToneLabel), scroll_(new PayloadFrame), footer_(new ToneLabel) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);

    QLabel* titleLabel = new ToneLabel(ToneLabel::Tone::primary, QString::fromStdString(title));
    titleLabel->setFont(smallSemiboldFont());
    setTone(titleLabel, ToneLabel::Tone::secondary);
    layout->addWidget(titleLabel);

    text_->setFont(monospacedFont());
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text_->setWordWrap(true);
    text_->setContentsMargins(8, 8, 8, 8);
    scroll_->setWidget(text_);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->viewport()->setAutoFillBackground(false);
    text_->setAutoFillBackground(false);
    scroll_->setMinimumHeight(static_cast<int>(minHeight));
    // An infinite maximum height means the block takes the spare vertical space. It must not reach
    // the cast below, because converting infinity to int is undefined; the stretch factor and the
    // vertical size policy follow the same flag.
    const bool grows = std::isinf(maxHeight);
    if (!grows) scroll_->setMaximumHeight(static_cast<int>(maxHeight));
    layout->addWidget(scroll_, grows ? 1 : 0);

    footer_->setWordWrap(true);
    QFont footerFont;
    footerFont.setPointSize(10);
    footer_->setFont(footerFont);
    setTone(footer_, ToneLabel::Tone::secondary);
    // Caps the footer at two lines of its own font; longer notes are clipped, not scrolled.
    footer_->setMaximumHeight(QFontMetrics(footerFont).lineSpacing() * 2);
    layout->addWidget(footer_);

    setSizePolicy(QSizePolicy::Expanding, grows ? QSizePolicy::Expanding : QSizePolicy::Fixed);
    setContent(payload, footer);
}

void DebugPayloadBlock::setContent(const std::optional<std::string>& payload, const std::optional<std::string>& footer) {
    // Only a missing payload brings up the placeholder in the secondary tone. An empty string
    // counts as a payload and shows as blank text.
    text_->setText(QString::fromStdString(payload.value_or(placeholder_)));
    setTone(text_, payload ? ToneLabel::Tone::primary : ToneLabel::Tone::secondary);
    footer_->setVisible(footer.has_value());
    footer_->setText(QString::fromStdString(footer.value_or("")));
}

QString DebugPayloadBlock::shownText() const { return text_->text(); }

QColor DebugPayloadBlock::shownTextColor() const { return text_->palette().color(QPalette::WindowText); }

std::optional<QString> DebugPayloadBlock::shownFooter() const {
    // isHidden reports the explicit hide made by setContent, so the answer is right even before
    // the window is on screen, when isVisible would still be false.
    if (footer_->isHidden()) return std::nullopt;
    return footer_->text();
}

}  // namespace sonatrasettings
