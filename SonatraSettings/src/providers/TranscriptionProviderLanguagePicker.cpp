/*
 * Shows a title and a language control for one provider, or hides itself when the model has no
 * language choice to offer. That decision is made once, at construction.
 */
#include <sonatrasettings/providers/TranscriptionProviderLanguagePicker.h>

#include <sonatrasettings/speechmodels/ASRLanguageSelectionControl.h>

#include "ProviderViewKit.h"

#include <QVBoxLayout>

namespace sonatrasettings {

TranscriptionProviderLanguagePicker::TranscriptionProviderLanguagePicker(TranscriptionProviderLanguagePickerModel model, std::string locale,
                                                                         QWidget* parent)
    : QWidget(parent), model_(std::move(model)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (!model_.isShown()) {
        setVisible(false);
        return;
    }
    column->addWidget(providerviews::textLabel(providerviews::localizedText("Transcription.LanguageTitle"),
                                               platform::ui::FontSpec::system(12, platform::ui::semiboldWeight)));
    // The binding captures the address of the model that creates it, so it must come from the
    // member model_ and not from the constructor's parameter, which is moved from and soon gone.
    control_ = new ASRLanguageSelectionControl(
        {model_.languageSelectionBinding(), model_.provider().supportedLanguages, model_.languageCapability(), std::move(locale)});
    column->addWidget(control_);
}

}  // namespace sonatrasettings
