#include <sonatrasettings/polish/PolishSettingsPage.h>

#include <sonatrasettings/AvailableAIModels.h>
#include <sonatrasettings/SonatraSettingsContainerModel.h>
#include <sonatrasettings/SonatraSettingsContainerState.h>
#include <sonatrasettings/aiproviders/AIProviderLogoView.h>
#include <sonatrasettings/polish/PolishOptionsSection.h>
#include <sonatrasettings/polish/PromptEditSubPage.h>
#include <sonatrasettings/polish/PromptSection.h>
#include <sonatrasettings/polish/RawOutputShortcutSection.h>

#include "../SonatraSettingsStrings.h"
#include "PageControls.h"

#include <keelbase/settings/SonatraSettings.h>
#include <scoutlane/ModelPickerField.h>
#include <scoutlane/ModelPickerFieldWidget.h>
#include <scoutlane/ModelSearchProviderScope.h>

#include <platform/Scheduler.h>
#include <platform/ui/Notifier.h>
#include <platform/ui/SettingsLayout.h>
#include <platform/ui/ShownRefresh.h>

#include <QHBoxLayout>

namespace sonatrasettings {

using keelbase::TranscriptionPromptMode;

PolishSettingsPage::PolishSettingsPage(SonatraSettingsModelProtocol& model, platform::ui::Binding<bool> isAutocorrectPopoverPresented,
                                       std::vector<keelbase::AIModelReference> availableAIModels,
                                       std::vector<keelbase::AIProviderConfiguration> aiProviderConfigurations,
                                       platform::UserDefaults& defaults, keyvarn::KeyCaptureEngine::Sources sources, QWidget* parent)
    : QStackedWidget(parent),
      page_(model, isAutocorrectPopoverPresented, std::move(availableAIModels), std::move(aiProviderConfigurations)),
      defaults_(defaults),
      sources_(std::move(sources)),
      shownSettings_(model.sonatraSettings()) {
    page_.observeSettings(shownSettings_);
    auto* scroll = new platform::ui::SettingsScrollContent;
    list_ = scroll;
    scroll->addGroup(unifiedModelGroup());
    rawOutput_ = new RawOutputShortcutSection(model, sources_);
    scroll->addGroup(rawOutput_);
    const auto onNavigate = [this] { syncEditors(); };
    for (const auto mode : {TranscriptionPromptMode::transcription, TranscriptionPromptMode::translation, TranscriptionPromptMode::rewrite}) {
        QWidget* extra = nullptr;
        if (mode == TranscriptionPromptMode::rewrite) extra = confirm_ = new ConfirmReplacementOption(model);
        sections_.push_back(new PromptSection(page_, mode, extra, onNavigate));
        scroll->addGroup(sections_.back());
    }
    options_ = new PolishOptionsSection(model, std::move(isAutocorrectPopoverPresented));
    scroll->addGroup(options_);
    addWidget(list_);
    // The model changes at every capture snapshot; of the model the page shows the settings alone.
    auto* shownRefresh = new platform::ui::ShownRefresh(*this, [this] {
        if (page_.model().sonatraSettings() != shownSettings_) refresh();
    });
    connect(&model.changes(), &platform::ui::Notifier::changed, this, [shownRefresh] { shownRefresh->request(); });
}

// The parts hold the page model: they go first.
PolishSettingsPage::~PolishSettingsPage() {
    disconnect(&page_.model().changes(), nullptr, this, nullptr);
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

QWidget* PolishSettingsPage::make(SonatraSettingsContainerModel& model, const std::shared_ptr<SonatraSettingsContainerState>& state) {
    const auto settings = model.sonatraSettings();
    return new PolishSettingsPage(model, state->isAutocorrectPopoverPresentedBinding(), allAvailableAIModels(settings),
                                  settings.aiProviderConfigurations, platform::UserDefaults::standard(),
                                  keyvarn::KeyCaptureEngine::Sources::system());
}

PromptSection* PolishSettingsPage::promptSection(TranscriptionPromptMode mode) const {
    switch (mode) {
    case TranscriptionPromptMode::transcription: return sections_[0];
    case TranscriptionPromptMode::translation: return sections_[1];
    case TranscriptionPromptMode::rewrite: return sections_[2];
    case TranscriptionPromptMode::automation: break;
    }
    return nullptr;
}

QWidget* PolishSettingsPage::unifiedModelGroup() {
    auto* group = new platform::ui::SettingsSectionGroup("Unified Model");
    auto* row = new QWidget;
    unifiedRow_ = new QHBoxLayout(row);
    unifiedRow_->setContentsMargins(16, 10, 16, 10);
    unifiedRow_->addWidget(polish::rowIcon("text.badge.checkmark"));
    unifiedRow_->addWidget(polish::labelBlock(localized("Transcription.PromptDefaultModelTitle"), platform::ui::FontSpec::system(13),
                                              localized("Transcription.PromptDefaultModelDescription"), platform::ui::FontSpec::system(11)),
                           1);
    group->addRow(row);
    refreshPicker();
    return group;
}

// The field is made anew when what it shows changes, as the picker takes its texts once.
void PolishSettingsPage::refreshPicker() {
    std::pair shape{page_.defaultPromptModelText(), page_.selectedDefaultPromptProviderID()};
    if (picker_ && shape == pickerShape_) return;
    pickerShape_ = shape;
    scoutlane::ModelPickerField field(shape.first, "Model ID", 150, 340, shape.second, page_.availableAIModels(),
                                      scoutlane::ModelSearchProviderScope::scopes(page_.aiProviderConfigurations()),
                                      page_.selectedDefaultPromptModel(),
                                      [this](const keelbase::AIModelReference& model) { page_.selectDefaultPromptModel(model); });
    const auto icon = [this](const std::string& providerID) -> QWidget* {
        return new AIProviderLogoView({page_.logoProviderID(providerID), 20, 1.0});
    };
    auto* picker = new scoutlane::ModelPickerFieldWidget(std::move(field), icon, defaults_, platform::Scheduler::shared());
    if (picker_) {
        delete unifiedRow_->replaceWidget(picker_, picker);
        picker_->hide();
        picker_->deleteLater();
    } else {
        unifiedRow_->addWidget(picker, 0, Qt::AlignVCenter);
    }
    picker_ = picker;
}

void PolishSettingsPage::refresh() {
    shownSettings_ = page_.model().sonatraSettings();
    page_.observeSettings(shownSettings_);
    refreshPicker();
    rawOutput_->refresh();
    for (auto* section : sections_) section->refresh();
    confirm_->refresh();
    options_->refresh();
}

void PolishSettingsPage::syncEditors() {
    const auto& path = page_.navigationPath();
    while (editors_.size() > path.size()) {
        auto* editor = editors_.back();
        editors_.pop_back();
        removeWidget(editor);
        editor->hide();
        editor->deleteLater();
    }
    while (editors_.size() < path.size()) {
        editors_.push_back(makeEditor(path[editors_.size()]));
        addWidget(editors_.back());
    }
    setCurrentIndex(count() - 1);
}

PromptEditSubPage* PolishSettingsPage::makeEditor(const PolishDestination& destination) {
    PromptEditSubPageModel::Callbacks callbacks{
        [this, isNew = destination.isNew](const keelbase::TranscriptionPrompt& prompt) {
            page_.savePrompt(prompt, isNew);
            syncEditors();
        },
        [this] {
            page_.closeEditor();
            syncEditors();
        },
        [this](const keelbase::TranscriptionPrompt& prompt) {
            page_.deletePrompt(prompt);
            page_.closeEditor();
            syncEditors();
        }};
    return new PromptEditSubPage(page_.model(), destination.prompt, destination.isNew, page_.availableAIModels(), std::move(callbacks),
                                 sources_);
}

}  // namespace sonatrasettings
