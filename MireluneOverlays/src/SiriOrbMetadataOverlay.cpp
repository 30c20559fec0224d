/*
 * Draws two overlays for the orb: a bubble with prompt name, microphone name and live
 * transcription, and a small status capsule with a microphone icon. In the bubble, setContent
 * stores the content and rebuild creates, updates or deletes the text and glass children to match.
 * sizeHint, layOut and the painting of the name rows each work out the same vertical stacking, so
 * a change to padding or gaps has to be made in all three. The names and outline sit in a
 * transparent child so that they can lie above the glass, which would cover anything the bubble
 * paints itself.
 */
#include <mireluneoverlays/SiriOrbMetadataOverlay.h>

#include <mireluneoverlays/AnimatedTranscriptionText.h>
#include <mireluneoverlays/Lumaglaze/LiquidGradientGlassView.h>
#include <mireluneoverlays/VoiceCaptureOverlayLayout.h>

#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>
#include <platform/ui/TextMeasurer.h>

#include <base/Text.h>

#include <QEvent>
#include <QPainter>

#include <cmath>

namespace mireluneoverlays {

namespace {

namespace paint = platform::ui::Paint;
namespace captureLayout = VoiceCaptureOverlayLayout;

const platform::ui::TextMeasurer& measurer() { return platform::ui::TextMeasurer::shared(); }

void drawLine(QPainter& painter, const std::string& text, const platform::ui::FontSpec& font, const QColor& color, const QRectF& row) {
    painter.setFont(platform::ui::qFont(font));
    painter.setPen(color);
    // Text wider than the row is cut with an ellipsis, which is needed when sizeHint caps the
    // width.
    const QString elided = painter.fontMetrics().elidedText(QString::fromStdString(text), Qt::ElideRight, int(row.width()));
    painter.drawText(row, Qt::AlignHCenter | Qt::AlignVCenter, elided);
}

}  // namespace

// The prompt and microphone lines and the outline, drawn above the glass.
class SiriOrbMetadataOverlay::NameRows final : public QWidget {
public:
    explicit NameRows(SiriOrbMetadataOverlay& overlay) : QWidget(&overlay), overlay_(overlay) {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const auto& content = overlay_.content_;
        const double rowWidth = width() - 2 * padding;
        double y = padding;
        if (content.hasPromptName()) {
            drawLine(painter, *content.promptName, captureLayout::promptNameFont(), paint::white(0.92), QRectF(padding, y, rowWidth, overlay_.promptHeight()));
            // The gap of 2 is added when a microphone line follows. With a prompt height of 14
            // that line starts 16 below the padding.
            y += overlay_.promptHeight() + (overlay_.microphoneHeight() > 0 ? 2 : 0);
        }
        if (content.hasMicrophoneName())
            drawLine(painter, *content.microphoneName, captureLayout::microphoneNameFont(), paint::white(0.76),
                     QRectF(padding, y, rowWidth, overlay_.microphoneHeight()));
        // Insetting by half the stroke width of 1 keeps the whole outline inside the widget.
        paint::strokeCentred(painter, paint::roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), SiriOrbMetadataOverlay::cornerRadius),
                             paint::white(0.12), 1);
    }

private:
    SiriOrbMetadataOverlay& overlay_;
};

