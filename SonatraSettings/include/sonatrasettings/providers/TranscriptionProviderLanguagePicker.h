#pragma once

#include <sonatrasettings/providers/TranscriptionProviderLanguagePickerModel.h>
#include <sonatrasettings/providers/TranscriptionLanguageDisplay.h>

#include <QWidget>

namespace sonatrasettings {

class ASRLanguageSelectionControl;

// The language title over the language control, or nothing when the provider takes no
// language for the transport in effect. Main thread.
class TranscriptionProviderLanguagePicker final : public QWidget {
    Q_OBJECT

public:
    explicit TranscriptionProviderLanguagePicker(TranscriptionProviderLanguagePickerModel model,
                                                 std::string locale = TranscriptionLanguageDisplay::processLocale(), QWidget* parent = nullptr);
    ASRLanguageSelectionControl* control() const { return control_; }

private:
    TranscriptionProviderLanguagePickerModel model_;
    ASRLanguageSelectionControl* control_ = nullptr;
};

}  // namespace sonatrasettings
