#pragma once

#include <sonatrasettings/polish/PolishSettingsPageModel.h>

#include <keelbase/settings/SonatraSettings.h>
#include <keyvarn/controls/KeyCaptureEngine.h>

#include <platform/UserDefaults.h>

#include <QStackedWidget>

#include <memory>
#include <vector>

class QHBoxLayout;

namespace scoutlane {
class ModelPickerFieldWidget;
}

namespace sonatrasettings {

class ConfirmReplacementOption;
class PolishOptionsSection;
class PromptEditSubPage;
class PromptSection;
class RawOutputShortcutSection;
class SonatraSettingsContainerModel;
class SonatraSettingsContainerState;

// The polish page: a stack of the list and one prompt editor per destination of the page
// model's path, the last one showing. The list holds the "Unified Model" group with the default
// prompt model picker, the raw-output shortcut, the Transcription, Translate and Rewrite prompt
// sections (the Rewrite one with the replacement confirmation) and the transcript options. It
// re-reads the model when the settings changed, while shown (else once it is shown again), and
// writes only on user input. Main thread.
class PolishSettingsPage final : public QStackedWidget {
    Q_OBJECT

public:
    PolishSettingsPage(SonatraSettingsModelProtocol& model, platform::ui::Binding<bool> isAutocorrectPopoverPresented,
                       std::vector<keelbase::AIModelReference> availableAIModels,
                       std::vector<keelbase::AIProviderConfiguration> aiProviderConfigurations, platform::UserDefaults& defaults,
                       keyvarn::KeyCaptureEngine::Sources sources, QWidget* parent = nullptr);
    ~PolishSettingsPage() override;

    // The container's page over the shared model and its popover flag, the desktop's key sources.
    static QWidget* make(SonatraSettingsContainerModel& model, const std::shared_ptr<SonatraSettingsContainerState>& state);

    PolishSettingsPageModel& page() { return page_; }
    // The parts, for tests and for people driving it.
    QWidget* list() const { return list_; }
    scoutlane::ModelPickerFieldWidget* modelPicker() const { return picker_; }
    RawOutputShortcutSection* rawOutputSection() const { return rawOutput_; }
    PromptSection* promptSection(keelbase::TranscriptionPromptMode mode) const;
    ConfirmReplacementOption* confirmReplacementOption() const { return confirm_; }
    PolishOptionsSection* optionsSection() const { return options_; }
    // The editors over the list, bottom first.
    const std::vector<PromptEditSubPage*>& editors() const { return editors_; }

private:
    QWidget* unifiedModelGroup();
    void refresh();
    void refreshPicker();
    void syncEditors();
    PromptEditSubPage* makeEditor(const PolishDestination& destination);

    PolishSettingsPageModel page_;
    platform::UserDefaults& defaults_;
    keyvarn::KeyCaptureEngine::Sources sources_;
    keelbase::SonatraSettings shownSettings_;
    QWidget* list_ = nullptr;
    QHBoxLayout* unifiedRow_ = nullptr;
    scoutlane::ModelPickerFieldWidget* picker_ = nullptr;
    std::pair<std::string, std::optional<std::string>> pickerShape_;
    RawOutputShortcutSection* rawOutput_ = nullptr;
    std::vector<PromptSection*> sections_;
    ConfirmReplacementOption* confirm_ = nullptr;
    PolishOptionsSection* options_ = nullptr;
    std::vector<PromptEditSubPage*> editors_;
};

}  // namespace sonatrasettings
