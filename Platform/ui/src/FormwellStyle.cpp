/*
 * Supplies a dark and a light palette, puts a ControlStyle over the application's style, and sets
 * palettes on single windows. Child widgets inherit a window's palette, so the scheme can differ
 * from window to window while the style is shared by the whole application.
 */
#include <platform/ui/FormwellStyle.h>

#include "ControlStyle.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QWidget>

namespace platform::ui {

QPalette FormwellStyle::palette(ColorScheme scheme) {
    // Roles not set below, such as Light to Shadow in the light branch, are left to Qt's palette
    // resolution. setColor without a group writes the active, inactive and disabled groups alike.
    QPalette palette;
    if (scheme == ColorScheme::dark) {
        palette.setColor(QPalette::Window, QColor(30, 30, 32));
        palette.setColor(QPalette::Base, QColor(38, 38, 41));
        palette.setColor(QPalette::WindowText, QColor(236, 236, 238));
        palette.setColor(QPalette::Text, QColor(236, 236, 238));
        palette.setColor(QPalette::ButtonText, QColor(236, 236, 238));
        palette.setColor(QPalette::Button, QColor(52, 52, 56));
        palette.setColor(QPalette::PlaceholderText, QColor(152, 152, 158));
        // Darker than the system blue, so that white text on a selection or a selected chip reads.
        palette.setColor(QPalette::Highlight, QColor(8, 111, 214));
        palette.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
        palette.setColor(QPalette::Link, QColor(64, 156, 255));
        // The shades styles draw frames and bevels with, so that no control keeps a light edge.
        palette.setColor(QPalette::Light, QColor(84, 84, 90));
        palette.setColor(QPalette::Midlight, QColor(68, 68, 73));
        palette.setColor(QPalette::Mid, QColor(44, 44, 47));
        palette.setColor(QPalette::Dark, QColor(24, 24, 26));
        palette.setColor(QPalette::Shadow, QColor(0, 0, 0));
    } else {
        palette.setColor(QPalette::Window, QColor(240, 240, 242));
        palette.setColor(QPalette::Base, QColor(255, 255, 255));
        palette.setColor(QPalette::WindowText, QColor(28, 28, 30));
        palette.setColor(QPalette::Text, QColor(28, 28, 30));
        palette.setColor(QPalette::ButtonText, QColor(28, 28, 30));
        palette.setColor(QPalette::Button, QColor(252, 252, 252));
        // Dark enough for 4.5:1 on the faint fills of cards, chips and banners, nested ones too.
        palette.setColor(QPalette::PlaceholderText, QColor(96, 96, 100));
        palette.setColor(QPalette::Highlight, QColor(0, 102, 214));
        palette.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
        palette.setColor(QPalette::Link, QColor(0, 88, 190));
    }
    return palette;
}

void FormwellStyle::install(QApplication& application) {
    // With a ControlStyle already in place a second call changes nothing, so proxies do not pile
    // up on each other.
    if (dynamic_cast<ControlStyle*>(QApplication::style())) return;
    // The base goes in by name, not by pointer: setStyle deletes the style it replaces, so the
    // proxy needs an instance of its own.
    application.setStyle(new ControlStyle(QApplication::style()->name()));
}

void FormwellStyle::configureMainWindow(QWidget& window) {
    window.setPalette(palette(ColorScheme::dark));
    window.setAutoFillBackground(true);
}

void FormwellStyle::applyColorScheme(QWidget& window, std::optional<ColorScheme> scheme) {
    // No scheme means the application's palette, which replaces one set here earlier.
    window.setPalette(scheme ? palette(*scheme) : QApplication::palette());
    window.setAutoFillBackground(true);
}

}  // namespace platform::ui
