/*
 * Checks the rules behind the provider details: header texts, the model list, the advanced
 * settings and the pages' starting values. The plain tests feed values to functions and compare
 * the whole result, mostly from tables of cases. Tests on the page fixture store configurations
 * first, open the page model and then act on it, so they also cover what is saved and what a
 * change of provider resets. The helpers turn lists of models and list items into short strings,
 * which keeps the expected order readable.
 */
#include <sonatrasettings/aiproviders/AIProviderDetailHeaderModel.h>
#include <sonatrasettings/aiproviders/AdvancedSettingsPopoverModel.h>
#include <sonatrasettings/debugger/AIProviderModelDebuggerViewModel.h>
#include <sonatrasettings/speechmodels/RecognitionModelsSettingsPageModel.h>
#include <sonatrasettings/speechmodels/TranscriptionModelsSettingsPageModel.h>

#include "AIProvidersPageFixture.h"

#include <keelbase/settings/SonatraDefaults.h>
#include <mirelunestorage/ModelFavoritesStorage.h>

#include <base/NotificationCenter.h>

#include <limits>

namespace sonatrasettings {
namespace {

using namespace testing;
using keelbase::AIModelReference;
using keelbase::AIProviderDescriptor;
using keelbase::AIProviderValidationState;
namespace Header = AIProviderDetailHeaderModel;
namespace Advanced = AdvancedSettingsPopoverModel;

// Returns a copy, so tests can change a descriptor freely. ADD_FAILURE records the failure and
// goes on, as an ASSERT cannot be used in a function that returns a value; an unknown id therefore
// yields an empty descriptor and a failed test.
AIProviderDescriptor descriptorOf(const std::string& id) {
    for (const auto& row : keelbase::SonatraDefaults::aiProviderDescriptors())
        if (row.id == id) return row;
    ADD_FAILURE() << "no descriptor " << id;
    return {};
}

std::vector<std::string> ids(const std::vector<AIModelReference>& models) {
    std::vector<std::string> result;
    for (const auto& model : models) result.push_back(model.id);
    return result;
}

// The list's items as short texts: "row:id", "heading:key (n)", "divider", or the message.
std::vector<std::string> shape(const AIProviderModelListing& listing) {
    std::vector<std::string> result;
    // An item holds one alternative of the variant, so at most one of the checks matches and the
    // strings keep the order of the items.
    for (const auto& item : listing.items) {
        if (const auto* row = std::get_if<AIProviderModelRow>(&item)) result.push_back("row:" + row->model.id);
        if (const auto* heading = std::get_if<AIProviderModelHeading>(&item))
            result.push_back("heading:" + heading->key + " (" + std::to_string(heading->count) + ")");
        if (std::holds_alternative<AIProviderModelDivider>(item)) result.push_back("divider");
        if (const auto* message = std::get_if<AIProviderModelMessage>(&item)) result.push_back(message->text);
    }
    return result;
}

// Counts from zero: prefix "m" and count 3 give m0, m1 and m2.
std::vector<std::string> numbered(const std::string& prefix, int count) {
    std::vector<std::string> result;
    for (int i = 0; i < count; ++i) result.push_back(prefix + std::to_string(i));
    return result;
}

// Header

TEST(AIProviderDetailHeaderModelTest, DisplayNameAndItsHelpFollowTheOverride) {
    const auto openai = descriptorOf("openai");
    struct Case {
        std::optional<std::string> override;
        std::string name, help;
    };
    // The name and its help treat an empty override differently. The name falls back to the
    // catalogue when the override is missing or empty, while the help text looks at whether one is
    // set at all, so "" gives the catalogue name with "Click to rename". Spaces around a name are
    // kept.
    for (const auto& c : std::vector<Case>{{std::nullopt, openai.displayName, "Click to set a custom name"},
                                           {"Work", "Work", "Click to rename"},
                                           {"  Spaced ", "  Spaced ", "Click to rename"},
                                           {"", openai.displayName, "Click to rename"}}) {
        auto configuration = configurationOf("openai", "openai");
        configuration.displayNameOverride = c.override;
        EXPECT_EQ(Header::providerDisplayName(openai, configuration), c.name) << c.override.value_or("<none>");
        EXPECT_EQ(Header::displayNameHelp(configuration), c.help) << c.override.value_or("<none>");
    }
    // Without a configuration there can be no override, so the catalogue name is used.
    EXPECT_EQ(Header::providerDisplayName(openai, std::nullopt), openai.displayName);
}

TEST(AIProviderDetailHeaderModelTest, NineVendorsHaveASecureWebsiteAndNoOtherIdDoes) {
    for (const char* id : {"openai", "anthropic", "gemini", "groq", "ollama", "openrouter", "deepseek", "cerebras", "lm-studio"}) {
        const auto url = Header::providerWebsiteURL(id);
        // An ASSERT, because the next line follows the optional. There, rfind with start 0 can
        // match at the very beginning alone, which makes it a test for the prefix.
        ASSERT_TRUE(url) << id;
        EXPECT_EQ(url->absoluteString().rfind("https://", 0), 0u) << id;
    }
    // The lookup is exact: "LM-Studio" differs from a listed id in nothing but case and still has
    // no website.
    for (const char* id : {"openai-compatible", "anthropic-compatible", "LM-Studio", "kimi", "", "3F2504E0-4F89-11D3-9A0C-0305E82C3301"})
        EXPECT_FALSE(Header::providerWebsiteURL(id)) << id;
}

TEST(AIProviderDetailHeaderModelTest, StatusLineShowsTheTestErrorThenTheValidationMessageElseTheChips) {
    const auto checked = base::Date::fromUnixSeconds(1000);
    struct Case {
        const char* provider;
        AIProviderValidationState state;
        std::optional<std::string> testError;
        Header::StatusLine expected;
    };
    // The rows are ordered by precedence. A test error wins over a failed validation, "Timed out"
    // over "Bad key", and a failure with an empty message still counts as a message, so no chips
    // appear. The chips come for the ready and not yet validated states; their first flag is set
    // for ready alone, and "3 models" counts the discovered models a, b and c. The last flag is
    // off for ollama and on for openai.
    const std::vector<Case> cases{
        {"ollama", AIProviderValidationState::localServiceUnavailable(), std::nullopt, {"Local service unavailable"}},
        {"ollama", AIProviderValidationState::localServiceUnavailable("Port closed"), std::nullopt, {"Port closed"}},
        {"openai", AIProviderValidationState::failed("Bad key", checked), std::nullopt, {"Bad key"}},
        {"openai", AIProviderValidationState::failed("", checked), std::nullopt, {""}},
        {"openai", AIProviderValidationState::failed("Bad key", checked), "Timed out", {"Timed out"}},
        {"openai", AIProviderValidationState::ready(checked), std::nullopt, {std::nullopt, true, "3 models", true}},
        {"openai", AIProviderValidationState::notValidated(), std::nullopt, {std::nullopt, false, "3 models", true}},
        {"ollama", AIProviderValidationState::ready(checked), std::nullopt, {std::nullopt, true, "3 models", false}},
    };
    for (const auto& c : cases) {
        auto configuration = configurationOf(c.provider, c.provider);
        configuration.lastValidation = c.state;
        configuration.discoveredModels = modelsNamed({"a", "b", "c"});
        EXPECT_EQ(Header::statusLine(descriptorOf(c.provider), configuration, c.testError), c.expected)
            << c.provider << " " << c.testError.value_or("");
    }
}

TEST(AIProviderDetailHeaderModelTest, RefreshButtonFollowsAltAndTheRefresh) {
    struct Case {
        bool alt, refreshing;
        Header::RefreshButtonState expected;
    };
    // Alt takes precedence over a running refresh, so the last two rows expect the same state.
    // Without Alt, a refresh clears the symbol and turns the third value off, while the help text
    // stays the same.
    for (const auto& c : std::vector<Case>{{false, false, {"arrow.clockwise", false, true, "Refresh models list", false}},
                                           {false, true, {"", false, false, "Refresh models list", false}},
                                           {true, false, {"ladybug", true, true, "Open Model Debugger", true}},
                                           {true, true, {"ladybug", true, true, "Open Model Debugger", true}}})
        EXPECT_EQ(Header::refreshButtonState(c.alt, c.refreshing), c.expected) << c.alt << c.refreshing;
}

// Model list

TEST(AIProviderModelListingTest, TagsOfTheWorkedExample) {
    // Tags come from the part before the slash and from the start of the model name:
    // "north/alpha-7b" gives north and alpha. "2025-preview" gives none, "/delta-x" stays whole,
    // and the doubled slash in "east//epsilon" adds no empty tag. The result is sorted and without
    // duplicates.
    std::vector<std::string> eight{"north/alpha-7b", "north/alpha-13b", "south/beta-large", "gamma-mini",
                                   "gamma",          "2025-preview",    "/delta-x",         "east//epsilon"};
    EXPECT_EQ(AIProvidersSettingsPageModel::extractFilterTags(modelsNamed(eight)),
              (std::vector<std::string>{"alpha", "beta", "delta-x", "east", "epsilon", "gamma", "north", "south"}));
    auto eleven = eight;
    // In the longer list a name tag that fits a single model is dropped: beta, epsilon, zeta and
    // theta go, while gamma stays with two models. Tags from before the slash, such as east and
    // south, remain even with one.
    eleven.insert(eleven.end(), {"zeta-1", "theta-2", "north/alpha-70b"});
    EXPECT_EQ(AIProvidersSettingsPageModel::extractFilterTags(modelsNamed(eleven)),
              (std::vector<std::string>{"alpha", "delta-x", "east", "gamma", "north", "south"}));
}

TEST(AIProviderModelListingTest, ChipBarNeedsTenModelsAndPutsSelectedTagsFirst) {
    // Both sides of the limit: nine models show no bar, ten do, with the same tags.
    for (const int count : {9, 10}) {
        AIProviderModelListInputs inputs;
        inputs.discoveredModels = modelsNamed(numbered("m", count));
        inputs.currentFilterTags = {"a", "m"};
        EXPECT_EQ(AIProviderModelListing::make(inputs).showsChipBar, count >= 10) << count;
    }
    AIProviderModelListInputs inputs;
    // Exactly ten models, so the missing bar in the next check is due to the missing tags and not
    // to the count.
    inputs.discoveredModels = modelsNamed({"org/alpha-1", "org/beta-1", "alpha-2", "x1", "x2", "x3", "x4", "x5", "x6", "x7"});
    EXPECT_FALSE(AIProviderModelListing::make(inputs).showsChipBar) << "no tags, no bar";
    inputs.currentFilterTags = {"alpha", "beta", "org"};
    // "gone" is selected but is not among the current tags. It gets no chip, yet it remains a
    // filter and a highlight term.
    inputs.selectedFilters = {"org", "gone"};
    // Matches no model on purpose, to show that the bar and its counts come from the discovered
    // models and not from the search result. The chip alpha still counts 2, for org/alpha-1 and
    // alpha-2.
    inputs.modelSearchQuery = "zzz";
    const auto listing = AIProviderModelListing::make(inputs);
    ASSERT_TRUE(listing.showsChipBar);
    // Counts ignore the search; a selected tag without a chip still filters.
    EXPECT_EQ(listing.chips, (std::vector<scoutlane::ModelFilterChip>{{"org", 2, true}, {"alpha", 2, false}, {"beta", 1, false}}));
    EXPECT_TRUE(listing.showsResetFilters);
    // The search text comes first, then the selected tags in the sorted order of their set.
    EXPECT_EQ(listing.highlightTerms, (std::vector<std::string>{"zzz", "gone", "org"}));
}

TEST(AIProviderModelListingTest, TenOthersAreFlatElevenAreGroupedWithTheEmptyKeyLast) {
    AIProviderModelListInputs inputs;
    // Ten models without favourites: the list stays flat and in the order of discovery, although
    // several share a prefix.
    inputs.discoveredModels = modelsNamed({"zeta/a", "plain-1", "Beta/b", "alpha/c", "zeta/d", "plain-2", "alpha/e", "x", "y", "z"});
    EXPECT_EQ(shape(AIProviderModelListing::make(inputs)),
              (std::vector<std::string>{"row:zeta/a", "row:plain-1", "row:Beta/b", "row:alpha/c", "row:zeta/d", "row:plain-2",
                                        "row:alpha/e", "row:x", "row:y", "row:z"}));
    // Keys equal but for case stay apart, in the order they were discovered.
    inputs.discoveredModels.push_back({"/beta/f", "/beta/f", "", false, std::nullopt});
    // The eleventh model turns grouping on. Keys are sorted without regard to case, which puts
    // Beta between alpha and zeta, where a plain byte order would put it first. The leading slash
    // of "/beta/f" is skipped, so its key is beta. The five models without a prefix come last and
    // have no heading.
    EXPECT_EQ(shape(AIProviderModelListing::make(inputs)),
              (std::vector<std::string>{"heading:alpha (2)", "row:alpha/c", "row:alpha/e", "divider",
                                        "heading:Beta (1)", "row:Beta/b", "divider",
                                        "heading:beta (1)", "row:/beta/f", "divider",
                                        "heading:zeta (2)", "row:zeta/a", "row:zeta/d", "divider",
                                        "row:plain-1", "row:plain-2", "row:x", "row:y", "row:z"}));
}

TEST(AIProviderModelListingTest, FavouritesComeFirstAndRowsCarryTheirState) {
    AIProviderModelListInputs inputs;
    inputs.discoveredModels = modelsNamed({"a", "b", "c"});
    inputs.discoveredModels[2].displayName = "Charlie";
    // "gone" is a favourite that was not discovered, so it produces no row.
    inputs.favorites = {"c", "gone"};
    inputs.selectedModelID = "b";
    inputs.hoveredModelID = "a";
    const auto listing = AIProviderModelListing::make(inputs);
    EXPECT_EQ(shape(listing), (std::vector<std::string>{"row:c", "divider", "row:a", "row:b"}));
    // Items 0, 2 and 3 are rows; item 1 is the divider, and std::get for a row would throw on it.
    EXPECT_EQ(std::get<AIProviderModelRow>(listing.items[0]), (AIProviderModelRow{inputs.discoveredModels[2], false, true, false, true}));
    EXPECT_EQ(std::get<AIProviderModelRow>(listing.items[2]), (AIProviderModelRow{inputs.discoveredModels[0], false, false, true, false}));
    EXPECT_EQ(std::get<AIProviderModelRow>(listing.items[3]), (AIProviderModelRow{inputs.discoveredModels[1], true, false, false, false}));
    // With every model a favourite nothing follows them, so there is no divider.
    inputs.favorites = {"a", "b", "c"};
    EXPECT_EQ(shape(AIProviderModelListing::make(inputs)), (std::vector<std::string>{"row:a", "row:b", "row:c"}));
}

TEST(AIProviderModelListingTest, SearchAndTagsCombine) {
    struct Case {
        std::string query;
        std::set<std::string> tags;
        std::vector<std::string> listed;
    };
    AIProviderModelListInputs inputs;
    inputs.discoveredModels = modelsNamed({"openai/gpt-4o", "openai/gpt-mini", "meta/llama-3", "mistral/large", "qwen-gpt"});
    // The id "mistral/large" does not contain "gpt", so finding it in the cases below shows that
    // the display name is searched as well.
    inputs.discoveredModels[3].displayName = "Mistral GPT Large";
    // The query ignores case and may skip letters: "oai4" finds openai/gpt-4o through o, a, i and
    // 4. Several tags widen the result, so meta and qwen list both models, but the query and the
    // tags must both fit: "mini" with meta finds nothing. A set holding just the empty tag filters
    // nothing out. Matches stay in the order of discovery.
    for (const auto& c : std::vector<Case>{
             {"", {}, ids(inputs.discoveredModels)},
             {"GPT", {}, {"openai/gpt-4o", "openai/gpt-mini", "mistral/large", "qwen-gpt"}},
             {"oai4", {}, {"openai/gpt-4o"}},
             {"", {"meta", "qwen"}, {"meta/llama-3", "qwen-gpt"}},
             {"gpt", {"openai", "mistral"}, {"openai/gpt-4o", "openai/gpt-mini", "mistral/large"}},
             {"mini", {"meta"}, {}},
             {"", {""}, ids(inputs.discoveredModels)},
         }) {
        inputs.modelSearchQuery = c.query;
        inputs.selectedFilters = c.tags;
        EXPECT_EQ(ids(AIProviderModelListing::make(inputs).listed), c.listed) << c.query;
    }
}

TEST(AIProviderModelListingTest, AnEmptyListSaysWhetherModelsAreStillLoading) {
    AIProviderModelListInputs inputs;
    for (const bool refreshing : {true, false}) {
        inputs.isRefreshing = refreshing;
        EXPECT_EQ(shape(AIProviderModelListing::make(inputs)),
                  (std::vector<std::string>{refreshing ? "Loading models..." : "No models found"}));
    }
    // The loop ended with isRefreshing false, so this checks the case where models exist but the
    // search hides them; it gives the same text as an empty list.
    inputs.discoveredModels = modelsNamed({"a"});
    inputs.modelSearchQuery = "zz";
    EXPECT_EQ(shape(AIProviderModelListing::make(inputs)), (std::vector<std::string>{"No models found"}));
}

// Inheriting from the page fixture as well lets the test bodies call store, open, select and wait
// directly, with new storage and a new page model for each test.
class AIProviderModelListPageTest : public ::testing::Test, public AIProvidersPageFixture {};

TEST_F(AIProviderModelListPageTest, FavouritesAreKeptPerConfiguration) {
    auto first = configurationOf("C1", "openai-compatible");
    first.discoveredModels = modelsNamed({"a", "b"});
    auto second = configurationOf("C2", "openai-compatible");
    second.discoveredModels = modelsNamed({"a", "b"});
    store({first, second}, "C1");
    const auto key = [](const char* id) { return mirelunestorage::ModelFavoritesStorage::defaultsKey(id); };
    // Written to the storage before the page opens and under the other configuration, so it must
    // not show up while C1 is selected.
    key("C2").write({"b"}, *defaults);
    auto& page = open();
    page.toggleFavorite("a", "C1");
    EXPECT_EQ(page.view().favorites, (std::set<std::string>{"a"}));
    EXPECT_EQ(key("C1").read(*defaults), (std::vector<std::string>{"a"}));
    EXPECT_EQ(shape(page.modelListing(first)), (std::vector<std::string>{"row:a", "divider", "row:b"}));
    // Changing the selection swaps in the favourites stored for C2; nothing from C1 is carried
    // over.
    select("C2");
    EXPECT_EQ(page.view().favorites, (std::set<std::string>{"b"}));
    EXPECT_EQ(key("C2").read(*defaults), (std::vector<std::string>{"b"}));
    // Toggling an existing favourite removes it. The checks that follow make sure C2's list is now
    // empty and C1's is untouched.
    page.toggleFavorite("b", "C2");
    EXPECT_TRUE(key("C2").read(*defaults).empty());
    EXPECT_EQ(key("C1").read(*defaults), (std::vector<std::string>{"a"}));
}

TEST_F(AIProviderModelListPageTest, TagsFollowTheSelectedConfigurationAndItsRefreshes) {
    auto first = configurationOf("C1", "openai-compatible");
    first.discoveredModels = modelsNamed({"org/alpha-1"});
    auto second = configurationOf("C2", "openai-compatible");
    store({first, second}, "C1");
    auto& page = open();
    EXPECT_EQ(page.view().currentFilterTags, (std::vector<std::string>{"alpha", "org"}));
    page.setModelSearchQuery("al");
    page.toggleFilter("org");
    // Storing the same configuration with other models is what a refresh looks like to the page.
    // The tags are computed anew, while the selected filter "org" stays even though no model has
    // that tag now.
    first.discoveredModels = modelsNamed({"lab/beta-1"});
    store({first, second}, "C1");
    EXPECT_EQ(page.view().currentFilterTags, (std::vector<std::string>{"beta", "lab"}));
    EXPECT_EQ(page.view().selectedFilters, (std::set<std::string>{"org"})) << "a refresh keeps the selection";
    EXPECT_EQ(page.view().modelSearchQuery, "al");
    // Selecting another configuration is different from a refresh: it clears the search and the
    // filters along with the tags.
    select("C2");
    EXPECT_TRUE(page.view().currentFilterTags.empty());
    EXPECT_TRUE(page.view().selectedFilters.empty());
    EXPECT_TRUE(page.view().modelSearchQuery.empty());
}

TEST_F(AIProviderModelListPageTest, SelectingStoresTheModelAndTheHighlightEndsAfterTheFirstSelection) {
    auto configuration = configurationOf("C1", "openai-compatible");
    configuration.discoveredModels = modelsNamed({"a", "b"});
    store({configuration}, "C1");
    auto& page = open();
    page.selectModel("a", "C1");
    EXPECT_EQ(stored("C1")->selectedModelID, "a");
    EXPECT_TRUE(page.view().isSelectedModelHighlightActive);
    // The second selection falls within the highlight of the first. At the check 0.4 + 0.25 = 0.65
    // s have passed since the first selection but 0.25 s since the second, so a timer restarted by
    // the second would still keep the highlight on.
    wait(0.4);
    page.selectModel("b", "C1");
    EXPECT_EQ(stored("C1")->selectedModelID, "b");
    wait(0.25);
    EXPECT_FALSE(page.view().isSelectedModelHighlightActive) << "out 0.6 s after the first";
    // The local configuration was made before the selections and has no selected model, which
    // makes it a good probe: item 1 is "b", and its selected mark can come from the stored
    // configuration alone.
    EXPECT_EQ(std::get<AIProviderModelRow>(page.modelListing(configuration).items[1]).isSelected, true)
        << "the stored configuration decides, not the copy the list was built from";
}

TEST_F(AIProviderModelListPageTest, HoverLeavesOnlyTheRowThatHoldsIt) {
    store({configurationOf("C1", "openai-compatible")}, "C1");
    auto& page = open();
    page.hoverEnter("a");
    page.hoverEnter("b");
    // When the pointer moves between rows, the leave event of the old row can arrive after the
    // enter event of the new one. The late exit of "a" must not clear the hover that "b" now
    // holds.
    page.hoverExit("a");
    EXPECT_EQ(page.view().hoveredModelID, "b");
    page.hoverExit("b");
    EXPECT_FALSE(page.view().hoveredModelID);
}

TEST_F(AIProviderModelListPageTest, RefreshButtonWithAltPostsTheDebuggerNotificationOnly) {
    store({configurationOf("ollama", "ollama")}, "ollama");
    auto& page = open();
    int posted = 0;
    auto& center = base::NotificationCenter::defaultCenter();
    base::ObserverRegistration spy(center, center.addObserver(AIProvidersSettingsPageModel::showModelDebuggerNotification,
                                                              [&](const base::Notification& note) {
                                                                  // The notification carries no data, so observers
                                                                  // cannot rely on it to name the provider.
                                                                  EXPECT_EQ(note.userInfo, nullptr);
                                                                  ++posted;
                                                              }));
    page.setOptionKeyPressed(true);
    page.refreshButtonClicked("ollama");
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(callCount("refreshAIProviderModels"), 0u);
    // The same click without Alt takes the other path: one refresh call and no further
    // notification. Together the two halves show that one click never does both.
    page.setOptionKeyPressed(false);
    page.refreshButtonClicked("ollama");
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(callCount("refreshAIProviderModels"), 1u);
}

// Advanced settings

TEST(AdvancedSettingsPopoverModelTest, MaxTokensReadsOneSignAndDigitsOnly) {
    using Limit = std::optional<std::int64_t>;
    // Blanks around the number are dropped, blanks inside it are not accepted. Both ends of the
    // 64-bit range are read, and one step above the maximum gives no value instead of a clamped
    // one. Zero and negative numbers are passed through, so this function does not judge whether a
    // limit makes sense.
    const std::vector<std::pair<std::string, Limit>> cases{
        {"512", 512},
        {"  512 \n", 512},
        {"+512", 512},
        {"-5", -5},
        {"0", 0},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775808", std::nullopt},
        {"512k", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-5", std::nullopt},
        {"5 12", std::nullopt},
        {"\xd9\xa5", std::nullopt},  // an Arabic-Indic five
        {"", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const auto& [text, limit] : cases) EXPECT_EQ(Advanced::maxTokensFromText(text), limit) << "'" << text << "'";
}

TEST(AdvancedSettingsPopoverModelTest, ModelsPathFallsBackToTheProviderDefault) {
    // The copy loses its default path to reach the last case: blank text with nothing to fall back
    // on gives no value, where the unchanged openai descriptor gives "/models".
    auto manual = descriptorOf("openai");
    manual.defaultModelsPath.reset();
    const std::vector<std::tuple<AIProviderDescriptor, std::string, std::optional<std::string>>> cases{
        {descriptorOf("openai"), "  /v2/models ", "/v2/models"},
        {descriptorOf("openai"), "  ", "/models"},
        {manual, "", std::nullopt},
    };
    // The text is trimmed before it is checked for being empty, so two spaces count as no input.
    for (const auto& [descriptor, text, stored] : cases) EXPECT_EQ(Advanced::modelsPathFromText(text, descriptor), stored) << text;
}

TEST(AdvancedSettingsPopoverModelTest, SectionsFollowTheDescriptor) {
    // The descriptors are cut down in steps from openai: first discovery is switched off, then the
    // default path and base URL go too. This isolates each rule, though their id stays "openai" in
    // a failure message.
    auto noDiscovery = descriptorOf("openai");
    noDiscovery.supportsModelDiscovery = false;
    auto noDefaults = noDiscovery;
    noDefaults.defaultModelsPath.reset();
    noDefaults.defaultBaseURL.reset();
    auto configured = configurationOf("x", "openai");
    configured.modelsPath = "/mine";
    struct Case {
        AIProviderDescriptor descriptor;
        AIProviderConfiguration configuration;
        bool override, editablePath, maxTokens;
        std::string readOnlyPath;
    };
    // The path can be edited where discovery is supported, and the read-only text is then empty.
    // Otherwise that text is the configured path "/mine", else the default "/models", else the
    // page's text for manual models. In these cases max tokens appear for the two anthropic kinds.
    // The base URL override disappears once the default URL is removed, as the last row shows
    // against the two before it.
    for (const auto& c : std::vector<Case>{
             {descriptorOf("openai"), configurationOf("x", "openai"), true, true, false, ""},
             {descriptorOf("anthropic"), configurationOf("x", "anthropic"), true, true, true, ""},
             {descriptorOf("ollama"), configurationOf("x", "ollama"), false, true, false, ""},
             {descriptorOf("anthropic-compatible"), configurationOf("x", "anthropic-compatible"), false, true, true, ""},
             {noDiscovery, configured, true, false, false, "/mine"},
             {noDiscovery, configurationOf("x", "openai"), true, false, false, "/models"},
             {noDefaults, configurationOf("x", "openai"), false, false, false, pageText("AIProviders.ManualModelsOnlyValue")},
         }) {
        const auto sections = Advanced::sections(c.descriptor, c.configuration);
        EXPECT_EQ(sections.showsBaseURLOverride, c.override) << c.descriptor.id;
        EXPECT_EQ(sections.isModelsPathEditable, c.editablePath) << c.descriptor.id;
        EXPECT_EQ(sections.showsMaxTokens, c.maxTokens) << c.descriptor.id;
        EXPECT_EQ(sections.modelsPathReadOnlyText, c.readOnlyPath) << c.descriptor.id;
    }
    // The placeholder shows the address that applies while the user has entered none of their own.
    EXPECT_EQ(Advanced::sections(descriptorOf("openai"), configurationOf("x", "openai")).baseURLPlaceholder,
              descriptorOf("openai").defaultBaseURL->absoluteString());
}

// Starting values of the pages

TEST_F(AIProviderModelListPageTest, PagesStartFromTheirDeclaredValues) {
    // One state object is shared by the two speech page models below, and it is checked first,
    // before either of them could write to it.
    const auto container = SonatraSettingsContainerState::make();
    EXPECT_TRUE(container->installingLocalModelIDs().empty());
    EXPECT_TRUE(container->localModelStatusMessages().empty());
    EXPECT_TRUE(container->transcriptionProviderAPIKeys().empty());
    EXPECT_TRUE(container->transcriptionProviderAppIDs().empty());
    EXPECT_TRUE(container->transcriptionProviderAccessTokens().empty());
    EXPECT_TRUE(container->transcriptionProviderStatusMessages().empty());
    EXPECT_TRUE(container->aiProviderAPIKeys().empty());
    EXPECT_TRUE(container->aiProviderCustomHeaderValues().empty());
    EXPECT_TRUE(container->aiProviderStatusMessages().empty());
    EXPECT_TRUE(container->refreshingAIProviderIDs().empty());
    EXPECT_FALSE(container->activeSettingsProvider());
    EXPECT_FALSE(container->dragOverDeviceID());
    EXPECT_FALSE(container->isAutocorrectPopoverPresented());
    EXPECT_FALSE(container->hasLoadedTranscriptionProviderDrafts());

    // The two speech model pages, each with a memory warning of its own.
    RecognitionModelsSettingsPageModel recognition(model, container);
    EXPECT_TRUE(recognition.navigationPath.empty());
    EXPECT_FALSE(recognition.fields().transientVerifiedProviderID());
    // The locale is passed in here, so the check that follows does not depend on the system's
    // language.
    TranscriptionModelsSettingsPageModel transcription(model, container, TranscriptionModelsTab::local, "de_DE");
    EXPECT_EQ(transcription.locale(), "de_DE");
    EXPECT_FALSE(transcription.fields().expandedProviderID());
    EXPECT_FALSE(transcription.isDownloadSettingsPopoverPresented);
    EXPECT_TRUE(transcription.searchText.empty());
    EXPECT_FALSE(transcription.showsRealtimeOnly);
    EXPECT_FALSE(transcription.showsTranslateOnly);
    EXPECT_FALSE(transcription.showsSpeakerDiarizationOnly);
    EXPECT_FALSE(transcription.showsTranslateToEnglishOnly);
    EXPECT_FALSE(transcription.selectedLanguageFilterCode);
    EXPECT_FALSE(transcription.secondarySettingsProviderID);
    EXPECT_FALSE(transcription.fields().transientVerifiedProviderID());
    EXPECT_FALSE(transcription.fields().scrollTargetProviderID());
    EXPECT_TRUE(transcription.fields().knownConfiguredCloudProviderIDs().empty());
    // Both pointers must be set before they are compared; the comparison then shows that the pages
    // do not share a coordinator, even though they share the model and the state.
    ASSERT_TRUE(recognition.memoryWarningCoordinator() && transcription.memoryWarningCoordinator());
    EXPECT_NE(recognition.memoryWarningCoordinator(), transcription.memoryWarningCoordinator());

    AIProviderModelDebuggerViewModel debugger(model);
    EXPECT_EQ(debugger.status(), DebugRequestStatus::idle);
    EXPECT_FALSE(debugger.displayResult());
    EXPECT_FALSE(debugger.error());

    // The page values are read with a provider stored and selected, so they also show that opening
    // the page on it starts no validation task and no test.
    store({configurationOf("openai", "openai")}, "openai");
    const auto& view = open().view();
    EXPECT_FALSE(view.autoValidationTask);
    EXPECT_FALSE(view.isShowingAdvancedSettingsPopover);
    EXPECT_FALSE(view.isShowingMoreFiltersPopover);
    EXPECT_TRUE(view.modelSearchQuery.empty());
    EXPECT_FALSE(view.hoveredModelID);
    EXPECT_TRUE(view.selectedFilters.empty());
    EXPECT_EQ(view.filterBarHeight, 0);
    EXPECT_FALSE(view.testRequestError);
    EXPECT_EQ(view.testStatus, TestStatus::idle);
    EXPECT_FALSE(view.isShowingDeleteConfirmation);
    EXPECT_FALSE(view.isAPIKeyVisible);
    EXPECT_FALSE(view.isSelectedModelHighlightActive);
    EXPECT_FALSE(view.isOptionKeyPressed);
    EXPECT_FALSE(view.isEditingDisplayName);
    EXPECT_TRUE(view.displayNameDraft.empty());
    EXPECT_FALSE(view.displayNameFieldFocused);
}

}  // namespace
}  // namespace sonatrasettings
