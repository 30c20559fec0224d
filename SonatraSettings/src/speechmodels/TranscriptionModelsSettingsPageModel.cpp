/*
 * Decides what the speech model page shows: the selected tab, the search and filters, the grouped
 * lists, and a spec with closures for each row. Catalogue rows are split into local and cloud,
 * grouped, filtered and gathered into sub-sections, and a listed provider is turned into a row
 * spec on request. The chips, appear and a forced change of tab announce themselves through
 * changes_; the search text, the tab and the language code are plain fields, so whoever writes
 * them asks for the redraw. Work on models and credentials goes to the procedure and the settings
 * model.
 */
#include <sonatrasettings/speechmodels/TranscriptionModelsSettingsPageModel.h>

#include "../SonatraSettingsStrings.h"

#include <sonatrasettings/SonatraSettingsContainerState.h>
#include <sonatrasettings/SonatraSettingsModelProtocol.h>
#include <sonatrasettings/StoredCredentialState.h>
#include <sonatrasettings/providers/AIProviderValidationStateDisplay.h>

#include <mirelunestorage/AppPrivacySettings.h>

#include <base/Text.h>

#include <platform/UserDefaults.h>

#include <algorithm>
#include <set>

namespace sonatrasettings {

namespace ModelsCatalogue = TranscriptionModelsCatalogue;
using TranscriptionPage = TranscriptionModelsSettingsPageModel;
using keelbase::LocalTranscriptionModelState;

namespace {

bool isDownloaded(const std::optional<LocalTranscriptionModelState>& state) { return state && state->isDownloaded; }

// Downloadable here: this build runs the format and the application can fetch it.
bool offersManagedDownload(const keelbase::TranscriptionProviderDescriptor& provider) {
    const auto* local = provider.backend.localModel();
    return local && local->isSupportedInCurrentBuild() && local->supportsManagedDownload();
}

std::string joined(const std::vector<std::string>& texts) {
    std::string result;
    for (const auto& text : texts) result += (result.empty() ? "" : " ") + text;
    return result;
}

}  // namespace

TranscriptionPage::TranscriptionModelsSettingsPageModel(SonatraSettingsModelProtocol& model, std::shared_ptr<SonatraSettingsContainerState> state,
                                                TranscriptionModelsTab initialSelectedTab, std::string locale,
                                                std::shared_ptr<const Catalogue> catalogue, platform::UserDefaults* defaults)
    : SpeechModelPageProviders(TranscriptionProviderProcedure::Variant::catalogue, model, std::move(state), std::move(catalogue)),
      selectedTab(initialSelectedTab),
      locale_(std::move(locale)),
      defaults_(defaults) {
    // Both hooks below capture this. The observer is held by a member registration, and the
    // connection has the member changes_ as its context, so Qt drops it when that is destroyed.
    auto& center = base::NotificationCenter::defaultCenter();
    privacyObserver_ = base::ObserverRegistration(
        center, center.addObserver(mirelunestorage::mirelunePrivacySettingsChanged, [this](const base::Notification&) { privacySettingsChanged(); }));
    QObject::connect(&model.changes(), &platform::ui::Notifier::changed, &changes_, [this] { procedure_.followStoredCloudCredentials(); });
}

// A null pointer given to the constructor selects the standard defaults; another one is used as it
// is and stays the caller's.
platform::UserDefaults& TranscriptionPage::defaults() const { return defaults_ ? *defaults_ : platform::UserDefaults::standard(); }

// Lists

TranscriptionPage::Catalogue TranscriptionPage::localProviders() const { return ModelsCatalogue::localProviders(*catalogue_); }
TranscriptionPage::Catalogue TranscriptionPage::cloudProviders() const { return ModelsCatalogue::cloudProviders(*catalogue_); }

// Apple speech rows are left out here and in the available list because they have a list of their
// own. Of the rest, a downloaded model is installed, one not downloaded but with a managed
// download is available, and one with neither is in no list, so no row is shown twice.
TranscriptionPage::Catalogue TranscriptionPage::installedLocalProviders() const {
    Catalogue rows;
    for (const auto& row : localProviders())
        if (!ModelsCatalogue::isAppleSpeechProvider(row) && isDownloaded(localModelState(row))) rows.push_back(row);
    return rows;
}

TranscriptionPage::Catalogue TranscriptionPage::availableLocalProviders() const {
    Catalogue rows;
    for (const auto& row : localProviders())
        if (!ModelsCatalogue::isAppleSpeechProvider(row) && !isDownloaded(localModelState(row)) && offersManagedDownload(row)) rows.push_back(row);
    return rows;
}

TranscriptionPage::Catalogue TranscriptionPage::appleLocalProviders() const {
    Catalogue rows;
    for (const auto& row : localProviders())
        if (ModelsCatalogue::isAppleSpeechProvider(row)) rows.push_back(row);
    return rows;
}

// The language options are drawn from these rows. No filter is applied, so typing a search does
// not shrink the picker's list.
TranscriptionPage::Catalogue TranscriptionPage::visibleLocalProviders() const {
    Catalogue rows;
    for (const auto& row : localProviders())
        if (isDownloaded(localModelState(row)) || offersManagedDownload(row)) rows.push_back(row);
    return rows;
}

TranscriptionPage::Items TranscriptionPage::itemsOf(const Catalogue& providers) const {
    Items items;
    // The state is read once here and travels with the row, so localModelRow is given the same
    // reading.
    for (const auto& row : providers) items.push_back({row, localModelState(row)});
    return items;
}

TranscriptionPage::Items TranscriptionPage::filtered(const Items& items) const {
    Items kept;
    std::copy_if(items.begin(), items.end(), std::back_inserter(kept), [this](const auto& item) { return localProviderMatchesFilters(item.provider); });
    return kept;
}

TranscriptionPage::Items TranscriptionPage::installedLocalProviderItems() const { return itemsOf(installedLocalProviders()); }
TranscriptionPage::Items TranscriptionPage::availableLocalProviderItems() const { return itemsOf(availableLocalProviders()); }
TranscriptionPage::Items TranscriptionPage::appleLocalProviderItems() const { return itemsOf(appleLocalProviders()); }
TranscriptionPage::Items TranscriptionPage::filteredInstalledLocalProviderItems() const { return filtered(installedLocalProviderItems()); }
TranscriptionPage::Items TranscriptionPage::filteredAvailableLocalProviderItems() const { return filtered(availableLocalProviderItems()); }
TranscriptionPage::Items TranscriptionPage::filteredAppleLocalProviderItems() const { return filtered(appleLocalProviderItems()); }

// The groups are those of the last synchronisation (the page appearing, a credential's editing
// ending, the keychain's answer landing), so a row never moves away while its key is being typed.
TranscriptionPage::Catalogue TranscriptionPage::cloudIn(CloudGroup group) const {
    Catalogue rows;
    const auto& configured = fields_.knownConfiguredCloudProviderIDs();
    const auto& unreadable = fields_.knownUnreadableCloudProviderIDs();
    for (const auto& row : cloudProviders()) {
        // Configured is tested first, so an id in both sets is listed once, as configured; an id
        // in neither is available.
        const CloudGroup listed = configured.contains(row.id)   ? CloudGroup::configured
                                  : unreadable.contains(row.id) ? CloudGroup::unreadable
                                                                : CloudGroup::available;
        if (listed == group && cloudProviderMatchesFilters(row)) rows.push_back(row);
    }
    return rows;
}

TranscriptionPage::Catalogue TranscriptionPage::configuredCloudProviders() const { return cloudIn(CloudGroup::configured); }
TranscriptionPage::Catalogue TranscriptionPage::unreadableCloudProviders() const { return cloudIn(CloudGroup::unreadable); }
TranscriptionPage::Catalogue TranscriptionPage::availableCloudProviders() const { return cloudIn(CloudGroup::available); }

// Matching

bool TranscriptionPage::providerMatchesSearch(const Descriptor& provider) const {
    // Blanks around the query are dropped, so a search of blanks alone matches each row.
    const std::string query = base::trimmed(searchText);
    if (query.empty()) return true;
    // A redraw asks for every row several times over, so answers are kept, by the text searched,
    // until the query changes.
    if (query != matchedQuery_) {
        matchedQuery_ = query;
        matches_.clear();
    }
    // The text itself is the key, not the id, so a row whose description changes gets a new
    // answer.
    std::string text = searchableText(provider);
    if (const auto found = matches_.find(text); found != matches_.end()) return found->second;
    const bool matches = base::localizedCaseInsensitiveContains(text, query);
    // text is moved from here, so the search has to come before this line.
    matches_.emplace(std::move(text), matches);
    return matches;
}

// The name, the description, the id, the language codes and their names in the page locale,
// one to a line: the query holds no line break, so it matches across none, and one search
// answers for all five. The names of languages are looked up once for the page's locale.
std::string TranscriptionPage::searchableText(const Descriptor& provider) const {
    std::string titles;
    for (const auto& code : provider.supportedLanguages) {
        // try_emplace adds an empty title just for a code not seen before, and that alone triggers
        // the lookup. The titles are kept, so locale_ has to stay the same.
        auto [entry, inserted] = languageTitles_.try_emplace(code);
        if (inserted) entry->second = TranscriptionLanguageDisplay::title(code, locale_);
        titles += (titles.empty() ? "" : " ") + entry->second;
    }
    // In an English locale a row for "en" and "de" ends with the lines "en de" and "English
    // German", so searching for "germ" finds it.
    return provider.name + "\n" + provider.description + "\n" + provider.id + "\n" + joined(provider.supportedLanguages) + "\n" + titles;
}

// The chips add up: with both on, a row needs realtime and translation.
bool TranscriptionPage::localProviderMatchesOptionFilters(const Descriptor& provider) const {
    if (showsRealtimeOnly && !provider.supportsRealtime) return false;
    if (showsTranslateOnly && !provider.supportsTranslation) return false;
    return true;
}

// An exact code matches first, then Chinese is matched between the plain code and a script:
// "zh-Hant" accepts a row listing "zh", and "zh" accepts one listing "zh-Hans" or "zh-Hant". The
// two scripts do not stand in for each other, so "zh-Hans" rejects a row with "zh-Hant" alone. A
// row listing just "auto" matches no code the picker offers.
bool TranscriptionPage::localProviderMatchesSelectedLanguage(const Descriptor& provider) const {
    if (!selectedLanguageFilterCode) return true;
    const std::set<std::string> languages(provider.supportedLanguages.begin(), provider.supportedLanguages.end());
    const std::string& code = *selectedLanguageFilterCode;
    if (languages.contains(code)) return true;
    if (code == "zh-Hans" || code == "zh-Hant") return languages.contains("zh");
    if (code == "zh") return languages.contains("zh-Hans") || languages.contains("zh-Hant");
    return false;
}

bool TranscriptionPage::localProviderMatchesFilters(const Descriptor& provider) const {
    return providerMatchesSearch(provider) && localProviderMatchesOptionFilters(provider) && localProviderMatchesSelectedLanguage(provider);
}

// The language filter plays no part here, so a code chosen on the local tab leaves the cloud list
// as it was.
bool TranscriptionPage::cloudProviderMatchesFilters(const Descriptor& provider) const {
    if (!providerMatchesSearch(provider)) return false;
    if (showsSpeakerDiarizationOnly && !ModelsCatalogue::providerSupportsSpeakerDiarization(provider)) return false;
    if (showsTranslateToEnglishOnly && !ModelsCatalogue::providerSupportsTranslateToEnglish(provider)) return false;
    return true;
}

// The set removes duplicates and orders by code, and the stable sort by title keeps that order for
// equal titles. "auto" is skipped because it names no language to filter by.
std::vector<TranscriptionLanguageFilterOption> TranscriptionPage::languageFilterOptions() const {
    std::set<std::string> codes;
    for (const auto& row : visibleLocalProviders())
        for (const auto& code : row.supportedLanguages)
            if (code != "auto") codes.insert(code);
    std::vector<TranscriptionLanguageFilterOption> options;
    for (const auto& code : codes) options.push_back({code, TranscriptionLanguageDisplay::title(code, locale_)});
    ModelsCatalogue::sortLanguageFilterOptions(options);
    return options;
}

bool TranscriptionPage::allowsRemoteASR() const { return mirelunestorage::AppPrivacySettings::allowsRemoteASR(defaults()); }

// Handlers

void TranscriptionPage::appear() {
    // The order matters: the model states are refreshed before the language filter is checked
    // against options built from them, and the notification comes last so that listeners find the
    // finished state.
    if (!allowsRemoteASR()) selectedTab = TranscriptionModelsTab::local;
    model_.refreshLocalTranscriptionModelStates();
    normalizeSelectedLanguageFilter();
    syncKnownConfiguredCloudProviders();
    changes_.notify();
}

void TranscriptionPage::privacySettingsChanged() {
    // Acts just when remote services are forbidden while the cloud tab is open. Allowing them
    // again leaves the user on the local tab.
    if (allowsRemoteASR() || selectedTab == TranscriptionModelsTab::local) return;
    selectedTab = TranscriptionModelsTab::local;
    changes_.notify();
}

void TranscriptionPage::normalizeSelectedLanguageFilter() {
    if (!selectedLanguageFilterCode) return;
    const auto options = languageFilterOptions();
    // If the last visible row with "fr" is gone, a filter on "fr" would empty the list while the
    // picker no longer offers it, so it is cleared.
    if (std::none_of(options.begin(), options.end(), [&](const auto& option) { return option.code == *selectedLanguageFilterCode; }))
        selectedLanguageFilterCode.reset();
}

// Reads and clears in one step, so a second call gets nothing and one request scrolls once.
std::optional<std::string> TranscriptionPage::takeScrollTarget() {
    auto target = fields_.scrollTargetProviderID();
    fields_.setScrollTargetProviderID(std::nullopt);
    return target;
}

// One id is held, so at most one row is open: with A open, toggling B stores B and closes A, and
// toggling B again stores nothing.
void TranscriptionPage::toggleExpansion(const std::string& providerID) {
    fields_.setExpandedProviderID(fields_.expandedProviderID() == providerID ? std::nullopt : std::optional(providerID));
}

// Filter bar

std::vector<TranscriptionPage::FilterChip> TranscriptionPage::filterChips() {
    // flag is bound to a member, so the closure stays valid after this helper returns, for as long
    // as the page model lives. The chip also carries the present value for drawing, which is why a
    // toggle must notify.
    auto chip = [this](std::string title, bool& flag) {
        return FilterChip{std::move(title), flag, [this, &flag] {
                              flag = !flag;
                              changes_.notify();
                          }};
    };
    if (selectedTab == TranscriptionModelsTab::local)
        return {chip(localized("Transcription.ProviderRealtimeChip"), showsRealtimeOnly), chip(localized("Transcription.ProviderTranslateChip"), showsTranslateOnly)};
    return {chip("Speaker Diarization", showsSpeakerDiarizationOnly), chip("Translate to English", showsTranslateToEnglishOnly)};
}

bool TranscriptionPage::showsLanguagePicker() const { return selectedTab == TranscriptionModelsTab::local && !languageFilterOptions().empty(); }

// Sections

std::vector<TranscriptionPage::LocalSubSection> TranscriptionPage::localSubSections() const {
    // Empty groups are left out, so an empty result means that no row is left to list, and the
    // page then shows its no-match text.
    std::vector<LocalSubSection> sections;
    if (auto items = filteredAppleLocalProviderItems(); !items.empty()) sections.push_back({localized("ModelDownloader.AppleSectionTitle"), items});
    if (auto items = filteredInstalledLocalProviderItems(); !items.empty())
        sections.push_back({localized("ModelDownloader.InstalledSectionTitle"), items});
    if (auto items = filteredAvailableLocalProviderItems(); !items.empty())
        sections.push_back({localized("ModelDownloader.AvailableSectionTitle"), items});
    return sections;
}

std::vector<TranscriptionPage::CloudSubSection> TranscriptionPage::cloudSubSections() const {
    std::vector<CloudSubSection> sections;
    if (auto rows = configuredCloudProviders(); !rows.empty()) sections.push_back({localized(ModelsCatalogue::configuredSectionTitleKey), rows});
    if (auto rows = unreadableCloudProviders(); !rows.empty()) sections.push_back({localized(ModelsCatalogue::unreadableSectionTitleKey), rows});
    if (auto rows = availableCloudProviders(); !rows.empty()) sections.push_back({localized(ModelsCatalogue::availableSectionTitleKey), rows});
    return sections;
}

// For a cloud provider a stored message wins; without one the name of its validation state is
// shown.
std::optional<std::string> TranscriptionPage::transcriptionProviderStatusMessage(const Descriptor& provider) const {
    if (provider.backend.localModel()) return localModelStatusMessage(provider);
    const auto& messages = state_->transcriptionProviderStatusMessages();
    if (const auto found = messages.find(provider.id); found != messages.end()) return found->second;
    return settingsDisplayName(transcriptionProviderValidationState(provider.id));
}

ProviderRowSpec TranscriptionPage::localModelRow(const Descriptor& provider, const std::optional<LocalTranscriptionModelState>& state) const {
    const auto procedure = procedure_;
    const auto* local = provider.backend.localModel();
    const std::string modelID = local ? local->id : std::string();
    auto stateHolder = state_;
    ProviderRowSpec rowSpec;
    auto& row = rowSpec.row;
    row.provider = provider;
    row.isActive = provider.id == model_.sonatraSettings().selectedTranscriptionProviderID;
    row.localState = state;
    row.isInstalling = local && state_->installingLocalModelIDs().contains(modelID);
    row.statusMessage = transcriptionProviderStatusMessage(provider);
    row.presentation = TranscriptionProviderRowPresentation::full;
    row.showsSelectionHighlight = true;
    row.showsNavigationChevron = false;
    row.isModelLoadedInMemory = true;
    row.isLoadingModelIntoMemory = false;
    row.select = [procedure, provider] { procedure.selectTranscriptionProvider(provider); };
    // local points into the provider argument, so this closure and cancel just test it for null
    // and take the id from their own copy in modelID. It must not be dereferenced in them.
    row.install = [procedure, modelID, local] {
        if (local) procedure.installLocalTranscriptionModel(modelID);
    };
    row.cancel = [procedure, modelID, local] {
        if (local) procedure.cancelLocalTranscriptionModelInstall(modelID);
    };
    // Closing the settings of one row leaves another row's settings open.
    row.isSettingsPresented = {[stateHolder, id = provider.id] {
                                   const auto& active = stateHolder->activeSettingsProvider();
                                   return active && active->id == id;
                               },
                               [stateHolder, provider](const bool& presented) {
                                   const auto& active = stateHolder->activeSettingsProvider();
                                   // With B's settings open, a late close from A finds B active
                                   // and changes nothing.
                                   if (presented)
                                       stateHolder->setActiveSettingsProvider(provider);
                                   else if (active && active->id == provider.id)
                                       stateHolder->setActiveSettingsProvider(std::nullopt);
                               }};
    // Called when the sheet is built, so the validation and model state are those of that moment.
    // Unlike the handlers above it captures this, for localModelState, and must not be called once
    // the page model is gone.
    rowSpec.settings = [this, procedure, provider, modelID, stateHolder] {
        return SettingsSheetSpec{provider,
                                 [procedure, id = provider.id] { procedure.persistDraftTranscriptionCredentials(id); },
                                 [procedure, id = provider.id] { procedure.validateTranscriptionProvider(id); },
                                 procedure.transcriptionProviderValidationState(provider.id),
                                 localModelState(provider),
                                 [procedure, modelID, isLocal = provider.backend.localModel() != nullptr] {
                                     if (isLocal) procedure.deleteLocalTranscriptionModel(modelID);
                                 },
                                 [stateHolder] { stateHolder->setActiveSettingsProvider(std::nullopt); }};
    };
    return rowSpec;
}

// Gathers what a cloud row draws and does into one value, made anew for each redraw. Several
// closures capture this, so the spec must not be used after the page model is gone.
CloudModelRowSpec TranscriptionPage::cloudModelRow(const Descriptor& provider) {
    const auto procedure = procedure_;
    CloudModelRowSpec rowSpec;
    rowSpec.provider = provider;
    rowSpec.identity = cloudRowIdentity(provider.id);
    rowSpec.isActive = provider.id == model_.sonatraSettings().selectedTranscriptionProviderID;
    rowSpec.isReady = isProviderReady(provider.id);
    rowSpec.isExpanded = fields_.expandedProviderID() == provider.id;
    // The console address is preferred, and the API key address fills in when there is none.
    if (const auto* cloud = provider.backend.cloudProvider()) rowSpec.consoleURL = cloud->consoleURL ? cloud->consoleURL : cloud->apiKeyURL;
    // Ready outranks stored: a ready provider is marked verified, one with just a stored primary
    // credential is marked configured, and one with neither gets no mark.
    rowSpec.statusMark = rowSpec.isReady                                ? CloudModelRowSpec::StatusMark::verified
                      : procedure_.hasStoredPrimaryCredential(provider) ? CloudModelRowSpec::StatusMark::configured
                                                                    : CloudModelRowSpec::StatusMark::none;
    // Of the four cases just an inactive, ready provider shows the button: the active one is
    // chosen already, and one that is not ready is not offered.
    rowSpec.showsSelectButton = !rowSpec.isActive && rowSpec.isReady;
    rowSpec.select = [procedure, provider] { procedure.selectTranscriptionProvider(provider); };
    rowSpec.toggleExpansion = [this, id = provider.id] { toggleExpansion(id); };
    rowSpec.endpoint = procedure.endpointBinding(provider);
    // One id serves the whole page, so presenting one row's secondary settings takes the place of
    // another's.
    rowSpec.isSecondarySettingsPresented = {[this, id = provider.id] { return secondarySettingsProviderID == id; },
                                         [this, id = provider.id](const bool& presented) {
                                             secondarySettingsProviderID = presented ? std::optional(id) : std::nullopt;
                                         }};
    // Said in the closed row: the open one's editor says it beside its entries.
    if (const auto primary = procedure_.primaryCredentialState(provider); !rowSpec.isExpanded && primary.kind == StoredCredentialState::Kind::unreadable)
        rowSpec.unreadableCredential = unavailableText(primary);
    rowSpec.readAgain = [this] { model_.readStoredCredentialsAgain(); };
    rowSpec.editor = configurationContent(provider, false);
    return rowSpec;
}

}  // namespace sonatrasettings
