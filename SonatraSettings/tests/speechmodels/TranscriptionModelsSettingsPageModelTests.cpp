/*
 * Tests the catalogue page's model without widgets: which rows each tab lists, how search,
 * language and chips narrow them, and what a row offers the view. The page model keeps the filters
 * and the open tab, while install states, credentials, drafts and the selection live in the
 * fixture's shared model and state. Tests change those after the page exists and ask again, so the
 * lists have to follow the current state. Row specs are built per call and carry callbacks and
 * bindings that write back into the shared state, so they are requested anew after a change.
 */
#include "SpeechModelPageFixture.h"

#include "SonatraSettingsStrings.h"

#include <sonatrasettings/providers/AIProviderValidationStateDisplay.h>
#include <sonatrasettings/providers/TranscriptionLanguageDisplay.h>
#include <sonatrasettings/providers/TranscriptionModelConfigurationContentModel.h>
#include <sonatrasettings/speechmodels/TranscriptionModelsSettingsPageModel.h>

#include <mirelunestorage/AppPrivacySettings.h>

#include <base/Text.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

namespace sonatrasettings {
namespace {

namespace SpeechFixture = testing::SpeechModelCatalogueFixture;
using keelbase::AIProviderValidationState;
using Tab = TranscriptionModelsTab;

// Section and language order depend on the collation locale, so it is fixed for the length of each
// test.
class TranscriptionModelsSettingsPageModelTest : public ::testing::Test, protected testing::SpeechModelPageFixture {
protected:
    TranscriptionModelsSettingsPageModelTest() { base::setCollationLocale("en"); }
    ~TranscriptionModelsSettingsPageModelTest() override { base::setCollationLocale(""); }

    // The page locale is German by default, which lets the search tests tell a language's
    // localized name from its code. The page shares model(), state() and defaults() with the
    // fixture, so a change made there after this call reaches the page.
    std::unique_ptr<TranscriptionModelsSettingsPageModel> page(Tab tab = Tab::local, std::shared_ptr<const SpeechFixture::Catalogue> rows = SpeechFixture::shared(),
                                                               std::string locale = "de") {
        return std::make_unique<TranscriptionModelsSettingsPageModel>(model(), state(), tab, locale, std::move(rows), &defaults());
    }
    static std::vector<std::string> itemIDs(const TranscriptionModelsSettingsPageModel::Items& items) {
        std::vector<std::string> ids;
        for (const auto& item : items) ids.push_back(item.id());
        return ids;
    }
    static std::vector<std::string> rowIDs(const std::vector<keelbase::TranscriptionProviderDescriptor>& rows) {
        std::vector<std::string> ids;
        for (const auto& row : rows) ids.push_back(row.id);
        return ids;
    }
    // Reads the settings, changes one entry and writes them back, so the other settings and the
    // states of other providers survive.
    void setValidation(const std::string& id, const AIProviderValidationState& validation) {
        auto settings = model().sonatraSettings();
        settings.transcriptionProviderValidationStates[id] = validation;
        model().setSonatraSettings(settings);
    }

