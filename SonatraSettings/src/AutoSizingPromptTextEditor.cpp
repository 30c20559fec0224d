/*
 * Keeps a plain-text prompt editor as tall as its text, so it needs no scroll bars. The free
 * functions do the arithmetic on line metrics and heights, and the widget feeds them its font and
 * laid-out document. Construction, edits, refresh() and resizes all lead to updateHeight(), which
 * compares the wanted height with measuredHeight_ and acts when they differ enough. The text
 * itself lives behind the binding text_: edits write to it and refresh() reads from it.
 */
#include <sonatrasettings/AutoSizingPromptTextEditor.h>

#include <platform/ui/TextMeasurer.h>

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace sonatrasettings {
namespace {

constexpr double promptEditorFontSize = 12;
constexpr double promptEditorExtraHeight = 2;
constexpr double promptEditorMinimumLines = 3;
constexpr double promptEditorDeadBand = 0.5;

}  // namespace

// Three lines plus the extra 2, rounded up: ascent 11, descent 3 and leading 0 give 3 * 14 + 2 =
// 44.
double autoSizingPromptMinimumHeight(const PromptLineMetrics& metrics) {
    const double line = metrics.ascent + metrics.descent + metrics.leading;
    return std::ceil(promptEditorMinimumLines * line + promptEditorExtraHeight);
}

// A viewport with no width yet still gives the document a positive width to wrap to.
double autoSizingPromptLayoutWidth(double viewportWidth) { return std::max(viewportWidth, 1.0); }

double autoSizingPromptTargetHeight(const PromptLineMetrics& metrics, double laidOutHeight) {
    return std::max(autoSizingPromptMinimumHeight(metrics), std::ceil(laidOutHeight + promptEditorExtraHeight));
}

// With a current height of 44, a target of 44.5 changes nothing and 45 is taken. This also ends
// the loop in which a new height causes a resize event that measures again.
std::optional<double> autoSizingPromptHeightChange(double current, double target) {
    if (std::abs(target - current) > promptEditorDeadBand) return target;
    return std::nullopt;
}

AutoSizingPromptTextEditor::AutoSizingPromptTextEditor(platform::ui::Binding<std::string> text, QWidget* parent)
    : QTextEdit(parent), text_(std::move(text)) {
    setAcceptRichText(false);
    setUndoRedoEnabled(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    document()->setDocumentMargin(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    applyFont();
    replacingText_ = true;
    setPlainText(QString::fromStdString(text_.get()));
    replacingText_ = false;
    // measuredHeight_ needs a value before updateHeight() below, which compares against it.
    measuredHeight_ = autoSizingPromptMinimumHeight(lineMetrics());
    setFixedHeight(static_cast<int>(measuredHeight_));
    connect(this, &QTextEdit::textChanged, this, &AutoSizingPromptTextEditor::textEdited);
    updateHeight();
}

void AutoSizingPromptTextEditor::refresh() {
    const auto text = QString::fromStdString(text_.get());
    // Replacing the text resets the cursor and the undo history, so equal text is left alone.
    if (toPlainText() != text) {
        // setPlainText() emits textChanged; the flag keeps textEdited() from writing the same text
        // back to the binding.
        replacingText_ = true;
        setPlainText(text);
        replacingText_ = false;
    }
    applyFont();
    updateHeight();
}

void AutoSizingPromptTextEditor::updateHeight() {
    // The wrap width must be set before the height is read, because it decides how many lines
    // there are.
    document()->setTextWidth(autoSizingPromptLayoutWidth(viewport()->width()));
    const double laidOut = document()->documentLayout()->documentSize().height();
    const auto change = autoSizingPromptHeightChange(measuredHeight_, autoSizingPromptTargetHeight(lineMetrics(), laidOut));
    if (!change) return;
    measuredHeight_ = *change;
    // Both possible targets come out of std::ceil, so the cast drops no fraction.
    setFixedHeight(static_cast<int>(measuredHeight_));
    updateGeometry();
}

QSize AutoSizingPromptTextEditor::sizeHint() const {
    return {QTextEdit::sizeHint().width(), static_cast<int>(measuredHeight_)};
}

QSize AutoSizingPromptTextEditor::minimumSizeHint() const {
    return {0, static_cast<int>(autoSizingPromptMinimumHeight(lineMetrics()))};
}

void AutoSizingPromptTextEditor::resizeEvent(QResizeEvent* event) {
    QTextEdit::resizeEvent(event);
    updateHeight();
}

void AutoSizingPromptTextEditor::applyFont() {
    const auto font = platform::ui::qFont(platform::ui::FontSpec::system(promptEditorFontSize));
    if (this->font() != font) setFont(font);
    document()->setDefaultFont(font);
}

void AutoSizingPromptTextEditor::textEdited() {
    if (!replacingText_) text_.set(toPlainText().toStdString());
    updateHeight();
}

PromptLineMetrics AutoSizingPromptTextEditor::lineMetrics() const {
    const QFontMetricsF metrics(font());
    return {metrics.ascent(), metrics.descent(), metrics.leading()};
}

}  // namespace sonatrasettings
