/*
 * Draws transcription text with a caret behind it, either token by token through a flow layout or
 * as one wrapped paragraph, whichever the model's showsTokens selects. Text comes in through
 * setInputs and goes to the model, which decides when it is displayed; the model's callback then
 * asks for new geometry and a repaint. sizeHint and paintEvent branch on the same condition and
 * use the same font and spacing, so the measured size suits what is drawn. No text reaches the
 * model before the first show.
 */
#include <mireluneoverlays/AnimatedTranscriptionText.h>

#include <mireluneoverlays/VoiceCaptureOverlayLayout.h>

#include <platform/ui/Appearance.h>
#include <platform/ui/Paint.h>
#include <platform/ui/TextMeasurer.h>

#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace mireluneoverlays {

namespace {

using platform::Size;

constexpr double caretWidth = 1.3;
double caretHeight(double fontSize) { return fontSize * 0.95; }

QString qText(const std::string& text) { return QString::fromStdString(text); }

platform::ui::FontSpec caretGlyphFont(double fontSize) {
    return {"System", fontSize * 0.92, platform::ui::mediumWeight, true};
}

Qt::Alignment qAlignment(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::leading: return Qt::AlignLeft;
    case TextAlignment::center: return Qt::AlignHCenter;
    case TextAlignment::trailing: return Qt::AlignRight;
    }
    return Qt::AlignHCenter;
}

// The transcript and the caret glyph as one laid-out paragraph, its own line breaks kept.
struct BulkParagraph {
    QTextLayout layout;
    double height = 0;
};

// Lays the text and the caret glyph out together, so the caret wraps along with the last words.
// Line feeds become line separators because a QTextLayout holds a single paragraph and would not
// break at a plain line feed.
void layOut(BulkParagraph& paragraph, const std::string& text, double fontSize, const QColor& color, TextAlignment alignment, double width) {
    const QString caret = qText(platform::ui::localized("\u258D"));
    QString all = qText(text) + caret;
    all.replace(QLatin1Char('\n'), QChar::LineSeparator);
    paragraph.layout.setText(all);
    paragraph.layout.setFont(platform::ui::qFont(VoiceCaptureOverlayLayout::measuringFont(fontSize)));
    QTextOption option(qAlignment(alignment));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    paragraph.layout.setTextOption(option);
    QTextCharFormat caretFormat;
    caretFormat.setFont(platform::ui::qFont(caretGlyphFont(fontSize)));
    QColor caretColor = color;
    caretColor.setAlphaF(float(color.alphaF() * AnimatedTranscriptionTextModel::bulkCaretOpacity(platform::ui::reduceMotion())));
    caretFormat.setForeground(caretColor);
    // The caret's format covers only the tail of the string: with 10 units of text and a caret of
    // one unit, it starts at 11 - 1 = 10 and has length 1.
    paragraph.layout.setFormats({{int(all.size() - caret.size()), int(caret.size()), caretFormat}});
    paragraph.layout.beginLayout();
    double y = 0;
    // Each line starts where the one before it ended: three lines of height 20 lie at 0, 20 and 40
    // and leave y at 60. createLine returns an invalid line once the text is used up, which ends
    // the loop.
    for (QTextLine line = paragraph.layout.createLine(); line.isValid(); line = paragraph.layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    paragraph.layout.endLayout();
    paragraph.height = std::ceil(y);
}

}  // namespace

AnimatedTranscriptionText::AnimatedTranscriptionText(Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), model_([this] {
          updateGeometry();
          update();
      }) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(qText(inputs_.text));
}

void AnimatedTranscriptionText::setInputs(Inputs inputs) {
    const bool textChanged = inputs.text != inputs_.text;
    inputs_ = std::move(inputs);
    setAccessibleName(qText(inputs_.text));
    // Before the first show the text is only stored, and showEvent hands the latest one over. A
    // change of font, colour or width alone leaves the model untouched and needs just the geometry
    // and repaint below.
    if (textChanged && appeared_) model_.scheduleDisplayUpdate(inputs_.text);
    updateGeometry();
    update();
}

void AnimatedTranscriptionText::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // appeared_ stays true after a hide, so the model is started once and a text set while the
    // widget is hidden still reaches it through setInputs.
    if (appeared_) return;
    appeared_ = true;
    model_.appear(inputs_.text);
}

