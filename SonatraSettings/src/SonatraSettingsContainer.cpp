/*
 * Hosts one settings page at a time. setSection() records the section and showPage() finds its
 * maker in a table, then builds a new page over the model and a state object that outlives the
 * pages, so what is kept there survives a switch. Stored transcription drafts are loaded just
 * before the recognition models page is first built. Those still waiting stay in draftsNotLoaded_
 * and are tried again when the model reports a change.
 */
#include <sonatrasettings/SonatraSettingsContainer.h>

#include <sonatrasettings/SonatraSettingsContainerModel.h>
#include <sonatrasettings/aiproviders/AIProvidersSettingsPage.h>
#include <sonatrasettings/SonatraSettingsContainerState.h>
#include <sonatrasettings/TranscriptionProviderDrafts.h>
#include <sonatrasettings/history/HistorySettingsPage.h>
#include <sonatrasettings/history/StatsSettingsPage.h>

#include <platform/ui/ClipboardPasteboard.h>
#include <platform/ui/Notifier.h>

#include <platform/UserDefaults.h>
#include <sonatrasettings/dictation/DictationSettingsPageWidget.h>
#include <sonatrasettings/overlay/OverlaySettingsPageWidget.h>
#include <sonatrasettings/speechmodels/RecognitionModelsSettingsPage.h>
#include <sonatrasettings/automation/AIAutomationSettingsPageWidget.h>
#include <sonatrasettings/polish/PolishSettingsPage.h>

#include <QVBoxLayout>

#include <map>

namespace sonatrasettings {
namespace {

using Section = SonatraSettingsNavigation::Section;
using PageMaker = QWidget* (*)(SonatraSettingsContainerModel& model, const std::shared_ptr<SonatraSettingsContainerState>& state);

// The desktop clipboard the history rows copy to, for the life of the process.
platform::Pasteboard& historyPasteboard() {
    static platform::ui::ClipboardPasteboard pasteboard;
    return pasteboard;
}

// The page of each section. A section without a row shows an empty page until its page exists.
const std::map<Section, PageMaker>& pageMakers() {
    // The lambdas capture nothing, which is what lets them convert to the plain function pointer
    // PageMaker.
    static const std::map<Section, PageMaker> makers = {
        {Section::aiProviders, [](SonatraSettingsContainerModel& model, const std::shared_ptr<SonatraSettingsContainerState>& state) -> QWidget* {
             return new AIProvidersSettingsPage(model, state, platform::UserDefaults::standard());
         }},
        {Section::history, [](SonatraSettingsContainerModel& model, const auto&) -> QWidget* { return new HistorySettingsPage(model, historyPasteboard()); }},
        {Section::stats, [](SonatraSettingsContainerModel& model, const auto&) -> QWidget* { return new StatsSettingsPage(model); }},
        {Section::dictation, &DictationSettingsPageWidget::make},
        {Section::overlay, &OverlaySettingsPageWidget::make},
        {Section::recognitionModels, &makeRecognitionModelsSettingsPage},
        {Section::aiAutomation, &AIAutomationSettingsPageWidget::make},
        {Section::polish, &PolishSettingsPage::make},
    };
    return makers;
}

}  // namespace

SonatraSettingsContainer::SonatraSettingsContainer(SonatraSettingsContainerModel& model, Section section, QWidget* parent)
    : QWidget(parent), model_(model), section_(section), state_(SonatraSettingsContainerState::make()), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    // With this as the context object, Qt drops the connection when the container is destroyed.
    connect(&model_.changes(), &platform::ui::Notifier::changed, this, [this] {
        if (draftsNotLoaded_.empty()) return;
        // A copy, because loadDrafts() replaces draftsNotLoaded_ while its argument points to the
        // set to load.
        const std::set<std::string> waiting = draftsNotLoaded_;
        loadDrafts(&waiting);
    });
    showPage();
}

// A null pointer asks for all drafts, a set for just those in it. The result replaces the waiting
// list, so an empty result ends the retries.
void SonatraSettingsContainer::loadDrafts(const std::set<std::string>* only) {
    draftsNotLoaded_ = loadStoredTranscriptionProviderDrafts(model_, *state_, only);
}

SonatraSettingsContainer::~SonatraSettingsContainer() = default;

void SonatraSettingsContainer::setSection(Section section) {
    // Choosing the current section again keeps its page and whatever the page holds; the check on
    // page_ lets a page be built if there is none.
    if (section == section_ && page_) return;
    section_ = section;
    showPage();
}

void SonatraSettingsContainer::showPage() {
    if (page_) {
        layout_->removeWidget(page_);
        // Deletion waits for the event loop, so a switch started from within the old page can
        // still return into it.
        page_->deleteLater();
    }
    // The drafts load before the recognition page first reads them, and only then.
    if (section_ == Section::recognitionModels && !state_->hasLoadedTranscriptionProviderDrafts()) {
        loadDrafts(nullptr);
        // Set even if some drafts did not load; the change handler takes care of those. Since the
        // flag lives in the shared state, returning to the page does not load again over edited
        // drafts.
        state_->setHasLoadedTranscriptionProviderDrafts(true);
    }
    const auto maker = pageMakers().find(section_);
    page_ = maker != pageMakers().end() ? maker->second(model_, state_) : new QWidget;
    // The layout makes the page a child of this container, which then owns it.
    layout_->addWidget(page_);
}

}  // namespace sonatrasettings