SiriOrbMetadataOverlay::SiriOrbMetadataOverlay(SiriTextOverlayPresentation content, QWidget* parent)
    : QWidget(parent), names_(new NameRows(*this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setContent(std::move(content));
}

void SiriOrbMetadataOverlay::setContent(SiriTextOverlayPresentation content) {
    content_ = std::move(content);
    // Latches on the first non-empty text. Nothing here clears it, so the glass stays in its
    // thinking state even if later content has no text.
    if (const auto text = content_.normalizedLiveTranscriptionText(); text && !text->empty()) hasReceivedTranscriptionText_ = true;
    rebuild();
}

void SiriOrbMetadataOverlay::rebuild() {
    const auto text = content_.normalizedLiveTranscriptionText();
    // Empty text still counts as text and keeps the view; a missing value removes it.
    if (text) {
        AnimatedTranscriptionText::Inputs inputs{*text, content_.transcriptionFontSize, content_.transcriptionStyle,
                                                 content_.transcriptionMaxWidth, TextAlignment::center, std::nullopt};
        if (!text_) {
            text_ = new AnimatedTranscriptionText(std::move(inputs), this);
            text_->show();
        } else {
            // The existing view is kept and given new inputs, so it can move on from the text it
            // already shows.
            text_->setInputs(std::move(inputs));
        }
    } else if (text_) {
        delete text_;
        text_ = nullptr;
    }
    if (content_.overlayLiquidGradientEnabled && !glass_) glass_ = liquidGradient(*this, {});
    if (!content_.overlayLiquidGradientEnabled && glass_) {
        delete glass_;
        glass_ = nullptr;
    }
    // Applied on each rebuild, not just on creation, because the state depends on whether text has
    // arrived.
    if (glass_)
        Lumaglaze{Qt::black, 0.6, hasReceivedTranscriptionText_ ? LiquidGradientState::thinking : LiquidGradientState::idle, 10, 36, 19,
                  std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, cornerRadius}
            .applyAll(*glass_);
    setVisible(content_.hasContent());
    // Tells the parent's layout that the size hint may have changed; layOut then places the
    // children within the present size.
    updateGeometry();
    layOut();
    update();
}

// A missing name has height 0, which the callers use to drop both the row and the gap beside it.
double SiriOrbMetadataOverlay::promptHeight() const {
    return content_.hasPromptName() ? measurer().lineHeight(captureLayout::promptNameFont()) : 0;
}

double SiriOrbMetadataOverlay::microphoneHeight() const {
    return content_.hasMicrophoneName() ? measurer().lineHeight(captureLayout::microphoneNameFont()) : 0;
}

// The width is the widest of the names and the text, and the height is their sum with the gaps.
// Names 14 and 12 high take 14 + 12 + 2 = 28 before spacing, text and padding.
QSize SiriOrbMetadataOverlay::sizeHint() const {
    if (!content_.hasContent()) return {0, 0};
    double width = 0, height = 0;
    if (content_.hasMetadata()) {
        if (content_.hasPromptName()) width = std::max(width, measurer().width(*content_.promptName, captureLayout::promptNameFont()));
        if (content_.hasMicrophoneName())
            width = std::max(width, measurer().width(*content_.microphoneName, captureLayout::microphoneNameFont()));
        height = promptHeight() + microphoneHeight() + (promptHeight() > 0 && microphoneHeight() > 0 ? 2 : 0);
    }
    if (text_) {
        const QSize text = text_->sizeHint();
        width = std::max(width, double(text.width()));
        height += content_.spacing() + text.height();
    }
    // The cap includes the padding: a maximum text width of 300 limits the bubble to 328, and
    // longer names are then elided.
    width = std::min(width + 2 * padding, content_.transcriptionMaxWidth + 28);
    // Rounded up, since cutting off a fraction could leave the text too little room.
    return {int(std::ceil(width)), int(std::ceil(height + 2 * padding))};
}

// The live text asks for a new layout when it commits; the bubble's own size follows it.
bool SiriOrbMetadataOverlay::event(QEvent* event) {
    // Qt posts this event when a child calls updateGeometry and the parent has no layout, so the
    // bubble has to place its children itself.
    if (event->type() == QEvent::LayoutRequest) {
        layOut();
        updateGeometry();
    }
    return QWidget::event(event);
}

void SiriOrbMetadataOverlay::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void SiriOrbMetadataOverlay::layOut() {
    const double names = promptHeight() + microphoneHeight() + (promptHeight() > 0 && microphoneHeight() > 0 ? 2 : 0);
    names_->setGeometry(rect());
    // A newly made glass view would lie on top of its siblings, so the names are raised above it
    // and the text is then raised above the names.
    names_->raise();
    names_->update();
    if (!text_) return;
    double top = padding;
    if (content_.hasMetadata()) top += names + content_.spacing();
    text_->raise();
    // The text gets its own preferred size and is centred across; the bubble does not squeeze it.
    const QSize text = text_->sizeHint();
    text_->setGeometry(int((width() - text.width()) / 2), int(top), text.width(), text.height());
}

void SiriOrbMetadataOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    const QPainterPath shape = paint::roundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius);
    // With glass present the child view supplies the background; without it the bubble paints its
    // own material and darkens it.
    if (!glass_) {
        paint::fillUltraThinMaterial(painter, shape);
        painter.fillPath(shape, paint::black(0.36));
    }
}

