#include <platform/ui/FormwellStyle.h>

#include <QPalette>
#include <QWidget>

namespace platform::ui {

void FormwellStyle::configureMainWindow(QWidget& window) {
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(30, 30, 32));
    palette.setColor(QPalette::Base, QColor(38, 38, 41));
    palette.setColor(QPalette::WindowText, QColor(236, 236, 238));
    palette.setColor(QPalette::Text, QColor(236, 236, 238));
    palette.setColor(QPalette::ButtonText, QColor(236, 236, 238));
    palette.setColor(QPalette::Button, QColor(52, 52, 56));
    palette.setColor(QPalette::Highlight, QColor(10, 132, 255));
    palette.setColor(QPalette::Link, QColor(64, 156, 255));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
}

}  // namespace platform::ui
