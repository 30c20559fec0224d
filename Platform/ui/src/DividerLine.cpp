/*
 * Makes a one-colour separator line from a plain QFrame in the palette's Mid role, handed over
 * without a parent.
 */
#include <platform/ui/DividerLine.h>

#include <QFrame>

namespace platform::ui {

QFrame* dividerLine(Qt::Orientation orientation) {
    auto* line = new QFrame;
    line->setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

}  // namespace platform::ui
