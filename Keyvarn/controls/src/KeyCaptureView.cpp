/*
 * An invisible widget of zero size that holds the keyboard focus and feeds Qt key events to the
 * capture engine while it records. At other times events get QWidget's usual handling.
 */
#include <keyvarn/controls/KeyCaptureView.h>

#include <platform/ui/KeyEventTranslation.h>

#include <QKeyEvent>

namespace keyvarn {

KeyCaptureView::KeyCaptureView(KeyCaptureEngine& engine, QWidget* parent) : QWidget(parent), engine_(engine) {
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(0, 0);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

bool KeyCaptureView::event(QEvent* event) {
    // Accepting the override makes Qt deliver the keys as a normal key press; otherwise a matching
    // shortcut of the application would fire instead of being recorded.
    if (event->type() == QEvent::ShortcutOverride && engine_.isRecording()) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void KeyCaptureView::keyPressEvent(QKeyEvent* event) {
    const auto translated = platform::ui::tapEventFromKeyEvent(*event);
    if (!translated || !engine_.isRecording()) return QWidget::keyPressEvent(event);
    if (translated->type == platform::TapEvent::flagsChanged)
        engine_.flagsChanged(*translated);
    else
        engine_.performKeyEquivalent(*translated);
}

void KeyCaptureView::keyReleaseEvent(QKeyEvent* event) {
    const auto translated = platform::ui::tapEventFromKeyEvent(*event);
    if (!translated || !engine_.isRecording()) return QWidget::keyReleaseEvent(event);
    engine_.flagsChanged(*translated);
}

}  // namespace keyvarn