    const std::string whisper_ = SpeechFixture::row(SpeechFixture::whisperCpp).id;
    const std::string mlx_ = SpeechFixture::row(SpeechFixture::mlx).id;
    const std::string system_ = SpeechFixture::row(SpeechFixture::systemRecognizer).id;
    const std::string keyed_ = SpeechFixture::row(SpeechFixture::apiKeyCloud).id;
    const std::string paired_ = SpeechFixture::row(SpeechFixture::twoFieldCloud).id;
};

// A local row is listed in one of three places: the system recognizer always apart, installed
// models together, and the rest as available if they can be offered. Each setState call below is
// made after the page was built, so the lists must be worked out when asked.
TEST_F(TranscriptionModelsSettingsPageModelTest, LocalListsByInstallStateWithTheSystemRecogniserApart) {
    auto catalogue = page();
    setState(SpeechFixture::modelID(SpeechFixture::systemRecognizer), true);
    EXPECT_EQ(rowIDs(catalogue->availableLocalProviders()), (std::vector<std::string>{whisper_}));  // MLX and unknown formats are not offered
    EXPECT_TRUE(catalogue->installedLocalProviders().empty());
    EXPECT_EQ(rowIDs(catalogue->appleLocalProviders()), (std::vector<std::string>{system_}));
    setState(SpeechFixture::modelID(SpeechFixture::whisperCpp), false, true);
    EXPECT_EQ(rowIDs(catalogue->availableLocalProviders()), (std::vector<std::string>{whisper_}));  // downloading stays available
    setState(SpeechFixture::modelID(SpeechFixture::whisperCpp), true);
    setState(SpeechFixture::modelID(SpeechFixture::mlx), true);
    // The MLX row was not offered for download above, but once installed it is listed. The offer
    // rule hides a row from the available list and not from the installed one.
    EXPECT_EQ(rowIDs(catalogue->installedLocalProviders()), (std::vector<std::string>{whisper_, mlx_}));
    EXPECT_TRUE(catalogue->availableLocalProviders().empty());
    EXPECT_EQ(catalogue->installedLocalCount(), 2);
    // The installed count ignores the filters.
    catalogue->searchText = "no such model";
    // Either filter alone might empty the list. The count must stay at 2 with both on, as it tells
    // how many models are installed and not how many are shown.
    catalogue->showsRealtimeOnly = true;
    EXPECT_EQ(catalogue->installedLocalCount(), 2);
    EXPECT_TRUE(catalogue->filteredInstalledLocalProviderItems().empty());
}

// Search looks for the query in the row's name, its id, its language codes and the language names
// in the page locale, ignoring letter case.
TEST_F(TranscriptionModelsSettingsPageModelTest, SearchMatchesNamesIdsCodesAndLocalizedLanguageNames) {
    auto catalogue = page();
    const auto& whisper = SpeechFixture::row(SpeechFixture::whisperCpp);  // "Whisper Small", languages auto, en, de
    // Taken from the same display function the page uses, so the case does not depend on how the
    // platform's locale data spells the name.
    const std::string german = TranscriptionLanguageDisplay::title("de", "de");
    struct Case {
        const char* label;
        std::string query;
        bool matches;
    };
    // The blank query holds a space and a line break and matches, so blanks around a query are
    // ignored. Blanks inside it count: two spaces between the words do not match the single one in
    // the name.
    const Case cases[] = {
        {"blank", " \n ", true},
        {"another letter case", "wHISPER small", true},
        {"the id", "openai-whisper", true},
        {"the bare code", "de", true},
        {"the name in the page locale", german, true},
        {"the name in the page locale, lower case", base::lowercased(german), true},
        {"words apart", "Whisper  Small", false},
        {"an accent the name lacks", "Whíspér", false},
        {"nothing like it", "parakeet", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        catalogue->searchText = c.query;
        EXPECT_EQ(catalogue->providerMatchesSearch(whisper), c.matches);
    }
    // The matcher judges the row it is given, so this altered copy need not be in the page's
    // catalogue. Accents are significant: "franzosisch" does not find "französisch".
    auto french = whisper;
    french.supportedLanguages = {"fr"};
    catalogue->searchText = "französisch";
    EXPECT_TRUE(catalogue->providerMatchesSearch(french));
    catalogue->searchText = "franzosisch";
    EXPECT_FALSE(catalogue->providerMatchesSearch(french));
}

// The bare "zh" and its two script forms match in both directions, but "zh-Hans" and "zh-Hant" do
// not match each other. Codes are otherwise compared exactly, so "en" finds neither "EN" nor
// "auto".
TEST_F(TranscriptionModelsSettingsPageModelTest, ChineseFilterCodesCoverTheBareCode) {
    auto catalogue = page();
    auto rowWith = [](std::vector<std::string> languages) {
        auto row = SpeechFixture::row(SpeechFixture::whisperCpp);
        row.supportedLanguages = std::move(languages);
        return row;
    };
    struct Case {
        std::optional<std::string> filter;
        std::vector<std::string> languages;
        bool matches;
    };
    // Without a filter a row matches even if it names no language at all.
    const Case cases[] = {{std::nullopt, {}, true},         {"zh-Hant", {"zh"}, true},     {"zh-Hans", {"zh"}, true}, {"zh", {"zh-Hans"}, true},
                          {"zh", {"zh-Hant"}, true},        {"zh-Hans", {"zh-Hant"}, false}, {"en", {"EN"}, false},    {"en", {"auto"}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter.value_or("none"));
        catalogue->selectedLanguageFilterCode = c.filter;
        EXPECT_EQ(catalogue->localProviderMatchesSelectedLanguage(rowWith(c.languages)), c.matches);
    }
}

// The realtime and translate flags narrow the local list and the diarization flag narrows the
// cloud list. The flags are switched one at a time, so each result can be put down to a single
// flag.
TEST_F(TranscriptionModelsSettingsPageModelTest, ChipsFilterOnlyTheirOwnTab) {
    auto catalogue = page();
    setState(SpeechFixture::modelID(SpeechFixture::whisperCpp), true);
    catalogue->showsRealtimeOnly = true;
    EXPECT_TRUE(catalogue->filteredInstalledLocalProviderItems().empty());  // the ggml row has no realtime
    // Both cloud rows remain while the realtime filter is on, since that filter belongs to the
    // local tab.
    EXPECT_EQ(catalogue->availableCloudProviders().size(), 2u);
    catalogue->showsRealtimeOnly = false;
    catalogue->showsTranslateOnly = true;
    EXPECT_EQ(itemIDs(catalogue->filteredInstalledLocalProviderItems()), (std::vector<std::string>{whisper_}));
    catalogue->showsTranslateOnly = false;
    catalogue->showsSpeakerDiarizationOnly = true;
    // Neither cloud row in the fixture offers speaker diarization, so the cloud list runs empty
    // while the local one below is untouched.
    EXPECT_TRUE(catalogue->availableCloudProviders().empty());
    EXPECT_EQ(itemIDs(catalogue->filteredInstalledLocalProviderItems()), (std::vector<std::string>{whisper_}));
}

// The choices are gathered from the local rows that are listed at the moment, so installing a
// model can add a language to the filter.
TEST_F(TranscriptionModelsSettingsPageModelTest, LanguageOptionsComeFromVisibleLocalModels) {
    auto rows = SpeechFixture::rows();
    rows[SpeechFixture::whisperCpp].supportedLanguages = {"auto", "en", "de"};
    rows[SpeechFixture::mlx].supportedLanguages = {"EN"};
    rows[SpeechFixture::apiKeyCloud].supportedLanguages = {"fr"};
    // The rows are copied into the shared catalogue here, so assigning to the local variable
    // further down does not change what this page holds.
    auto catalogue = page(Tab::local, std::make_shared<const SpeechFixture::Catalogue>(rows), "en");
    auto codes = [&] {
        std::vector<std::string> result;
        for (const auto& option : catalogue->languageFilterOptions()) result.push_back(option.code);
        return result;
    };
    // Whisper is the one row that contributes: the MLX row is hidden until it is installed. The
    // order follows the titles, so English stands before German.
    EXPECT_EQ(codes(), (std::vector<std::string>{"en", "de"}));  // English, German; no cloud languages, no "auto"
    EXPECT_EQ(catalogue->languageFilterOptions()[0].title, TranscriptionLanguageDisplay::title("en", "en"));
    // Once the MLX row is listed, its "EN" joins "en" and "de" and makes three. Codes that differ
    // in letter case are separate options, in line with the exact comparison the filter uses.
    setState(SpeechFixture::modelID(SpeechFixture::mlx), true);
    const auto withUpperCase = codes();
    EXPECT_EQ(withUpperCase.size(), 3u);
    EXPECT_NE(std::find(withUpperCase.begin(), withUpperCase.end(), "EN"), withUpperCase.end());

    rows = {SpeechFixture::row(SpeechFixture::whisperCpp)};
    rows[0].supportedLanguages = {"auto"};
    // "auto" means no particular language, so a catalogue with nothing else leaves the filter
    // without options.
    EXPECT_TRUE(page(Tab::local, std::make_shared<const SpeechFixture::Catalogue>(rows))->languageFilterOptions().empty());
}

// appear() asks the model to refresh its install states and then drops a language filter that no
// listed model supports. "de" is supported by the Whisper row and survives, while "pt" is not and
// goes.
TEST_F(TranscriptionModelsSettingsPageModelTest, AppearanceRefreshesAndClearsAStaleLanguage) {
    setState(SpeechFixture::modelID(SpeechFixture::mlx), true);
    auto catalogue = page();
    catalogue->selectedLanguageFilterCode = "de";
    catalogue->appear();
    EXPECT_EQ(catalogue->selectedLanguageFilterCode, "de");
    EXPECT_EQ(callCount("refreshLocalTranscriptionModelStates"), 1u);
    catalogue->selectedLanguageFilterCode = "pt";
    EXPECT_EQ(catalogue->selectedLanguageFilterCode, "pt");  // kept until the next appearance
    catalogue->appear();
    EXPECT_EQ(catalogue->selectedLanguageFilterCode, std::nullopt);
}

// Full privacy acts on a page that is open as well as on one opened later, and both ways are tried
// here.
TEST_F(TranscriptionModelsSettingsPageModelTest, FullPrivacyShowsOnlyTheLocalTab) {
    auto catalogue = page(Tab::cloud);
    EXPECT_FALSE(catalogue->showsPrivacyBanner());
    EXPECT_TRUE(catalogue->showsTabSwitcher());
    EXPECT_FALSE(catalogue->showsLocalSection());
    EXPECT_FALSE(catalogue->showsDownloadSettingsButton());
    setFullPrivacy(true);
    EXPECT_EQ(privacyNotifications(), 1);
    // The page moves to the local tab on the change itself, as appear() has not been called on it.
    EXPECT_EQ(catalogue->selectedTab, Tab::local);
    EXPECT_TRUE(catalogue->showsPrivacyBanner());
    EXPECT_FALSE(catalogue->showsTabSwitcher());
    EXPECT_TRUE(catalogue->showsDownloadSettingsButton());
    setFullPrivacy(false);
    EXPECT_EQ(catalogue->selectedTab, Tab::local);  // turning it off does not switch back

    // Written to the stored settings before the second page is built, so that page meets privacy
    // already turned on instead of being told of a change.
    mirelunestorage::AppPrivacySettings::setFullPrivacyModeEnabled(true, defaults());
    auto opened = page(Tab::cloud);
    EXPECT_TRUE(opened->showsLocalSection());  // even before it appears
    opened->appear();
    EXPECT_EQ(opened->selectedTab, Tab::local);
}

// Two separate measures are at work: the verified count goes by the saved check states, while the
// configured and available lists go by the primary credential. A provider can therefore count as
// verified and still not be listed as configured.
TEST_F(TranscriptionModelsSettingsPageModelTest, CloudListsSplitByPrimaryCredentialAndCountReadyProviders) {
    auto catalogue = page(Tab::cloud);
    setValidation(paired_, AIProviderValidationState::ready(base::Date{3}));  // ready with neither draft nor stored key
    EXPECT_EQ(catalogue->verifiedCloudCount(), 1);
    EXPECT_TRUE(catalogue->configuredCloudProviders().empty());
    state()->setTranscriptionProviderAPIKeys({{keyed_, " sk "}});
    // This provider's primary credential is its first field, "app-key". A stored "access-token"
    // alone is not enough, so the row stays under available to the end of the test.
    model().plantCredential(testing::FakeSonatraSettingsModel::credentialReference(paired_, "access-token"), "only the second field");
    EXPECT_TRUE(catalogue->configuredCloudProviders().empty()) << "a draft being typed moves no row";
    // Rows change lists when this sync runs and not while a key is typed, so a row does not jump
    // away from under the cursor. The draft " sk " counts from here on.
    catalogue->syncKnownConfiguredCloudProviders();
    EXPECT_EQ(rowIDs(catalogue->configuredCloudProviders()), (std::vector<std::string>{keyed_}));
    EXPECT_EQ(rowIDs(catalogue->availableCloudProviders()), (std::vector<std::string>{paired_}));
    EXPECT_EQ(catalogue->configuredCloudProviderIDs(), (std::vector<std::string>{keyed_}));
    // Matches the other cloud row, so the configured list becomes empty while the plain id list
    // still names the keyed provider.
    catalogue->searchText = "paired";
    EXPECT_TRUE(catalogue->configuredCloudProviders().empty());
    EXPECT_EQ(catalogue->configuredCloudProviderIDs(), (std::vector<std::string>{keyed_}));  // unfiltered
}

// A section is present if it has rows, so an empty list means that nothing matched. The order is
// system recognizer, installed, available on the local tab, and configured, available on the cloud
// tab.
TEST_F(TranscriptionModelsSettingsPageModelTest, SectionsInOrderWithTheNoMatchTextWhenEmpty) {
    auto catalogue = page();
    setState(SpeechFixture::modelID(SpeechFixture::systemRecognizer), true);
    setState(SpeechFixture::modelID(SpeechFixture::mlx), true);
    auto titles = [&] {
        std::vector<std::string> result;
        for (const auto& section : catalogue->localSubSections()) result.push_back(section.title);
        return result;
    };
    EXPECT_EQ(titles(), (std::vector<std::string>{localized("ModelDownloader.AppleSectionTitle"), localized("ModelDownloader.InstalledSectionTitle"),
                                                  localized("ModelDownloader.AvailableSectionTitle")}));
    // Leaves the installed MLX row as the one match, so the sections before and after it disappear
    // together with their titles.
    catalogue->searchText = "core";
    EXPECT_EQ(titles(), (std::vector<std::string>{localized("ModelDownloader.InstalledSectionTitle")}));
    catalogue->searchText = "nothing at all";
    EXPECT_TRUE(catalogue->localSubSections().empty());
    // The search text is shared by both tabs, so the cloud tab is empty as well until the text is
    // cleared.
    catalogue->selectedTab = Tab::cloud;
    EXPECT_TRUE(catalogue->cloudSubSections().empty());
    catalogue->searchText.clear();
    state()->setTranscriptionProviderAPIKeys({{keyed_, "sk"}});
    // Without this call the typed key would move no row, and the configured section would be
    // missing.
    catalogue->syncKnownConfiguredCloudProviders();
    const auto cloud = catalogue->cloudSubSections();
    ASSERT_EQ(cloud.size(), 2u);
    EXPECT_EQ(cloud[0].title, localized("ModelDownloader.ConfiguredSectionTitle"));
    EXPECT_EQ(cloud[1].title, localized("ModelDownloader.AvailableSectionTitle"));
}

// The chips shown depend on the open tab, but the flags behind them are kept by the page, so a
// filter set on one tab is still on after a visit to the other.
TEST_F(TranscriptionModelsSettingsPageModelTest, EachTabHasItsChipsAndKeepsTheOtherTabsFlags) {
    setState(SpeechFixture::modelID(SpeechFixture::whisperCpp), true);
    auto catalogue = page();
    auto chips = catalogue->filterChips();
    ASSERT_EQ(chips.size(), 2u);
    EXPECT_EQ(chips[0].title, localized("Transcription.ProviderRealtimeChip"));
    EXPECT_EQ(chips[1].title, localized("Transcription.ProviderTranslateChip"));
    EXPECT_TRUE(catalogue->showsLanguagePicker());
    // The chip holds an action that changes the page's flag, which is why the flag is read from
    // the page afterwards and not from the chip.
    chips[1].toggle();
    EXPECT_TRUE(catalogue->showsTranslateOnly);
    catalogue->selectedTab = Tab::cloud;
    // The list taken earlier describes the local tab and does not change with the tab, so it is
    // fetched again.
    chips = catalogue->filterChips();
    EXPECT_EQ(chips[0].title, "Speaker Diarization");
    EXPECT_EQ(chips[1].title, "Translate to English");
    EXPECT_FALSE(catalogue->showsLanguagePicker());
    chips[0].toggle();
    catalogue->selectedTab = Tab::local;
    EXPECT_TRUE(catalogue->showsTranslateOnly);
    EXPECT_TRUE(catalogue->showsSpeakerDiarizationOnly);
    EXPECT_TRUE(catalogue->filterChips()[1].isOn);
}

// The row is installed and selected, so it is active, has no select button, counts as loaded in
// memory and carries no load action.
TEST_F(TranscriptionModelsSettingsPageModelTest, ALocalRowIsTheFullRowWithItsSettingsSheet) {
    const auto& whisper = SpeechFixture::row(SpeechFixture::whisperCpp);
    const std::string modelID = SpeechFixture::modelID(SpeechFixture::whisperCpp);
    setState(modelID, true);
    select(whisper.id);
    // Status messages are keyed by the local model's id, while the selection uses the provider's
    // id.
    state()->setLocalModelStatusMessages({{modelID, "earlier"}});
    auto catalogue = page();
    auto rowSpec = catalogue->localModelRow(whisper, catalogue->localModelState(whisper));
    EXPECT_TRUE(rowSpec.row.isActive);
    EXPECT_FALSE(rowSpec.row.showsSelectButton());
    EXPECT_EQ(rowSpec.row.presentation, TranscriptionProviderRowPresentation::full);
    EXPECT_TRUE(rowSpec.row.showsSelectionHighlight);
    EXPECT_TRUE(rowSpec.row.isModelLoadedInMemory);
    EXPECT_FALSE(rowSpec.row.onLoadToMemory);
    EXPECT_FALSE(rowSpec.inlineDetails);
    EXPECT_EQ(rowSpec.row.statusMessage, "earlier");

    // Presentation: this row's settings; closing another row's keeps these open.
    rowSpec.row.isSettingsPresented.set(true);
    EXPECT_EQ(state()->activeSettingsProvider(), whisper);
    // A row can be built without an install state, as for a model nothing is known about yet.
    auto other = catalogue->localModelRow(SpeechFixture::row(SpeechFixture::mlx), std::nullopt);
    EXPECT_FALSE(other.row.isSettingsPresented.get());
    // One shared value tells whose settings are open. Setting false on a row clears it if that row
    // is the one named, so a late close from another row cannot shut these settings.
    other.row.isSettingsPresented.set(false);
    EXPECT_EQ(state()->activeSettingsProvider(), whisper);
    // Built on request from the current state, so the sheet is asked for after the settings were
    // opened.
    const auto sheet = rowSpec.settings();
    EXPECT_EQ(sheet.localState, catalogue->localModelState(whisper));
    sheet.onDelete();
    EXPECT_EQ(callCount("deleteLocalTranscriptionModel"), 1u);
    sheet.onDismiss();
    EXPECT_EQ(state()->activeSettingsProvider(), std::nullopt);
}

// The table goes through the marks a cloud row can carry, and the steps after it cover selection,
// expansion and the endpoint popover on the same page.
TEST_F(TranscriptionModelsSettingsPageModelTest, CloudRowsShowTheirMarksAndOneExpandsAtATime) {
    auto rows = SpeechFixture::rows();
    auto cloud = *rows[SpeechFixture::apiKeyCloud].backend.cloudProvider();
    // With the console address gone, the row's link has to fall back to the address for API keys,
    // which the loop checks.
    cloud.consoleURL.reset();
    cloud.apiKeyURL = base::URL::parse("https://keys.example.com");
    rows[SpeechFixture::apiKeyCloud].backend = keelbase::TranscriptionProviderBackend::cloud(cloud);
    auto catalogue = page(Tab::cloud, std::make_shared<const SpeechFixture::Catalogue>(rows));
    const auto& keyed = rows[SpeechFixture::apiKeyCloud];
    const auto& paired = rows[SpeechFixture::twoFieldCloud];
    // A local model is selected, so neither cloud row is active and the select button depends on
    // the check state alone.
    select(whisper_);
    struct Case {
        const char* label;
        std::optional<AIProviderValidationState> validation;
        bool drafted;
        bool stored;
        CloudModelRowSpec::StatusMark mark;
        bool selectButton;
    };
    // The configured mark says what the keychain holds, as the status line under it does: a key
    // typed but not saved (yet) is not configured.
    const Case cases[] = {
        {"nothing", std::nullopt, false, false, CloudModelRowSpec::StatusMark::none, false},
        {"drafted, not saved", std::nullopt, true, false, CloudModelRowSpec::StatusMark::none, false},
        {"stored", std::nullopt, false, true, CloudModelRowSpec::StatusMark::configured, false},
        {"ready", AIProviderValidationState::ready(base::Date{1}), false, false, CloudModelRowSpec::StatusMark::verified, true},
        {"failed", AIProviderValidationState::failed("no"), true, true, CloudModelRowSpec::StatusMark::configured, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The model is shared by the cases, so the key is saved or deleted in each round, and
        // run() waits for it to finish before the row is built.
        platform::testing::run(c.stored ? model().saveTranscriptionProviderAPIKey("sk", keyed.id) : model().deleteTranscriptionProviderAPIKey(keyed.id));
        auto settings = model().sonatraSettings();
        // The earlier case's check state is erased first, since a case without one has to start
        // with no entry at all.
        settings.transcriptionProviderValidationStates.erase(keyed.id);
        if (c.validation) settings.transcriptionProviderValidationStates[keyed.id] = *c.validation;
        model().setSonatraSettings(settings);
        state()->setTranscriptionProviderAPIKeys(c.drafted ? std::map<std::string, std::string>{{keyed.id, "sk"}} : std::map<std::string, std::string>{});
        const auto rowSpec = catalogue->cloudModelRow(keyed);
        EXPECT_EQ(rowSpec.statusMark, c.mark);
        EXPECT_EQ(rowSpec.showsSelectButton, c.selectButton);
        EXPECT_EQ(rowSpec.identity, "cloud-provider-" + keyed.id);
        EXPECT_EQ(rowSpec.consoleURL, cloud.apiKeyURL);
        EXPECT_FALSE(rowSpec.editor.suppressInlineStatusMessage);
    }
    // Active and ready: no select button.
    select(keyed.id);
    EXPECT_FALSE(catalogue->cloudModelRow(keyed).showsSelectButton);
    catalogue->cloudModelRow(keyed).select();
    EXPECT_EQ(selected(), keyed.id);

    // A row spec is a snapshot, so a new one is asked for after each toggle to read the expansion.
    catalogue->cloudModelRow(keyed).toggleExpansion();
    EXPECT_TRUE(catalogue->cloudModelRow(keyed).isExpanded);
    // Expanding the second row closes the first. Toggling the open row again leaves none expanded.
    catalogue->cloudModelRow(paired).toggleExpansion();
    EXPECT_FALSE(catalogue->cloudModelRow(keyed).isExpanded);
    EXPECT_TRUE(catalogue->cloudModelRow(paired).isExpanded);
    catalogue->cloudModelRow(paired).toggleExpansion();
    EXPECT_FALSE(catalogue->cloudModelRow(paired).isExpanded);

    // The endpoint popover opens for one row; an endpoint edit re-derives the state.
    catalogue->cloudModelRow(keyed).isSecondarySettingsPresented.set(true);
    EXPECT_TRUE(catalogue->cloudModelRow(keyed).isSecondarySettingsPresented.get());
    EXPECT_FALSE(catalogue->cloudModelRow(paired).isSecondarySettingsPresented.get());
    // The last case of the table left a failed check and a drafted key. Changing the endpoint
    // makes the old result meaningless, and with a key in the draft the new state is not validated
    // instead of not configured.
    catalogue->cloudModelRow(keyed).endpoint.set("https://speech.example.org");
    EXPECT_EQ(catalogue->transcriptionProviderValidationState(keyed.id), AIProviderValidationState::notValidated());  // the draft holds a key
}

// A message set for the provider wins, and without one the line shows the display name of the
// check state. A missing entry reads as not validated here.
TEST_F(TranscriptionModelsSettingsPageModelTest, ACloudStatusLineFallsBackToTheStateText) {
    auto catalogue = page(Tab::cloud);
    const auto& keyed = SpeechFixture::row(SpeechFixture::apiKeyCloud);
    auto settings = model().sonatraSettings();
    settings.transcriptionProviderValidationStates.erase(keyed.id);
    model().setSonatraSettings(settings);
    EXPECT_EQ(catalogue->transcriptionProviderStatusMessage(keyed), settingsDisplayName(AIProviderValidationState::notValidated()));
    state()->setTranscriptionProviderStatusMessages({{keyed.id, "Checking"}});
    EXPECT_EQ(catalogue->transcriptionProviderStatusMessage(keyed), "Checking");
}

// The row's mark and the status line under it come from one state: a stored key is configured on
// both, also where the saved check state is still the defaults' "not configured"; while the
// keychain is read, could not be read, or a save is under way or failed, neither claims the key.
TEST_F(TranscriptionModelsSettingsPageModelTest, TheMarkAndTheStatusLineSayTheSame) {
    using Mark = CloudModelRowSpec::StatusMark;
    auto catalogue = page(Tab::cloud);
    const auto& keyed = SpeechFixture::row(SpeechFixture::apiKeyCloud);
    // plantCredential writes under this reference directly, so a stored key needs no run of the
    // save path, which the last two cases script.
    const std::string reference = testing::FakeSonatraSettingsModel::credentialReference(keyed.id, "api-key");
    // The three outcomes a save can have while the row is on show: none was started, one is held
    // open, or one was refused.
    enum class Save { none, underWay, failed };
    const struct {
        const char* label;
        bool stored;
        std::optional<StoredCredentialState> keychain;  // none: known
        Save save;
        Mark mark;
        std::string line;
    } cases[] = {
        {"no key", false, std::nullopt, Save::none, Mark::none, "Not configured"},
        {"key stored", true, std::nullopt, Save::none, Mark::configured, "Not verified yet"},
        {"reading", true, StoredCredentialState::reading(), Save::none, Mark::none, "Reading the keychain…"},
        {"unreadable", true, StoredCredentialState::unreadable("locked"), Save::none, Mark::none, "The keychain could not be read: locked"},
        {"saving", false, std::nullopt, Save::underWay, Mark::none, "Saving the credential…"},
        {"not saved", false, std::nullopt, Save::failed, Mark::none, "The credential could not be saved: dismissed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.stored)
            model().plantCredential(reference, "sk-stored");
        else
            platform::testing::run(model().deleteTranscriptionProviderAPIKey(keyed.id));
        // A case that names no keychain state gets the default one, which also clears what the
        // case before it had set.
        model().setCredentialsState(c.keychain.value_or(StoredCredentialState{}));
        // Set in each case, including those with a stored key, because that is the mismatch under
        // test: the saved state claims no key while the keychain may hold one.
        setValidation(keyed.id, AIProviderValidationState::notConfigured());
        state()->setTranscriptionProviderStatusMessages({});
        state()->setTranscriptionProviderAPIKeys({});
        if (c.save != Save::none) {
            // The script must be in place before the save starts below. A held one stays
            // unfinished until released, which keeps the row in its saving state, and a failing
            // one ends with the text that the line has to repeat.
            model().scripts.saveTranscriptionProviderAPIKey =
                c.save == Save::failed ? testing::AsyncScript<testing::NoValue>::failing("dismissed") : testing::AsyncScript<testing::NoValue>{}.held();
            state()->setTranscriptionProviderAPIKeys({{keyed.id, "sk-typed"}});
            // The save is started through the row's own callback, as the editor does it, so the
            // page notes its progress and its failure.
            catalogue->cloudModelRow(keyed).editor.onPersistCredentials();
        }

        // Taken after the save was started, so that the mark and the editor's state reflect it.
        const auto rowSpec = catalogue->cloudModelRow(keyed);
        const ConfigurationContentSpec& editor = rowSpec.editor;
        // The status line is worked out by the editor's content model, fed from this very row spec
        // and the shared bindings. Mark and line are thus compared for one and the same moment.
        TranscriptionModelConfigurationContentModel content(
            editor.provider, model(), state()->transcriptionProviderAPIKeysBinding(), state()->transcriptionProviderStatusMessagesBinding(),
            state()->transcriptionProviderAppIDsBinding(), state()->transcriptionProviderAccessTokensBinding(), editor.onPersistCredentials,
            editor.onValidateKey, editor.onConfigurationChanged, editor.validationState, editor.showsTransientVerifiedState,
            editor.suppressInlineStatusMessage);
        EXPECT_EQ(rowSpec.statusMark, c.mark);
        EXPECT_EQ(content.inlineStatusMessage(), c.line);

        // The held save is let go before the next case, so it cannot finish in the middle of
        // another one. The script is cleared first, so later saves are not held, and the assertion
        // makes sure that a save really was waiting.
        if (c.save == Save::underWay) {
            model().scripts.saveTranscriptionProviderAPIKey = {};
            ASSERT_TRUE(model().held().release("saveTranscriptionProviderAPIKey"));
        }
    }
}

}  // namespace
}  // namespace sonatrasettings
