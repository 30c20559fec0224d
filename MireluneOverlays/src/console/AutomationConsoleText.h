#pragma once

#include <platform/ui/TextMeasurer.h>

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <string>

class QPainter;

namespace mireluneoverlays {

// Text wrapped at a width into at most `maxLines` lines (0: no limit), the last one cut with an
// ellipsis when text remains.
struct AutomationWrappedText {
    QStringList lines;
    double lineHeight = 0;
    double width = 0;  // of the widest line

    static AutomationWrappedText make(const QString& text, const QFont& font, double width, int maxLines);
    double height() const { return lines.size() * lineHeight; }
    void draw(QPainter& painter, QPointF topLeft, const QFont& font, const QColor& color) const;
};

inline QString consoleText(const std::string& text) { return QString::fromStdString(text); }

}  // namespace mireluneoverlays