SiriOrbStatusOverlay::SiriOrbStatusOverlay(std::string text, QWidget* parent) : QWidget(parent), text_(std::move(text)) {
    setAttribute(Qt::WA_TranslucentBackground);
}

namespace {

constexpr double statusIconSize = 11;
constexpr double statusSpacing = 7;
constexpr double statusHorizontalPadding = 14;
constexpr double statusVerticalPadding = 8;
// Room left around the capsule for its shadow, since a widget's painting is clipped to its own
// rectangle. Measuring and painting both have to count it.
constexpr double statusShadowMargin = 12;

platform::ui::FontSpec statusFont() { return platform::ui::FontSpec::system(11.5, platform::ui::mediumWeight); }

}  // namespace

// Text 60 wide gives 11 + 7 + 60 + 28 = 106 for the capsule and 130 with the shadow margins. A
// line height of 14 gives 14 + 16 = 30, and 54 with them.
QSize SiriOrbStatusOverlay::sizeHint() const {
    const double width = statusIconSize + statusSpacing + measurer().width(text_, statusFont()) + 2 * statusHorizontalPadding;
    const double height = std::max(statusIconSize, measurer().lineHeight(statusFont())) + 2 * statusVerticalPadding;
    return {int(std::ceil(width + 2 * statusShadowMargin)), int(std::ceil(height + 2 * statusShadowMargin))};
}

void SiriOrbStatusOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsuleRect = QRectF(rect()).adjusted(statusShadowMargin, statusShadowMargin, -statusShadowMargin, -statusShadowMargin);
    const QPainterPath capsule = paint::capsule(capsuleRect);
    // The shadow goes first so that the capsule's fill lies over it.
    paint::drawShadow(painter, capsule, {paint::black(0.18), 8, QPointF(0, 3)});
    paint::fillUltraThinMaterial(painter, capsule);
    painter.fillPath(capsule, paint::white(0.08));
    const QColor ink = paint::white(0.88);
    const double iconTop = capsuleRect.center().y() - statusIconSize / 2;
    platform::ui::Icons::draw(painter, "mic.fill", QRectF(capsuleRect.left() + statusHorizontalPadding, iconTop, statusIconSize, statusIconSize),
                              ink, platform::ui::semiboldWeight);
    painter.setFont(platform::ui::qFont(statusFont()));
    painter.setPen(ink);
    // Starts after the left padding, icon and gap, the same terms that sizeHint adds up, so the
    // text fits and the right padding stays free.
    const double textLeft = capsuleRect.left() + statusHorizontalPadding + statusIconSize + statusSpacing;
    painter.drawText(QRectF(textLeft, capsuleRect.top(), capsuleRect.right() - textLeft, capsuleRect.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(text_));
    // Drawn last, over the fill. Half of the line falls outside the capsule, where the shadow
    // margin has room for it, so no inset is needed.
    paint::strokeCentred(painter, capsule, paint::white(0.18), 1);
}

}  // namespace mireluneoverlays