void AnimatedTranscriptionText::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    model_.disappear();
}

// The slack widens the wrapping width beyond maxWidth: a maxWidth of 300 with an override of 8
// gives 308.
double AnimatedTranscriptionText::frameWidth() const { return inputs_.maxWidth + model_.slack(inputs_.wrapSlackOverride); }

// Returns one size for each token, in token order, and the caret's size last. paintTokens depends
// on this order: it pairs frames with tokens by index and takes the last frame as the caret, so
// the list is not empty even without tokens.
std::vector<Size> AnimatedTranscriptionText::subviewSizes() const {
    const auto& measurer = platform::ui::TextMeasurer::shared();
    const auto font = VoiceCaptureOverlayLayout::measuringFont(inputs_.fontSize);
    std::vector<Size> sizes;
    for (const auto& token : model_.renderState().tokens) sizes.push_back({measurer.width(token.text, font), measurer.lineHeight(font)});
    sizes.push_back({caretWidth, caretHeight(inputs_.fontSize)});
    return sizes;
}

// The width is the full frame width even for a short text, since the alignment is worked out
// within it; only the height comes from the layout.
Size AnimatedTranscriptionText::bulkSize() const {
    BulkParagraph paragraph;
    layOut(paragraph, model_.displayedText(), inputs_.fontSize, inputs_.style.textColor, inputs_.alignment, frameWidth());
    return {frameWidth(), paragraph.height};
}

QSize AnimatedTranscriptionText::sizeHint() const {
    if (!model_.showsTokens()) {
        const Size size = bulkSize();
        return {int(std::ceil(size.width)), int(std::ceil(size.height))};
    }
    // paintTokens builds its flow from the same values. A change made in one place only would let
    // the tokens wrap differently from the size reported here.
    const TranscriptionTokenFlowLayout flow{model_.tokenSpacing(), 3, model_.slack(inputs_.wrapSlackOverride), inputs_.alignment, 2};
    const Size size = flow.sizeThatFits(frameWidth(), subviewSizes());
    // Sizes are rounded up so that a fraction is not cut off: a height of 40.2 becomes 41.
    return {int(std::ceil(std::min(size.width, frameWidth()))), int(std::ceil(size.height))};
}

void AnimatedTranscriptionText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (model_.showsTokens())
        paintTokens(painter);
    else
        paintBulk(painter);
}

void AnimatedTranscriptionText::paintTokens(QPainter& painter) {
    const TranscriptionTokenFlowLayout flow{model_.tokenSpacing(), 3, model_.slack(inputs_.wrapSlackOverride), inputs_.alignment, 2};
    const auto sizes = subviewSizes();
    const auto frames = flow.placeSubviews({{0, 0}, {double(width()), double(height())}}, sizes);
    painter.setFont(platform::ui::qFont(VoiceCaptureOverlayLayout::measuringFont(inputs_.fontSize)));
    painter.setPen(inputs_.style.textColor);
    const auto& tokens = model_.renderState().tokens;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const auto& frame = frames[i];
        painter.drawText(QRectF(frame.origin.x, frame.origin.y, frame.size.width + 1, frame.size.height), Qt::AlignLeft | Qt::AlignVCenter,
                         qText(tokens[i].text));
    }
    // The caret sits one point higher than its layout place.
    const auto& caret = frames.back();
    painter.fillPath(platform::ui::Paint::capsule(QRectF(caret.origin.x, caret.origin.y - 1, caret.size.width, caret.size.height)),
                     inputs_.style.textColor);
}

// The paragraph is laid out again with the arguments bulkSize uses, so its line breaks match the
// reported height. The pen colours the transcript, while the caret keeps the colour set in its own
// format.
void AnimatedTranscriptionText::paintBulk(QPainter& painter) {
    BulkParagraph paragraph;
    layOut(paragraph, model_.displayedText(), inputs_.fontSize, inputs_.style.textColor, inputs_.alignment, frameWidth());
    painter.setPen(inputs_.style.textColor);
    paragraph.layout.draw(&painter, QPointF(0, 0));
}

}  // namespace mireluneoverlays
