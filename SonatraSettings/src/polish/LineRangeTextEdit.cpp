#include "LineRangeTextEdit.h"

#include <platform/ui/TextMeasurer.h>

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace sonatrasettings::polish {

LineRangeTextEdit::LineRangeTextEdit(platform::ui::Binding<std::string> text, const std::string& placeholder, int minimumLines,
                                     int maximumLines, QWidget* parent)
    : QPlainTextEdit(parent), text_(std::move(text)), minimumLines_(minimumLines), maximumLines_(maximumLines) {
    setFont(platform::ui::qFont(platform::ui::FontSpec::system(13)));
    setPlaceholderText(QString::fromStdString(placeholder));
    setTabChangesFocus(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setPlainText(QString::fromStdString(text_.get()));
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!refreshing_) text_.set(toPlainText().toStdString());
        fitHeight();
    });
    fitHeight();
}

void LineRangeTextEdit::refresh() {
    const auto text = QString::fromStdString(text_.get());
    if (text == toPlainText()) return;
    refreshing_ = true;
    setPlainText(text);
    refreshing_ = false;
}

// The plain-text layout reports its document height in lines, wrapped lines included.
int LineRangeTextEdit::shownLines() const {
    const int lines = static_cast<int>(std::ceil(document()->documentLayout()->documentSize().height()));
    return std::clamp(lines, minimumLines_, maximumLines_);
}

void LineRangeTextEdit::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    fitHeight();
}

// A line is as tall as the layout makes it, which can exceed the font's line spacing; the view
// counts a line as shown only when it fits a point inside the margin.
void LineRangeTextEdit::fitHeight() {
    const auto* layout = document()->firstBlock().layout();
    const double line = layout && layout->lineCount() > 0 ? std::ceil(layout->lineAt(0).height()) : fontMetrics().lineSpacing();
    const auto margins = contentsMargins();
    const double chrome = 2 * (document()->documentMargin() + frameWidth()) + margins.top() + margins.bottom() + 1;
    const int height = static_cast<int>(std::ceil(shownLines() * line + chrome));
    if (height != this->height()) setFixedHeight(height);
}

}  // namespace sonatrasettings::polish
