/*
 * Breaks text into lines for a given font and width, then paints them at a fixed line pitch. make
 * lets QTextLayout wrap each newline-separated paragraph in turn and stores the resulting strings,
 * so draw needs no further layout.
 */
#include "AutomationConsoleText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace mireluneoverlays {

AutomationWrappedText AutomationWrappedText::make(const QString& text, const QFont& font, double width, int maxLines) {
    AutomationWrappedText wrapped;
    const QFontMetricsF metrics(font);
    wrapped.lineHeight = std::ceil(metrics.lineSpacing());
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (int p = 0; p < paragraphs.size(); ++p) {
        QTextLayout layout(paragraphs[p], font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The line has no text assigned until its width is set, so this must come before its
            // start and length are read.
            line.setLineWidth(width);
            const bool isLast = maxLines > 0 && wrapped.lines.size() == maxLines - 1;
            const QString piece = paragraphs[p].mid(line.textStart(), line.textLength());
            const bool textRemains = line.textStart() + line.textLength() < paragraphs[p].size() || p + 1 < paragraphs.size();
            if (isLast && textRemains) {
                // A last line that fits but has more paragraphs after it still shows the cut.
                const QString rest = paragraphs[p].mid(line.textStart());
                // elidedText adds an ellipsis only to text that is too wide, so one is appended
                // when the rest fits. If that makes it too wide, the call below shortens it again.
                const QString shown = metrics.horizontalAdvance(rest) <= width ? rest + QStringLiteral("…") : rest;
                wrapped.lines.append(metrics.elidedText(shown, Qt::ElideRight, width));
                layout.endLayout();
                // A cut text reports the whole width it was offered, not a measured one.
                wrapped.width = width;
                return wrapped;
            }
            wrapped.lines.append(piece.trimmed().isEmpty() ? piece : piece.endsWith(QLatin1Char(' ')) ? piece.chopped(1) : piece);
            wrapped.width = std::max(wrapped.width, std::min(width, line.naturalTextWidth()));
        }
        layout.endLayout();
        // An empty paragraph still counts as a line, which keeps blank lines in the text visible.
        if (layout.lineCount() == 0) wrapped.lines.append(QString());
    }
    return wrapped;
}

void AutomationWrappedText::draw(QPainter& painter, QPointF topLeft, const QFont& font, const QColor& color) const {
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    // drawText positions by baseline, so the ascent turns each line's top into one.
    const double ascent = QFontMetricsF(font).ascent();
    for (int i = 0; i < lines.size(); ++i) painter.drawText(QPointF(topLeft.x(), topLeft.y() + i * lineHeight + ascent), lines[i]);
    painter.restore();
}

}  // namespace mireluneoverlays
