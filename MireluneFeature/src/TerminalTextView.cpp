/*
 * A selectable, read-only text display that offers key presses and wheel events to its container
 * first and falls back to QTextEdit when the container declines them.
 */
#include <mirelunefeature/TerminalTextView.h>

#include <mirelunefeature/TerminalContainerView.h>

#include <QKeyEvent>
#include <QWheelEvent>

namespace mirelunefeature {

TerminalTextView::TerminalTextView(TerminalContainerView* container) : QTextEdit(container), terminalContainer_(container) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setAcceptRichText(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setFocusPolicy(Qt::StrongFocus);
}

bool TerminalTextView::event(QEvent* event) {
    // Application shortcuts never take the keys the terminal wants, Ctrl-letters above all.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override makes Qt deliver the key as an ordinary press, which then reaches
        // keyPressEvent. Combinations with Meta go to the base class instead.
        if (!(key->modifiers() & Qt::MetaModifier)) {
            event->accept();
            return true;
        }
    }
    return QTextEdit::event(event);
}

void TerminalTextView::keyPressEvent(QKeyEvent* event) {
    if (terminalContainer_ && terminalContainer_->handleKeyPress(*event)) {
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void TerminalTextView::wheelEvent(QWheelEvent* event) {
    if (terminalContainer_ && terminalContainer_->handleTerminalScroll(*event)) {
        event->accept();
        return;
    }
    QTextEdit::wheelEvent(event);
}

// Refusing to move the focus lets Tab and Shift-Tab arrive in keyPressEvent like other keys, so
// they can go to the terminal.
bool TerminalTextView::focusNextPrevChild(bool) { return false; }

}  // namespace mirelunefeature
