/*
 * Shows one custom header of an AI provider as an editable row with its name, a secret switch, a
 * remove button and one of two value fields. Edits go out through the bindings, and refresh copies
 * the bindings' values back into the widgets, so the bindings decide what the row shows. Saving a
 * secret and removing the header are left to the two callbacks.
 */
#include <sonatrasettings/aiproviders/AIProviderCustomHeaderRow.h>

#include <sonatrasettings/aiproviders/AIProvidersSettingsPageModel.h>

#include "../providers/ConcealedSecretEntry.h"
#include "../providers/ProviderViewKit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace sonatrasettings {

namespace kit = providerviews;
using platform::ui::FontSpec;

namespace {

QLineEdit* headerField(const std::string& placeholderKey, bool monospaced) {
    auto* field = new QLineEdit;
    field->setPlaceholderText(kit::qText(kit::localizedText(placeholderKey)));
    FontSpec font = FontSpec::system(11);
    font.monospaced = monospaced;
    field->setFont(platform::ui::qFont(font));
    return field;
}

// setText moves the cursor to the end and clears the undo history, so a field that already shows
// the text is left alone. Without the test, a refresh in the middle of typing would move the
// cursor.
void showHeaderText(QLineEdit& field, const std::string& text) {
    if (field.text().toStdString() != text) field.setText(kit::qText(text));
}

}  // namespace

AIProviderCustomHeaderRow::AIProviderCustomHeaderRow(keelbase::AIProviderCustomHeader header, platform::ui::Binding<std::string> valueDraft,
                                                     platform::ui::Binding<std::string> nameBinding,
                                                     platform::ui::Binding<std::string> nonSecretValueBinding,
                                                     platform::ui::Binding<bool> isSecretBinding, std::function<void()> saveSecret,
                                                     std::function<void()> deleteHeader, QWidget* parent)
    : QWidget(parent),
      header_(std::move(header)),
      valueDraft_(std::move(valueDraft)),
      name_(std::move(nameBinding)),
      nonSecretValue_(std::move(nonSecretValueBinding)),
      isSecret_(std::move(isSecretBinding)),
      nameField_(headerField("AIProviders.CustomHeaderPlaceholder", true)),
      secretSwitch_(new QCheckBox(kit::qText(kit::localizedText("AIProviders.SecretTitle")))),
      removeButton_(new kit::SymbolButton("trash", 13, platform::ui::regularWeight, kit::TextStyle::secondary,
                                          kit::localizedText("AIProviders.RemoveCustomHeaderHelp"))),
      secretValueField_(headerField("AIProviders.SecretValuePlaceholder", false)),
      valueField_(headerField("AIProviders.ValuePlaceholder", false)) {
    // The widgets were created without a parent; they become children of this row once their
    // layouts are attached to it, and are deleted with it.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 10, 4, 10);
    column->setSpacing(8);
    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    nameField_->setMaximumWidth(170);
    secretSwitch_->setFont(platform::ui::qFont(FontSpec::system(11)));
    first->addWidget(nameField_);
    first->addWidget(secretSwitch_);
    first->addStretch(1);
    first->addWidget(removeButton_);
    column->addLayout(first);
    secretValueField_->setEchoMode(QLineEdit::Password);
    column->addWidget(secretValueField_);
    column->addWidget(valueField_);

    // textEdited fires for the user's typing and not for setText, so refresh can fill the fields
    // without writing back into the bindings.
    connect(nameField_, &QLineEdit::textEdited, this, [this](const QString& text) { name_.set(text.toStdString()); });
    connect(valueField_, &QLineEdit::textEdited, this, [this](const QString& text) { nonSecretValue_.set(text.toStdString()); });
    // The lambda reads the draft anew on each call, so the answer follows the draft as it changes.
    typeOverConcealedSecret(*secretValueField_, [this] { return valueDraft_.get() == AIProvidersSettingsPageModel::apiKeyMaskString; });
    // The draft may keep less than the field shows (what was typed over the mask), and the field
    // shows the draft.
    connect(secretValueField_, &QLineEdit::textEdited, this, [this](const QString& text) {
        valueDraft_.set(text.toStdString());
        showHeaderText(*secretValueField_, valueDraft_.get());
    });
    // In this row only Return runs the save callback; typing just changes the draft.
    connect(secretValueField_, &QLineEdit::returnPressed, this, [save = std::move(saveSecret)] { save(); });
    // clicked, unlike toggled, is not sent by setChecked, so refresh cannot set off this handler.
    // The refresh swaps the value fields and also puts the switch back if the binding kept its old
    // value.
    connect(secretSwitch_, &QCheckBox::clicked, this, [this](bool on) {
        isSecret_.set(on);
        refresh();
    });
    connect(static_cast<QAbstractButton*>(removeButton_), &QAbstractButton::clicked, this, [remove = std::move(deleteHeader)] { remove(); });
    refresh();
}

// Both value fields are filled, the hidden one too, so that flipping the switch shows a current
// text.
void AIProviderCustomHeaderRow::refresh() {
    showHeaderText(*nameField_, name_.get());
    const bool secret = isSecret_.get();
    secretSwitch_->setChecked(secret);
    secretValueField_->setVisible(secret);
    valueField_->setVisible(!secret);
    showHeaderText(*secretValueField_, valueDraft_.get());
    showHeaderText(*valueField_, nonSecretValue_.get());
}

}  // namespace sonatrasettings
