/*
 * Covers the primary screen with a two-colour checkerboard whose colour follows from the position
 * alone, so a test can compute what to expect at a point without grabbing the desktop.
 */
#include <platform/ui/testing/PatternedDesktop.h>

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace platform::ui::testing {

namespace {
constexpr int squareSize = 16;
}

PatternedDesktop::PatternedDesktop() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnBottomHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setGeometry(QGuiApplication::primaryScreen()->geometry());
}

QColor PatternedDesktop::colourAt(QPoint global) {
    // (16, 0) gives 1 + 0, odd, so grey; (16, 16) gives 2, so white.
    return (global.x() / squareSize + global.y() / squareSize) % 2 ? QColor(0xE4, 0xE4, 0xE4) : QColor(Qt::white);
}

void PatternedDesktop::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (int y = 0; y < height(); y += squareSize)
        for (int x = 0; x < width(); x += squareSize) painter.fillRect(x, y, squareSize, squareSize, colourAt(mapToGlobal(QPoint(x, y))));
}

}  // namespace platform::ui::testing
