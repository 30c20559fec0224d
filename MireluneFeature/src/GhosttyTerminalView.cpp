/*
 * Shows a terminal session in a container that fills this widget edge to edge and takes its focus,
 * or a plain black panel when there is no session.
 */
#include <mirelunefeature/GhosttyTerminalView.h>

#include <mirelunefeature/TerminalContainerView.h>

#include <QVBoxLayout>

namespace mirelunefeature {

GhosttyTerminalView::GhosttyTerminalView(GhosttyTerminalSession* session, double fontSize, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!session) {
        QPalette black = palette();
        black.setColor(QPalette::Window, Qt::black);
        setPalette(black);
        setAutoFillBackground(true);
        return;
    }
    container_ = new TerminalContainerView(this);
    layout->addWidget(container_);
    // Set before the session, because setSession measures the cell for its size report.
    container_->setFontSize(fontSize);
    container_->setSession(session);
    setFocusProxy(container_);
}

}  // namespace mirelunefeature
