#include <platform/ui/FormwellStyle.h>

#include <QPalette>
#include <QWidget>

namespace platform::ui {

QPalette FormwellStyle::darkPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(30, 30, 32));
    palette.setColor(QPalette::Base, QColor(38, 38, 41));
    palette.setColor(QPalette::WindowText, QColor(236, 236, 238));
    palette.setColor(QPalette::Text, QColor(236, 236, 238));
    palette.setColor(QPalette::ButtonText, QColor(236, 236, 238));
    palette.setColor(QPalette::Button, QColor(52, 52, 56));
    palette.setColor(QPalette::Highlight, QColor(10, 132, 255));
    palette.setColor(QPalette::Link, QColor(64, 156, 255));
    return palette;
}

QPalette FormwellStyle::lightPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(236, 236, 238));
    palette.setColor(QPalette::Base, QColor(255, 255, 255));
    palette.setColor(QPalette::WindowText, QColor(28, 28, 30));
    palette.setColor(QPalette::Text, QColor(28, 28, 30));
    palette.setColor(QPalette::ButtonText, QColor(28, 28, 30));
    palette.setColor(QPalette::Button, QColor(246, 246, 248));
    palette.setColor(QPalette::Highlight, QColor(0, 102, 204));
    palette.setColor(QPalette::Link, QColor(0, 88, 176));
    return palette;
}

void FormwellStyle::configureMainWindow(QWidget& window) {
    window.setPalette(darkPalette());
    window.setAutoFillBackground(true);
}

}  // namespace platform::ui
