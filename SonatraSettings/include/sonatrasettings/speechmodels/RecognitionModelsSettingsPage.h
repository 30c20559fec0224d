#pragma once

#include <sonatrasettings/providers/TranscriptionLanguageDisplay.h>
#include <sonatrasettings/providers/TranscriptionProviderRow.h>
#include <sonatrasettings/speechmodels/RecognitionModelsSettingsPageModel.h>
#include <sonatrasettings/speechmodels/TranscriptionModelsSettingsPage.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace platform {
class UserDefaults;
}

namespace sonatrasettings {

class LocalModelMemoryWarningAlert;
class SonatraSettingsContainerModel;

// The first voice AI page, painting a RecognitionModelsSettingsPageModel: the summary card that
// opens the catalogue, the selected provider's row with its editor, and the memory and advanced
// cards. The catalogue is a pushed level of the page's stack, under a header with a back button,
// its title and the catalogue's toolbar. Local model states are refreshed while the page is
// shown. It draws again only when what it shows of the model changed, and only while shown (else
// once it is shown again). Main thread.
class RecognitionModelsSettingsPage final : public QWidget {
    Q_OBJECT

public:
    RecognitionModelsSettingsPage(std::unique_ptr<RecognitionModelsSettingsPageModel> model,
                                  std::string locale = TranscriptionLanguageDisplay::processLocale(), platform::UserDefaults* defaults = nullptr,
                                  QWidget* parent = nullptr);

    RecognitionModelsSettingsPageModel& model() { return *model_; }
    QAbstractButton& installedModelsCard() const { return *card_; }
    QString installedModelsTitle() const;
    TranscriptionProviderRow* asrRow() const { return asrRow_; }
    QWidget* localModelMemorySection() const { return memorySection_; }
    QWidget* advancedSection() const { return advancedSection_; }
    QComboBox* unloadPolicyPicker() const { return unloadPolicy_; }
    QCheckBox* loadOnStartupSwitch() const { return loadOnStartup_; }
    QAbstractButton* unloadButton() const { return unloadButton_; }
    QCheckBox* vadSwitch() const { return vadSwitch_; }
    QCheckBox* voiceFocusSwitch() const { return voiceFocusSwitch_; }
    // The pushed catalogue and its back button, while the catalogue is shown.
    TranscriptionModelsSettingsPage* catalogue() const { return catalogue_; }
    QAbstractButton* backButton() const { return back_; }
    QStackedWidget& stack() const { return *stack_; }
    LocalModelMemoryWarningAlert* memoryWarningAlert() const { return alert_; }

    // Draws the state again now (otherwise on the next turn of the event loop).
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildRoot();
    void scheduleRefresh();
    void refreshASRSection();
    void refreshMemorySection();
    void refreshAdvancedSection();
    void syncNavigation();

    std::unique_ptr<RecognitionModelsSettingsPageModel> model_;
    std::string locale_;
    platform::UserDefaults* defaults_;
    bool refreshScheduled_ = false;
    QStackedWidget* stack_;
    QAbstractButton* card_ = nullptr;
    QVBoxLayout* asrColumn_ = nullptr;
    QPointer<TranscriptionProviderRow> asrRow_;
    std::string asrBuiltFor_;
    QWidget* memorySection_ = nullptr;
    QVBoxLayout* memoryColumn_ = nullptr;
    std::string memoryBuiltFor_;
    QWidget* advancedSection_ = nullptr;
    QVBoxLayout* advancedColumn_ = nullptr;
    std::string advancedBuiltFor_;
    QPointer<QComboBox> unloadPolicy_;
    QPointer<QCheckBox> loadOnStartup_;
    QPointer<QAbstractButton> unloadButton_;
    QPointer<QCheckBox> vadSwitch_;
    QPointer<QCheckBox> voiceFocusSwitch_;
    QPointer<QWidget> level_;
    QPointer<TranscriptionModelsSettingsPage> catalogue_;
    QPointer<QAbstractButton> back_;
    LocalModelMemoryWarningAlert* alert_ = nullptr;
};

// The container's page of the recognition models section, over the built-in catalogue.
QWidget* makeRecognitionModelsSettingsPage(SonatraSettingsContainerModel& model, const std::shared_ptr<SonatraSettingsContainerState>& state);

}  // namespace sonatrasettings
