#pragma once

#include "../DebuggerColors.h"

#include <platform/ui/Paint.h>
#include <platform/ui/TextMeasurer.h>

#include <QFont>
#include <QPainter>
#include <QPalette>

#include <string>

class QLabel;
class QWidget;

namespace sonatrasettings::HistoryLook {

// Colours of the history and statistics pages that keep 4.5:1 against the window in both
// appearances; the others are the debuggers'.
inline QColor orange(const QPalette& palette) { return DebuggerColors::isDark(palette) ? QColor(255, 159, 10) : QColor(168, 78, 0); }
inline QColor teal(const QPalette& palette) { return DebuggerColors::isDark(palette) ? QColor(64, 200, 224) : QColor(0, 130, 153); }
inline QColor indigo(const QPalette& palette) { return DebuggerColors::isDark(palette) ? QColor(125, 122, 255) : QColor(88, 86, 214); }

inline QFont font(double size, int weight = platform::ui::regularWeight) { return platform::ui::qFont(platform::ui::FontSpec::system(size, weight)); }
inline QFont captionFont() { return font(10); }
inline QFont caption2Font() { return font(9); }

// The colour `color` at `opacity` shows over `background`, moved towards black (on a light
// page) or white (on a dark one) until it keeps 4.5:1 against that background. The cloud's
// gradient and its faint rare words would otherwise fall below it on the light page.
QColor readable(const QColor& color, double opacity, const QColor& background);
// The card fill over the window, the background the cards' texts stand on.
QColor cardBackground(const QPalette& palette);

inline constexpr double cardPadding = 12;
inline constexpr double cardCornerRadius = 8;

// Every card and panel of the statistics page: a faint fill with a hairline outline.
inline void paintCard(QPainter& painter, const QRectF& rect, const QPalette& palette) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = platform::ui::Paint::roundedRect(rect.adjusted(0.25, 0.25, -0.25, -0.25), cardCornerRadius);
    painter.fillPath(shape, DebuggerColors::faint(palette, 0.045));
    platform::ui::Paint::strokeCentred(painter, shape, DebuggerColors::faint(palette, 0.08), 0.5);
}

// A settings row of these pages: the title over its detail, which wraps if `detailWraps`, with
// `control` on the trailing side.
QWidget* controlRow(const std::string& title, const std::string& detail, bool detailWraps, QWidget* control);

// A row that says what stops the history (its saves or its opening) in `text`, with a warning
// sign; hidden until shown.
QWidget* failureRow(QLabel*& text);

}  // namespace sonatrasettings::HistoryLook
