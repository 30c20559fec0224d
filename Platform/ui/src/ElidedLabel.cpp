/*
 * Keeps the whole text in full_ and shows as much of it as fits. Each resize or new text shortens
 * full_ afresh, not the text already cut, so a label that widens gets its words back.
 */
#include <platform/ui/ElidedLabel.h>

#include <QResizeEvent>

namespace platform::ui {

ElidedLabel::ElidedLabel(QString text, Qt::TextElideMode mode, QWidget* parent) : QLabel(parent), full_(std::move(text)), mode_(mode) {
    // The ignored width keeps the label's text, which changes with each cut, from steering the
    // layout.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setText(full_);
}

void ElidedLabel::setFullText(QString text) {
    full_ = std::move(text);
    if (showsFullTextAsToolTip_) setToolTip(full_);
    elide(width());
}

void ElidedLabel::setShowsFullTextAsToolTip(bool shows) {
    showsFullTextAsToolTip_ = shows;
    setToolTip(shows ? full_ : QString());
}

QSize ElidedLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide(event->size().width());
}

void ElidedLabel::elide(int width) { setText(fontMetrics().elidedText(full_, mode_, width)); }

}  // namespace platform::ui
