/*
 * Lets the person pick a cloud model from a combo box or type a custom id in the field beside it.
 * Choosing a row writes through the model and then calls refresh(), which reads the model back to
 * set the row, the picker's width and the field's visibility; typing only writes.
 */
#include <sonatrasettings/providers/TranscriptionCloudModelPickers.h>

#include "ProviderViewKit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace sonatrasettings {

using namespace providerviews;

TranscriptionCloudModelPickers::TranscriptionCloudModelPickers(TranscriptionCloudModelPickersModel model, QWidget* parent)
    : QWidget(parent), model_(std::move(model)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (!model_.isShown()) {
        setVisible(false);
        // No controls are built past this point, which is why refresh() checks picker_ first.
        return;
    }
    model_.refreshCustomEditing();
    column->addWidget(textLabel("Model", platform::ui::FontSpec::system(12, platform::ui::semiboldWeight)));
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    picker_ = new QComboBox;
    picker_->setAccessibleName("Model");
    for (const auto& option : model_.combinedModelOptions()) picker_->addItem(qText(option.displayName), qText(option.id));
    picker_->addItem(qText(localizedText("Customize")), TranscriptionCloudModelPickersModel::customModelOptionID);
    // activated comes only from the person's choice, so setCurrentIndex() in refresh() does not
    // write the selection back.
    connect(picker_, &QComboBox::activated, this, [this](int index) {
        model_.setPickerSelection(picker_->itemData(index).toString().toStdString());
        refresh();
    });
    row->addWidget(picker_, 1);
    field_ = new QLineEdit;
    field_->setPlaceholderText("Custom model ID");
    field_->setAccessibleName("Custom model ID");
    connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) { model_.setStoredModelID(text.toStdString()); });
    row->addWidget(field_, 1);
    column->addLayout(row);
    refresh();
}

void TranscriptionCloudModelPickers::refresh() {
    if (!picker_) return;
    // Rows are found by the id kept as item data, not by the name shown; an id without a row gives
    // -1, which selects nothing.
    picker_->setCurrentIndex(picker_->findData(qText(model_.pickerSelection())));
    picker_->setMaximumWidth(model_.isEditingCustomModel ? int(TranscriptionCloudModelPickersModel::editingPickerMaximumWidth)
                                                         : QWIDGETSIZE_MAX);
    field_->setVisible(model_.isEditingCustomModel);
    const QString stored = qText(model_.storedModelID());
    // While the field has focus its text is left alone, so the cursor does not jump during typing.
    if (!field_->hasFocus() && field_->text() != stored) field_->setText(stored);
}

}  // namespace sonatrasettings
