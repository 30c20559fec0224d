#include <sonatrasettings/SonatraSettingsContainer.h>

#include <sonatrasettings/SonatraSettingsContainerModel.h>
#include <sonatrasettings/SonatraSettingsContainerState.h>
#include <sonatrasettings/TranscriptionProviderDrafts.h>
#include <sonatrasettings/speechmodels/RecognitionModelsSettingsPage.h>

#include <QVBoxLayout>

#include <map>

namespace sonatrasettings {
namespace {

using Section = SonatraSettingsNavigation::Section;
using PageMaker = QWidget* (*)(SonatraSettingsContainerModel& model, const std::shared_ptr<SonatraSettingsContainerState>& state);

// The page of each section. A section without a row shows an empty page until its page exists.
const std::map<Section, PageMaker>& pageMakers() {
    static const std::map<Section, PageMaker> makers = {
        {Section::recognitionModels, &makeRecognitionModelsSettingsPage},
    };
    return makers;
}

}  // namespace

SonatraSettingsContainer::SonatraSettingsContainer(SonatraSettingsContainerModel& model, Section section, QWidget* parent)
    : QWidget(parent), model_(model), section_(section), state_(SonatraSettingsContainerState::make()), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    showPage();
}

SonatraSettingsContainer::~SonatraSettingsContainer() = default;

void SonatraSettingsContainer::setSection(Section section) {
    if (section == section_ && page_) return;
    section_ = section;
    showPage();
}

void SonatraSettingsContainer::showPage() {
    if (page_) {
        layout_->removeWidget(page_);
        page_->deleteLater();
    }
    // The drafts load before the recognition page first reads them, and only then.
    if (section_ == Section::recognitionModels && !state_->hasLoadedTranscriptionProviderDrafts()) {
        loadStoredTranscriptionProviderDrafts(model_, *state_);
        state_->setHasLoadedTranscriptionProviderDrafts(true);
    }
    const auto maker = pageMakers().find(section_);
    page_ = maker != pageMakers().end() ? maker->second(model_, state_) : new QWidget;
    layout_->addWidget(page_);
}

}  // namespace sonatrasettings
