/*
 * Provides the widgets that report a verification result: a red error summary with a details
 * button, the popover behind it, a green chip, and a faintly tinted card that frames other
 * content. Whether the details are open is held in a binding shared by the banner and its popover.
 * A click sets the binding, and refresh() then brings the popover into line with it. The error
 * text boxes derive their fill from the parent's palette and redo it when the palette or the
 * parent changes.
 */
#include <sonatrasettings/providers/VerificationStatusViews.h>

#include "ProviderViewKit.h"

#include <platform/ui/Paint.h>
#include <platform/ui/Popover.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace sonatrasettings {

using namespace providerviews;
using platform::ui::FontSpec;

VerificationErrorTextView::VerificationErrorTextView(const std::string& message, const QFont& font, bool drawsBackground, QWidget* parent)
    : QPlainTextEdit(parent) {
    setReadOnly(true);
    // Read-only text can still be selected and copied, by mouse or by keyboard.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    document()->setDocumentMargin(8);
    drawsBackground_ = !drawsBackground;  // so the first update applies it
    apply(message, font, drawsBackground);
}

// Sets only what differs, so it can be called again with the same values. Setting equal text anew
// would lose the reader's selection and cursor position.
void VerificationErrorTextView::apply(const std::string& message, const QFont& font, bool drawsBackground) {
    const QString text = qText(message);
    if (toPlainText() != text) setPlainText(text);
    if (this->font() != font) setFont(font);
    if (drawsBackground != drawsBackground_) {
        drawsBackground_ = drawsBackground;
        applyBackground();
    }
}

void VerificationErrorTextView::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    // applyBackground() calls setPalette, which itself raises PaletteChange; without the flag the
    // handler would start it again from within.
    if (!applyingBackground_ && (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)) applyBackground();
}

// The translucent fill is made from the surrounding window's text background, taken again
// whenever the box moves into another window or that window's palette changes.
void VerificationErrorTextView::applyBackground() {
    applyingBackground_ = true;
    // The parent's palette is the source because this widget's own Base colour was overwritten by
    // the previous pass and no longer tells what the window uses. The own palette serves only
    // while there is no parent.
    QPalette palette = parentWidget() ? parentWidget()->palette() : this->palette();
    QColor background = palette.color(QPalette::Base);
    background.setAlphaF(drawsBackground_ ? 0.55f : 0.0f);
    palette.setColor(QPalette::Base, background);
    setPalette(palette);
    // The text is drawn on the viewport, so its fill has to be switched along with the palette
    // colour.
    viewport()->setAutoFillBackground(drawsBackground_);
    applyingBackground_ = false;
}

// Both text boxes have a fixed size, so a long message or long JSON scrolls inside its box instead
// of stretching the popover. The JSON box exists only when the presentation carries raw JSON.
VerificationErrorDetailsPopover::VerificationErrorDetailsPopover(keelbase::StructuredErrorPresentation presentation, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(12);
    column->addWidget(textLabel("Error Details", FontSpec::system(13, platform::ui::semiboldWeight)));
    auto* full = new VerificationErrorTextView(presentation.fullMessage, platform::ui::qFont(FontSpec::system(12)), true);
    full->setObjectName("fullMessage");
    full->setFixedSize(360, 90);
    column->addWidget(full);
    if (presentation.rawJSON) {
        FontSpec mono = FontSpec::system(11);
        mono.monospaced = true;
        auto* json = new VerificationErrorTextView(*presentation.rawJSON, platform::ui::qFont(mono), true);
        json->setObjectName("rawJSON");
        json->setFixedSize(360, 160);
        column->addWidget(json);
    }
    setFixedWidth(fixedWidth);
}

VerificationErrorBanner::VerificationErrorBanner(keelbase::StructuredErrorPresentation presentation,
                                                 platform::ui::Binding<bool> isDetailsPopoverPresented, QWidget* parent)
    : QWidget(parent), presentation_(std::move(presentation)), isDetailsPopoverPresented_(std::move(isDetailsPopoverPresented)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // Reads the member, not the constructor parameter, which was already moved from in the
    // initialiser list.
    auto* summary = textLabel(presentation_.summary, FontSpec::system(12), TextStyle::primary, true);
    summary->setObjectName("summary");
    setTextColor(*summary, systemRed);
    summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(summary, 1, Qt::AlignTop);
    auto* details = new SymbolButton("info.circle", 13, platform::ui::mediumWeight, TextStyle::primary, "Details");
    details->setSymbolColor([](const QWidget& widget) { return accent(widget); });
    details_ = details;
    row->addWidget(details, 0, Qt::AlignTop);
    connect(details, &QAbstractButton::clicked, this, [this] {
        // The binding must be set before refresh(), which reads it; the other way round it would
        // still find false and open nothing.
        isDetailsPopoverPresented_.set(true);
        refresh();
    });
}

// Opens or closes only when the binding and the popover disagree, so a repeated call changes
// nothing. Code that changes the binding elsewhere has to call this for the popover to follow.
void VerificationErrorBanner::refresh() {
    const bool presented = isDetailsPopoverPresented_.get();
    if (presented && !popover_) {
        auto* popover = new platform::ui::Popover(*details_, platform::ui::Popover::Edge::bottom, isDetailsPopoverPresented_);
        // The content gets its own copy of the presentation, so the banner can open the details
        // again later.
        popover->setContent(new VerificationErrorDetailsPopover(presentation_));
        popover->present();
        popover_ = popover;
    } else if (!presented && popover_) {
        popover_->close();
    }
}

VerifiedStatusChip::VerifiedStatusChip(QWidget* parent) : QWidget(parent) {
    // The word is painted rather than held in a label, so assistive tools need it as the
    // accessible name.
    setAccessibleName(qText(localizedText("Verified")));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Has to measure the same font and text that paintEvent draws, or the word no longer fits. The
// extra 12 leaves 6 on the left and right, the extra 4 leaves 2 above and below: a text 40 wide
// gives a chip 52 wide.
QSize VerifiedStatusChip::sizeHint() const {
    const QFontMetrics metrics(platform::ui::qFont(FontSpec::system(9, platform::ui::semiboldWeight)));
    return {metrics.horizontalAdvance(qText(localizedText("Verified"))) + 12, metrics.height() + 4};
}

void VerifiedStatusChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = systemGreen(*this);
    fill.setAlphaF(0.12f);
    painter.fillPath(platform::ui::Paint::capsule(QRectF(rect())), fill);
    painter.setFont(platform::ui::qFont(FontSpec::system(9, platform::ui::semiboldWeight)));
    painter.setPen(systemGreen(*this));
    painter.drawText(rect(), Qt::AlignCenter, qText(localizedText("Verified")));
}

// content_ is the card's own layout, so widgets added to it sit inside the padding, on top of the
// painted background.
ConfigurationGroupCard::ConfigurationGroupCard(QWidget* parent) : QWidget(parent), content_(new QVBoxLayout(this)) {
    content_->setContentsMargins(padding, padding, padding, padding);
    content_->setSpacing(12);
}

void ConfigurationGroupCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath card = platform::ui::Paint::roundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 10);
    // Fill and edge both start from the primary text colour, looked up at each paint, so the card
    // follows a change of theme.
    QColor fill = styleColor(*this, TextStyle::primary);
    fill.setAlphaF(0.03f);
    painter.fillPath(card, fill);
    QColor edge = styleColor(*this, TextStyle::primary);
    edge.setAlphaF(0.05f);
    platform::ui::Paint::strokeCentred(painter, card, edge, 0.5);
}

}  // namespace sonatrasettings
