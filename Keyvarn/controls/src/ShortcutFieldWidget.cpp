/*
 * Puts a shortcut field on screen as a capture row and hands the row a new snapshot at each
 * reported change. For as long as the field has a recorder, a key capture view on the recorder's
 * engine exists beside the row and is given the keyboard focus.
 */
#include <keyvarn/controls/ShortcutFieldWidget.h>

#include <keyvarn/controls/KeyCaptureView.h>
#include <keyvarn/controls/KeyvarnEnvironment.h>
#include <keyvarn/controls/ShortcutCaptureFieldWidget.h>

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace keyvarn {

// field_ must be declared before row_, whose initialiser takes the first snapshot from it.
ShortcutFieldWidget::ShortcutFieldWidget(platform::ui::Binding<std::optional<ShortcutKey>> shortcut, bool distinguishModifierSides,
                                         std::string assignShortcutTitle, KeyCaptureEngine::Sources sources, QWidget* parent)
    : QWidget(parent), field_(std::move(shortcut), distinguishModifierSides, std::move(assignShortcutTitle), std::move(sources)),
      row_(new ShortcutCaptureFieldWidget(field_.captureField(), this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(row_);
    field_.changed = [this] { refresh(); };
    field_.makeFirstResponder = [self = QPointer<ShortcutFieldWidget>(this)] {
        if (self && self->captureView_) self->captureView_->setFocus(Qt::OtherFocusReason);
    };
}

// Cleared first, so a change reported during teardown cannot call refresh() on a half-destroyed
// widget.
ShortcutFieldWidget::~ShortcutFieldWidget() { field_.changed = nullptr; }

void ShortcutFieldWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The style can come from an ancestor, which may not be in place at construction, so it is
    // read at each show.
    field_.setCaptureInProgressUserDefaultsKey(keyvarnStyle(*this).captureInProgressUserDefaultsKey);
}

void ShortcutFieldWidget::refresh() {
    auto* recorder = field_.recorder();
    if (recorder && !captureView_) {
        captureView_ = new KeyCaptureView(recorder->engine(), this);
        captureView_->show();
        // The first focus request came with the recorder's first refresh, before this widget.
        QTimer::singleShot(0, captureView_, [view = QPointer<KeyCaptureView>(captureView_)] {
            if (view) view->setFocus(Qt::OtherFocusReason);
        });
    } else if (!recorder && captureView_) {
        captureView_->hide();
        // Deferred, since the change may come from a key event this view is still handling.
        captureView_->deleteLater();
        captureView_ = nullptr;
    }
    row_->setField(field_.captureField());
}

}  // namespace keyvarn
