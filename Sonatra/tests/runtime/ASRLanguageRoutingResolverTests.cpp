/*
 * Checks how a language selection is turned into the values a transcription provider is sent,
 * using tables that pair a capability, the provider's supported codes and a selection with the
 * expected route. Most tests hand the capability to route() directly; the last one calls resolve()
 * with rows of the real catalogue, passing no capability. provider() builds the descriptors and
 * expectRow() compares the decision fields, while the loops check the selection that the route
 * reports. The tests share no state, so a row can be added or moved freely.
 */
#include <sonatra/runtime/ASRLanguageRoutingResolver.h>

#include <keelbase/settings/SonatraDefaults.h>

#include <base/Text.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace sonatra {
namespace {

using keelbase::ASRAutomaticLanguageMode;
using keelbase::ASRLanguageInputCapability;
using keelbase::ASRLanguageSelection;
using keelbase::ASRTranscriptionTransport;
using Strategy = ASRLanguageRoutingStrategy;

// The cloud flag decides only the backend. It matters for Chinese scripts, where the local
// provider below is sent zh-Hant in full and a cloud one is not.
keelbase::TranscriptionProviderDescriptor provider(std::string id, std::vector<std::string> supported, bool cloud = true) {
    keelbase::TranscriptionProviderDescriptor descriptor;
    descriptor.id = std::move(id);
    descriptor.supportedLanguages = std::move(supported);
    descriptor.backend = cloud ? keelbase::TranscriptionProviderBackend::cloud({}) : keelbase::TranscriptionProviderBackend::local({});
    return descriptor;
}

// The route's decision fields, without what every row shares.
struct Row {
    // Table rows fill these members by position and leave out trailing ones, so
    // {Strategy::automatic} expects the rest to be empty. A member inserted in the middle would
    // shift the values of existing rows.
    Strategy strategy;
    // The one value sent as the language, which may also be a mode word such as "multi" or
    // "detect". It stays empty when candidates go out as hints or expected languages.
    std::optional<std::string> language;
    std::vector<std::string> hints;
    std::vector<std::string> expected;
    // Keeps the selected form: zh-Hans here where the provider is sent zh. It is empty when two
    // candidates are passed on, in multilingual mode and when the provider takes no language
    // input.
    std::optional<std::string> cleanup;
    // Compared as a whole, so the wording, number and order of the notes all count.
    std::vector<std::string> notes;
};

// EXPECT rather than ASSERT lets one failing row report each field that differs, and the name
// tells which row it was.
void expectRow(const ResolvedASRLanguageRoute& route, const Row& row, const std::string& name) {
    EXPECT_EQ(route.strategy, row.strategy) << name;
    EXPECT_EQ(route.providerLanguage, row.language) << name;
    EXPECT_EQ(route.providerLanguageHints, row.hints) << name;
    EXPECT_EQ(route.expectedLanguages, row.expected) << name;
    EXPECT_EQ(route.effectivePostProcessingLanguage, row.cleanup) << name;
    EXPECT_EQ(route.diagnostics, row.notes) << name;
}

TEST(ASRLanguageRoutingResolverTest, EveryRowOfTheDecisionTable) {
    const auto single = [](ASRAutomaticLanguageMode mode) { return ASRLanguageInputCapability::singleLanguage(std::move(mode)); };
    const auto multilingual = ASRLanguageInputCapability::multilingualMode("multi");
    // The selections use a code with a script on purpose: it shows where the route shortens
    // zh-Hans to zh and where it keeps the full code.
    const std::vector<std::string> none, one{"zh-Hans"}, two{"zh-Hans", "de"};
    struct Case {
        std::string name;
        ASRLanguageInputCapability capability;
        std::vector<std::string> supported;
        std::vector<std::string> selection;
        Row row;
    };
    // With nothing selected, the automatic mode decides: omitted and provider default send
    // nothing, a sentinel sends its own word, and unavailable falls back to the first supported
    // code other than auto. From {auto, zh-Hant, de} that is zh-Hant, sent as zh; with auto alone
    // no language is left and the note says so. For hints, a maximum of 1 does not shorten the
    // list: zh and de both go out, without a note.
    const Case cases[] = {
        {"single omitted, none", single(ASRAutomaticLanguageMode::omitted()), {}, none, {Strategy::automatic}},
        {"single provider default, none", single(ASRAutomaticLanguageMode::providerDefault()), {}, none, {Strategy::automatic}},
        {"single sentinel, none", single(ASRAutomaticLanguageMode::sentinel("detect")), {}, none, {Strategy::automatic, "detect"}},
        {"single unavailable, fallback", single(ASRAutomaticLanguageMode::unavailable()), {"auto", "zh-Hant", "de"}, none,
         {Strategy::unavailableFallback, "zh", {}, {}, "zh-Hant", {"Automatic language selection is unsupported; using zh-Hant."}}},
        {"single unavailable, no fallback", single(ASRAutomaticLanguageMode::unavailable()), {"auto"}, none,
         {Strategy::unavailableFallback, {}, {}, {}, {}, {"Automatic language selection is unsupported and no fallback language is available."}}},
        {"single, one", single(ASRAutomaticLanguageMode::unavailable()), {}, one, {Strategy::explicitSingle, "zh", {}, {}, "zh-Hans"}},
        {"single, two", single(ASRAutomaticLanguageMode::omitted()), {}, two,
         {Strategy::unavailableFallback, "zh", {}, {}, "zh-Hans", {"The provider accepts one language; using the primary selection."}}},
        {"multilingual, none", multilingual, {}, none,
         {Strategy::multilingualMode, "multi", {}, {}, {}, {"Automatic selection uses the provider's broad multilingual mode."}}},
        {"multilingual, one", multilingual, {}, one, {Strategy::explicitSingle, "zh", {}, {}, "zh-Hans"}},
        {"multilingual, two", multilingual, {}, two,
         {Strategy::multilingualMode, "multi", {}, {}, {},
          {"The provider's multilingual mode is broad; the selected subset is not enforced server-side."}}},
        {"hints, none", ASRLanguageInputCapability::candidateHints(2), {}, none, {Strategy::automatic}},
        {"hints, one", ASRLanguageInputCapability::candidateHints(), {}, one, {Strategy::candidateHints, {}, {"zh"}, {}, "zh-Hans"}},
        {"hints, two beyond the maximum", ASRLanguageInputCapability::candidateHints(1), {}, two, {Strategy::candidateHints, {}, {"zh", "de"}}},
        {"detection, none", ASRLanguageInputCapability::candidateDetection(), {}, none, {Strategy::automatic}},
        {"detection, one", ASRLanguageInputCapability::candidateDetection(), {}, one, {Strategy::candidateDetection, {}, {}, {"zh"}, "zh-Hans"}},
        {"detection, two", ASRLanguageInputCapability::candidateDetection(), {}, two, {Strategy::candidateDetection, {}, {}, {"zh", "de"}}},
        {"unavailable, none", ASRLanguageInputCapability::unavailable(), {}, none,
         {Strategy::unavailableFallback, {}, {}, {}, {}, {"The selected transport has no constructible language-aware adapter."}}},
        {"unavailable, two", ASRLanguageInputCapability::unavailable(), {}, two,
         {Strategy::unavailableFallback, "zh", {}, {}, "zh-Hans", {"The selected transport has no constructible language-aware adapter."}}},
        {"no language input", ASRLanguageInputCapability::noLanguageInput(), {}, two, {Strategy::noLanguageInput}},
    };
    for (const auto& c : cases) {
        // The provider id, model and transport are the same for each row because they do not
        // affect the decisions tested here; the checks below only see that they reach the route
        // unchanged.
        const auto route = ASRLanguageRoutingResolver::route(c.capability, ASRLanguageSelection(c.selection), provider("p", c.supported),
                                                              ASRTranscriptionTransport::realtime, "m");
        expectRow(route, c.row, c.name);
        EXPECT_EQ(route.providerID, "p");
        EXPECT_EQ(route.modelID, "m");
        EXPECT_EQ(route.transport, ASRTranscriptionTransport::realtime);
        // The route reports what was selected, not what is sent: "single, two" sends zh but still
        // lists zh-Hans and de. A fallback language is not added either, so the list stays empty
        // in those rows when nothing was selected.
        EXPECT_EQ(route.selectedLanguageCodes, c.selection) << c.name;
    }
}

TEST(ASRLanguageRoutingResolverTest, LimitingToTheSupportedLanguages) {
    // Hints pass on each remaining code, which makes the effect of limiting visible in the route.
    const auto hints = ASRLanguageInputCapability::candidateHints();
    struct Case {
        std::string name;
        ASRLanguageInputCapability capability;
        std::vector<std::string> supported;
        std::vector<std::string> selection;
        // What is left of the selection after limiting. It is filled even when the provider takes
        // no language input and the row's own language fields are empty.
        std::vector<std::string> selected;
        Row row;
    };
    // A supported list that is empty or holds just auto sets no limit, so even xx passes.
    // Otherwise codes match without regard to case but keep the form given: EN against en stays
    // EN. Dropped codes share one note in selection order: yy, fr, xx against fr leaves fr and
    // notes "yy, xx".
    const Case cases[] = {
        {"nothing supported listed", hints, {}, {"en", "xx"}, {"en", "xx"}, {Strategy::candidateHints, {}, {"en", "xx"}}},
        {"only auto listed", hints, {"auto"}, {"en", "xx"}, {"en", "xx"}, {Strategy::candidateHints, {}, {"en", "xx"}}},
        {"letter case ignored, form kept", hints, {"en"}, {"EN"}, {"EN"}, {Strategy::candidateHints, {}, {"EN"}, {}, "EN"}},
        {"unsupported dropped with a note", hints, {"fr", "de"}, {"fr", "xx"}, {"fr"},
         {Strategy::candidateHints, {}, {"fr"}, {}, "fr", {"Ignored unsupported language codes: xx"}}},
        {"no language input keeps the limited selection", ASRLanguageInputCapability::noLanguageInput(), {"fr"}, {"yy", "fr", "xx"}, {"fr"},
         {Strategy::noLanguageInput, {}, {}, {}, {}, {"Ignored unsupported language codes: yy, xx"}}},
    };
    for (const auto& c : cases) {
        const auto route = ASRLanguageRoutingResolver::route(c.capability, ASRLanguageSelection(c.selection), provider("p", c.supported),
                                                              ASRTranscriptionTransport::batch, std::nullopt);
        EXPECT_EQ(route.selectedLanguageCodes, c.selected) << c.name;
        expectRow(route, c.row, c.name);
    }
}

TEST(ASRLanguageRoutingResolverTest, ChineseScriptsInEachProvidersForm) {
    // With a single-language capability the rewritten code appears in providerLanguage, and the
    // empty supported lists below keep limiting out of the result.
    const auto single = ASRLanguageInputCapability::singleLanguage(ASRAutomaticLanguageMode::omitted());
    struct Case {
        keelbase::TranscriptionProviderDescriptor provider;
        std::string code;
        // The form the provider is sent; the reported selection and the clean-up language must
        // both keep the code as selected.
        std::string sent;
    };
    // A cloud provider loses the script, so zh-Hant becomes zh and yue-Hans becomes yue, while
    // elevenlabs has its own code, zho. The local provider is sent the script too. The rewriting
    // depends on letter case: zh-hant goes out as it stands.
    const Case cases[] = {
        {provider("elevenlabs", {}), "zh-Hant", "zho"},
        {provider("openai", {}), "zh-Hant", "zh"},
        {provider("whisper-local", {}, false), "zh-Hant", "zh-Hant"},
        {provider("openai", {}), "yue-Hans", "yue"},
        {provider("openai", {}), "zh-hant", "zh-hant"},
    };
    for (const auto& c : cases) {
        const auto route = ASRLanguageRoutingResolver::route(single, ASRLanguageSelection({c.code}), c.provider, ASRTranscriptionTransport::batch,
                                                              std::nullopt);
        EXPECT_EQ(route.providerLanguage, c.sent) << c.provider.id << " " << c.code;
        EXPECT_EQ(route.selectedLanguageCodes, std::vector<std::string>{c.code});
        EXPECT_EQ(route.effectivePostProcessingLanguage, c.code);
    }
}

TEST(ASRLanguageRoutingResolverTest, RealCatalogueRows) {
    const auto& rows = keelbase::SonatraDefaults::transcriptionProviders();
    const auto lists = [](const keelbase::TranscriptionProviderDescriptor& row, std::string_view code) {
        return std::ranges::find(row.supportedLanguages, code) != row.supportedLanguages.end();
    };
    const auto elevenlabs = std::ranges::find_if(rows, [](const auto& row) { return row.id == "elevenlabs"; });
    // Chosen by what it offers rather than by id, so the test does not depend on which local model
    // is listed first. It has to list zh-Hant, or the selection could be dropped as unsupported.
    const auto local = std::ranges::find_if(rows, [&](const auto& row) { return row.backend.localModel() && lists(row, "zh-Hant"); });
    // These must stop the test, because both iterators are dereferenced below.
    ASSERT_NE(elevenlabs, rows.end());
    ASSERT_NE(local, rows.end());
    // Gathers what goes to the provider through hints, expected languages or the single language,
    // so the checks hold whichever of these the catalogue row uses.
    const auto sent = [](const ResolvedASRLanguageRoute& route) {
        std::vector<std::string> values = route.providerLanguageHints;
        values.insert(values.end(), route.expectedLanguages.begin(), route.expectedLanguages.end());
        if (route.providerLanguage) values.push_back(*route.providerLanguage);
        return values;
    };
    const auto cloud = ASRLanguageRoutingResolver::resolve(ASRLanguageSelection({"zh-Hant"}), *elevenlabs, ASRTranscriptionTransport::batch, std::nullopt);
    EXPECT_EQ(sent(cloud), std::vector<std::string>{"zho"}) << cloud.diagnosticSummary();
    EXPECT_EQ(cloud.selectedLanguageCodes, std::vector<std::string>{"zh-Hant"});
    const auto onDevice = ASRLanguageRoutingResolver::resolve(ASRLanguageSelection({"zh-Hant"}), *local, ASRTranscriptionTransport::batch, std::nullopt);
    // An empty list is accepted, as for a model that takes no language input; a value that is sent
    // must have the full form.
    for (const auto& value : sent(onDevice)) EXPECT_EQ(value, "zh-Hant") << onDevice.diagnosticSummary();
    EXPECT_EQ(onDevice.selectedLanguageCodes, std::vector<std::string>{"zh-Hant"});
}

}  // namespace
}  // namespace sonatra
