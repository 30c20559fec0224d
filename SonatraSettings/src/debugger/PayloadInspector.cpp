/*
 * Shows one payload, with an optional error above it, in a scrolling frame under a floating copy
 * button. New content goes through the setter, which redraws the labels and then refreshes the
 * button; the owner also calls refresh directly when the copied flag behind the binding may have
 * changed. The last drawn flag is kept as an optional, and its empty state means that the button
 * must be drawn again whatever the flag says.
 */
#include <sonatrasettings/debugger/PayloadInspector.h>

#include "MonospacedText.h"
#include "PayloadFrame.h"
#include "ToneLabel.h"
#include "SonatraSettingsStrings.h"

#include <platform/ui/Icons.h>

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace sonatrasettings {

PayloadInspector::PayloadInspector(std::optional<std::string> payload, std::optional<std::string> error, platform::ui::Binding<bool> copied,
                                   std::function<void()> onCopy, QWidget* parent)
    : QWidget(parent), copied_(std::move(copied)), error_(new ToneLabel), text_(new ToneLabel), copyButton_(new QPushButton(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* frame = new PayloadFrame;
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(9, 9, 9, 9);
    column->setSpacing(10);
    for (QLabel* label : {error_, text_}) {
        label->setFont(monospacedFont());
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        column->addWidget(label);
    }
    error_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    error_->setContentsMargins(0, 0, 0, 4);
    setTone(error_, ToneLabel::Tone::red);
    column->addStretch(1);
    frame->setWidget(content);
    layout->addWidget(frame);

    copyButton_->setFont(smallSemiboldFont());
    copyButton_->setCursor(Qt::PointingHandCursor);
    connect(copyButton_, &QPushButton::clicked, this, [onCopy = std::move(onCopy)] {
        if (onCopy) onCopy();
    });
    // Comes after all the widgets are built, because it fills the labels and also styles and
    // places the button.
    setContent(payload, error);
}

// The debugger hands the payloads on at every change of its model; only new ones are drawn.
void PayloadInspector::setContent(const std::optional<std::string>& payload, const std::optional<std::string>& error) {
    // During construction shownCopied_ is still empty, so the placeholder gets drawn even though a
    // missing payload and error equal the initial members.
    if (shownCopied_ && payload == payload_ && error == shownError_) return;
    payload_ = payload;
    shownError_ = error;
    // An empty error string is treated like no error, and the label is hidden so that it takes no
    // space.
    const bool showsError = error && !error->empty();
    error_->setVisible(showsError);
    error_->setText(QString::fromStdString(showsError ? *error : ""));
    text_->setText(QString::fromStdString(payload.value_or(localized("VoiceDebugger.NoPayloadPlaceholder"))));
    setTone(text_, payload ? ToneLabel::Tone::primary : ToneLabel::Tone::secondary);
    refresh();
}

void PayloadInspector::refresh() {
    // Stands before the early return because the payload can come or go while the copied flag
    // stays the same.
    copyButton_->setVisible(payload_.has_value());
    const bool copied = copied_.get();
    if (shownCopied_ == copied) return;
    shownCopied_ = copied;
    const QColor tint = copied ? DebuggerColors::green(palette()) : DebuggerColors::secondary(palette());
    copyButton_->setText(QString::fromStdString(localized(copied ? "VoiceDebugger.CopiedButton" : "VoiceDebugger.CopyButton")));
    copyButton_->setIcon(platform::ui::Icons::icon(copied ? "checkmark" : "doc.on.doc", tint, 12, 2));
    setTextColor(*copyButton_, copied ? tint : DebuggerColors::primary(palette()));
    // The two titles differ in width, so the button is resized first and then moved, as its
    // position depends on its width.
    copyButton_->adjustSize();
    placeCopyButton();
}

QString PayloadInspector::shownText() const { return text_->text(); }

std::optional<QString> PayloadInspector::shownError() const {
    if (error_->isHidden()) return std::nullopt;
    return error_->text();
}

void PayloadInspector::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        // The tints were computed from the old palette. Clearing the flag gets refresh past its
        // early return; it recolours only the button's palette, so this event does not trigger
        // itself.
        shownCopied_.reset();
        refresh();
    }
}

void PayloadInspector::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCopyButton();
}

void PayloadInspector::placeCopyButton() {
    // The button is in no layout, so it is placed by hand 8 pixels from the top and right: with a
    // width of 300 and a button of 70, x is 222.
    copyButton_->move(width() - copyButton_->width() - 8, 8);
    // The button was made a child before the frame was, so without this the frame would lie over
    // it.
    copyButton_->raise();
}

}  // namespace sonatrasettings
