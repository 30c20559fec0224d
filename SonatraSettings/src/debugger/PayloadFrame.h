/*
 * Provides the scroll area that payload text sits in, and a helper that recolours a widget's text
 * through its palette. The frame's own shape and the viewport's fill are turned off, so the
 * rounded background painted here is what shows behind the content.
 */
#pragma once

#include "DebuggerColors.h"

#include <platform/ui/Paint.h>

#include <QPainter>
#include <QScrollArea>

namespace sonatrasettings {

// A scroll view over the payloads' faint rounded background with its outline.
class PayloadFrame final : public QScrollArea {
public:
    explicit PayloadFrame(QWidget* parent = nullptr) : QScrollArea(parent) {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        viewport()->setAutoFillBackground(false);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            // A scroll area has to be painted through its viewport. The enclosing braces end this
            // painter before the base class handles the same event.
            QPainter painter(viewport());
            painter.setRenderHint(QPainter::Antialiasing);
            // Insetting by half a pixel keeps the centred outline inside the viewport: at a width
            // of 100 it runs from 0.5 to 99.5.
            const auto path = platform::ui::Paint::roundedRect(QRectF(viewport()->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5);
            painter.fillPath(path, DebuggerColors::faint(palette(), 0.02));
            platform::ui::Paint::strokeCentred(painter, path, DebuggerColors::faint(palette(), 0.065), 0.5);
        }
        QScrollArea::paintEvent(event);
    }
};

// A label's text colour.
inline void setTextColor(QWidget& widget, const QColor& color) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, color);
    // Labels draw with WindowText and buttons with ButtonText, so setting both lets one helper
    // serve either.
    palette.setColor(QPalette::ButtonText, color);
    widget.setPalette(palette);
}

}  // namespace sonatrasettings
