/*
 * Shows one credential as a caption, a text entry and a clear button, and passes what the person
 * does there to the model. Typing, Return, the clear button and focus changes each call a model
 * method, and the model decides when the value is persisted. After an edit or a clear, refresh()
 * copies the model's text back into the entry. The flag editedSinceFocus_ joins the focus handling
 * to the concealed-secret rule: gaining focus resets it and the first edit sets it.
 */
#include <sonatrasettings/providers/CredentialInputField.h>

#include "ConcealedSecretEntry.h"
#include "ProviderViewKit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace sonatrasettings {

using namespace providerviews;

CredentialInputField::CredentialInputField(CredentialInputFieldModel model, QWidget* parent) : QWidget(parent), model_(std::move(model)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* caption = textLabel(model_.title, platform::ui::FontSpec::system(12, platform::ui::semiboldWeight));
    caption->setObjectName("caption");
    // An ignored width lets the layout squeeze a long title instead of widening the whole field to
    // fit it.
    caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(caption);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    entry_ = new QLineEdit;
    entry_->setPlaceholderText(qText(model_.unavailable.value_or(model_.prompt)));
    entry_->setEnabled(!model_.unavailable);
    entry_->setEchoMode(model_.isSecure ? QLineEdit::Password : QLineEdit::Normal);
    entry_->setAccessibleName(qText(model_.title));
    entry_->installEventFilter(this);
    row->addWidget(entry_, 1);
    strip_ = new QWidget;
    strip_->setFixedWidth(int(CredentialInputFieldModel::clearStripWidth));
    auto* stripLayout = new QHBoxLayout(strip_);
    stripLayout->setContentsMargins(0, 0, 8, 0);
    stripLayout->addStretch();
    auto* clear = new SymbolButton("xmark.circle.fill", 12, platform::ui::regularWeight, TextStyle::tertiary, "Clear this value", 18);
    clear_ = clear;
    stripLayout->addWidget(clear);
    row->addWidget(strip_);
    column->addLayout(row);

    // A secret entry shows what it holds as dots: the first edit after it takes the focus types
    // over the stored value rather than into it.
    typeOverConcealedSecret(*entry_, [this] { return model_.isSecure && !editedSinceFocus_; });
    // textEdited comes only from the person's edits, not from setText(), so refresh() can write to
    // the entry here without calling this handler again.
    connect(entry_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The concealment check runs before the edit reaches the entry, so the first edit still
        // finds false and replaces everything; later ones edit normally.
        editedSinceFocus_ = true;
        model_.userEdited(text.toStdString());
        refresh();
    });
    connect(entry_, &QLineEdit::returnPressed, this, [this] { model_.submit(); });
    connect(clear, &QAbstractButton::clicked, this, [this] {
        model_.pressClear();
        refresh();
    });
    refresh();
}

void CredentialInputField::refresh() {
    const QString text = model_.unavailable ? QString() : qText(model_.text.get());
    // setText() moves the cursor to the end and drops the undo history, so it is called only when
    // the text really differs.
    if (entry_->text() != text) entry_->setText(text);
    strip_->setVisible(model_.showsClearButton());
}

bool CredentialInputField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == entry_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        if (event->type() == QEvent::FocusIn) editedSinceFocus_ = false;
        model_.focusChanged(event->type() == QEvent::FocusIn);
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace sonatrasettings
