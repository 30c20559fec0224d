/*
 * Checks provider configurations: finding one by reference, giving models the right owner, the
 * JSON form, and the built-in provider table. A configuration has its own id and a providerID that
 * names its template, so several configurations can share one template. Lookups try the id before
 * the template, and resolving a provider joins the configuration found with its row in the table.
 * Some tests address table rows by position, so reordering the table breaks them.
 */
#include <keelbase/providers/AIProviderConfiguration.h>
#include <keelbase/settings/SonatraDefaults.h>

#include "RecordsTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace keelbase;
using records_test::decodeText;
using State = AIProviderValidationState;
using Configurations = std::vector<AIProviderConfiguration>;

// Builds a configuration with only the fields the lookups need. The discovered models are owned by
// the configuration's id, not by its template, and are read from c.id because the id parameter has
// already been moved from.
AIProviderConfiguration config(std::string id, std::string providerID, std::optional<std::string> selected = std::nullopt,
                               std::vector<std::string> discovered = {}) {
    AIProviderConfiguration c;
    c.id = std::move(id);
    c.providerID = std::move(providerID);
    c.selectedModelID = std::move(selected);
    c.lastValidation = State::notConfigured();
    for (auto& model : discovered) c.discoveredModels.push_back({model, model, c.id, false, std::nullopt});
    return c;
}

// Fills the other fields with non-default values so that a comparison notices if a change of owner
// loses them.
AIModelReference model(std::string id, std::string owner) { return {id, id + " name", std::move(owner), true, 128000}; }

TEST(AIProviderLookupTest, MatchesByTrimmedIdBeforeTemplate) {
    // The first entry has the template "openai" but another id. A single pass that tested id and
    // template together would return it for "openai" instead of the second entry.
    const Configurations list = {config("work-openai", "openai"), config("openai", "openai"), config("c1", "openai-compatible"),
                                 config("c2", "openai-compatible"), config("local box", "ollama")};
    struct Case {
        const char* reference;
        std::optional<std::string> found;
        // The providerID of the configuration found, or the reference itself when there is none.
        std::string templateID;
    };
    const Case cases[] = {
        {"openai", "openai", "openai"},                         // the id pass runs over the whole list first
        {" \tc2\n", "c2", "openai-compatible"},                 // trimmed
        {"openai-compatible", "c1", "openai-compatible"},      // first instance of a template
        {"local box", "local box", "ollama"},
        {"OPENAI", std::nullopt, "OPENAI"},                    // exact comparison
        {"   ", std::nullopt, "   "},
        {" nothing ", std::nullopt, " nothing "},               // unchanged, spaces included
    };
    for (const auto& c : cases) {
        auto found = configuration(list, c.reference);
        EXPECT_EQ(found ? std::optional(found->id) : std::nullopt, c.found) << "'" << c.reference << "'";
        EXPECT_EQ(templateProviderID(list, c.reference), c.templateID) << "'" << c.reference << "'";
    }
    EXPECT_FALSE(configuration({}, "openai"));
}

TEST(AIProviderLookupTest, RebindsModelOwnership) {
    struct Case {
        const char* label;
        Configurations list;
        AIModelReference input;
        std::string expectedOwner;
    };
    // The owner is settled in steps. An id that exists is kept, even though b also selects "m" in
    // the first row. Otherwise the single configuration that lists or selects the model wins,
    // ahead of a template match: the second row goes to b although the template "openai" would
    // point to a. With two such candidates, the old owner is read as a template, and "groq" leaves
    // only b. If that is ambiguous too, or nothing matches, the owner stays unchanged.
    const Case cases[] = {
        {"owner exists", {config("a", "openai", std::nullopt, {"m"}), config("b", "openai", "m")}, model("m", "a"), "a"},
        {"listed by one configuration", {config("a", "openai"), config("b", "groq", std::nullopt, {"m"})}, model("m", "openai"), "b"},
        {"selected by one configuration", {config("a", "openai", "m"), config("b", "groq")}, model("m", "groq"), "a"},
        {"listed by two falls to the template", {config("a", "openai", "m"), config("b", "groq", std::nullopt, {"m"})},
         model("m", "groq"), "b"},
        {"template shared by two", {config("a", "openai-compatible"), config("b", "openai-compatible")},
         model("m", "openai-compatible"), "openai-compatible"},
        {"nothing matches", {config("a", "openai")}, model("m", "gone"), "gone"},
    };
    for (const auto& c : cases) {
        auto rebound = rebindModelOwnership(c.list, c.input);
        // Fatal because the value is dereferenced below, so a failure here also skips the
        // remaining rows.
        ASSERT_TRUE(rebound) << c.label;
        // Starts from the input, so the comparison shows that nothing but the owner changes.
        AIModelReference expected = c.input;
        expected.providerID = c.expectedOwner;
        EXPECT_EQ(*rebound, expected) << c.label;
    }
    // No model in means no model out, whatever the list holds.
    EXPECT_FALSE(rebindModelOwnership({config("a", "openai")}, std::nullopt));
}

TEST(AIProviderLookupTest, NormalizesDiscoveredOwnership) {
    auto c = config("mine", "openai");
    c.discoveredModels = {model("x", "openai"), model("y", "other")};
    auto expected = c.discoveredModels;
    // Every owner is replaced by the configuration's id, both the template name and the unrelated
    // "other".
    for (auto& m : expected) m.providerID = "mine";
    c.normalizeDiscoveredModelOwnership();
    EXPECT_EQ(c.discoveredModels, expected);

    auto empty = config("e", "openai");
    const auto before = empty;
    empty.normalizeDiscoveredModelOwnership();
    // Compares the whole configuration, so with no models the call must leave every compared field
    // alone.
    EXPECT_EQ(empty, before);
}

TEST(AIProviderCodingTest, ValidationStates) {
    struct Case {
        const char* json;
        std::optional<State> expected;
        // Must be set in rows without an expected state, because the loop dereferences it for
        // them.
        std::optional<base::DecodingError::Kind> error = std::nullopt;
        const char* description = nullptr;
    };
    using K = base::DecodingError::Kind;
    // One known key selects the state, and keys beside it are ignored if unknown. What the payload
    // needs depends on the state: failed requires a message but no date, ready requires a date,
    // and localServiceUnavailable accepts a missing or null message. A date of 0 is a valid time,
    // not a missing one.
    const Case cases[] = {
        {R"({"failed":{"message":"bad key"}})", State::failed("bad key")},
        {R"({"failed":{"message":"bad key","lastCheckedAt":12.5,"extra":1}})", State::failed("bad key", base::Date{12.5})},
        {R"({"failed":{"lastCheckedAt":12.5}})", std::nullopt, K::keyNotFound},
        {R"({})", std::nullopt, K::typeMismatch, records_test::invalidNumberOfKeys},
        {R"({"ready":{"lastCheckedAt":1},"failed":{"message":"m"}})", std::nullopt, K::typeMismatch, records_test::invalidNumberOfKeys},
        {R"({"ready":{"lastCheckedAt":0},"stray":true})", State::ready(base::Date{0})},
        {R"({"ready":{}})", std::nullopt, K::keyNotFound},
        {R"({"ready":true})", std::nullopt, K::typeMismatch},
        {R"({"localServiceUnavailable":{}})", State::localServiceUnavailable()},
        {R"({"localServiceUnavailable":{"message":null}})", State::localServiceUnavailable()},
        {R"({"validating":{}})", State::validating()},
        {R"("notConfigured")", std::nullopt, K::typeMismatch},
    };
    for (const auto& c : cases) {
        auto decoded = decodeText<State>(c.json);
        if (c.expected) {
            // The streamed part is evaluated only when the assertion fails, so the error is not
            // touched after a successful decode.
            ASSERT_TRUE(decoded.value) << c.json << " -> " << decoded.error->what();
            EXPECT_EQ(*decoded.value, *c.expected) << c.json;
            continue;
        }
        records_test::expectDecodingFails(decoded, *c.error, c.description, c.json);
    }
    for (const auto& state : {State::notConfigured(), State::notValidated(), State::validating(), State::ready(base::Date{3}),
                              State::failed("m"), State::failed("m", base::Date{4}), State::localServiceUnavailable("down"),
                              State::localServiceUnavailable()})
        records_test::expectRoundTrip(state);
    EXPECT_EQ(base::writeJson(base::encode(State::failed("m"))), R"({"failed":{"message":"m"}})");
    // Neither state has a payload, so only the kind can tell the hashes apart.
    EXPECT_NE(std::hash<State>{}(State::notConfigured()), std::hash<State>{}(State::notValidated()));
}

TEST(AIProviderCodingTest, ConfigurationsAndDescriptors) {
    // Left open at the end so that rows can append keys before the closing brace.
    const std::string configuration =
        R"({"id":"a","providerID":"openai","baseURL":"https://api.example.com/v1","customHeaders":[],)"
        R"("lastValidation":{"notValidated":{}},"discoveredModels":[])";
    struct Case {
        std::string json;
        bool decodes;
    };
    // Rows three to five each leave out one required key: customHeaders, lastValidation, then
    // discoveredModels. Empty lists must therefore be written out. An invalid baseURL rejects the
    // whole configuration instead of being dropped.
    const Case cases[] = {
        {configuration + "}", true},
        {configuration + R"(,"maxTokens":null})", true},
        {R"({"id":"a","providerID":"openai","lastValidation":{"notValidated":{}},"discoveredModels":[]})", false},
        {R"({"id":"a","providerID":"openai","customHeaders":[],"discoveredModels":[]})", false},
        {R"({"id":"a","providerID":"openai","customHeaders":[],"lastValidation":{"notValidated":{}}})", false},
        {configuration + R"(,"maxTokens":1.5})", false},
        {R"({"id":"a","providerID":"openai","baseURL":"not a url","customHeaders":[],"lastValidation":{"validating":{}},"discoveredModels":[]})",
         false},
    };
    for (const auto& c : cases) EXPECT_EQ(decodeText<AIProviderConfiguration>(c.json).value.has_value(), c.decodes) << c.json;
    // A missing maxTokens stays absent and is not replaced by a default.
    EXPECT_EQ(decodeText<AIProviderConfiguration>(configuration + "}").value->maxTokens, std::nullopt);

    auto descriptor = SonatraDefaults::aiProviderDescriptors().front();
    base::Json json = base::encode(descriptor);
    EXPECT_EQ(json["category"], "Local");
    records_test::expectRoundTrip(descriptor);
    // Category names are matched with their case, so the lower-case spelling must not decode.
    json["category"] = "local";
    EXPECT_FALSE(decodeText<AIProviderDescriptor>(base::writeJson(json)).value);

    auto full = config("x", "openrouter", "m", {"m", "n"});
    full.displayNameOverride = "Mine";
    full.baseURL = base::URL::parse("https://openrouter.ai/api/v1");
    full.modelsPath = "/models";
    // The first header fills the third field and leaves the fourth empty, the second does the
    // reverse, so both optional fields are tested present and absent.
    full.customHeaders = {{"h1", "X-Key", "keychain-ref", std::nullopt, true}, {"h2", "X-Plain", std::nullopt, "v", false}};
    full.lastValidation = State::failed("no", base::Date{5});
    full.maxTokens = 4096;
    records_test::expectRoundTrip(full, "full configuration");
    records_test::expectRoundTrip(config("y", "ollama"), "bare configuration");
    records_test::expectRoundTrip(AIModelReference{"m", "M", "p", false, std::nullopt}, "model without window");
}

TEST(BuiltInAIProvidersTest, TableInvariants) {
    const auto rows = SonatraDefaults::aiProviderDescriptors();
    // Fatal, because the checks after the loop index up to row 17.
    ASSERT_EQ(rows.size(), 18u);
    // Duplicate ids would collapse here and make the final count fall below 18.
    std::set<std::string> ids;
    for (const auto& row : rows) {
        ids.insert(row.id);
        EXPECT_EQ(row.defaultModelsPath, "/models") << row.id;
        EXPECT_TRUE(row.supportsModelDiscovery) << row.id;
        ASSERT_TRUE(row.defaultBaseURL) << row.id;
        // Plain http is expected for local providers and for ids ending in "-compatible", which
        // covers rows 5 and 6 although row 6 is not in the local category. The rest must use
        // https.
        EXPECT_EQ(row.defaultBaseURL->scheme(), row.category == AIProviderCategory::local || row.id.ends_with("-compatible") ? "http" : "https")
            << row.id;
        EXPECT_EQ(row.supportsReasoningEffort, row.id == "openai") << row.id;
        EXPECT_EQ(row.supportsNestedReasoning, row.id == "openrouter") << row.id;
        EXPECT_EQ(row.supportsStructuredOutput, row.id != "ollama" && row.id != "lm-studio") << row.id;
        EXPECT_FALSE(row.displayName.empty()) << row.id;
    }
    EXPECT_EQ(ids.size(), 18u);
    EXPECT_EQ(rows[0].id, "ollama");
    EXPECT_EQ(rows[17].id, "stepfun");
    EXPECT_EQ(rows[5].id, "openai-compatible");
    EXPECT_EQ(rows[6].id, "anthropic-compatible");
    EXPECT_EQ(rows[5].defaultBaseURL, rows[6].defaultBaseURL);
    // Row 6 shares its display name and required headers with row 3, and its base URL with row 5,
    // so a change to one of these rows has to be carried over to the other.
    EXPECT_EQ(rows[6].displayName, rows[3].displayName);
    EXPECT_EQ(rows[6].category, AIProviderCategory::openAICompatible);
    EXPECT_EQ(rows[6].requiredHeaders, rows[3].requiredHeaders);
    // Fatal so that the two header lookups below stay in range.
    ASSERT_EQ(rows[1].requiredHeaders.size(), 2u);
    EXPECT_EQ(rows[1].requiredHeaders[0].name, "HTTP-Referer");
    EXPECT_EQ(rows[1].requiredHeaders[1].value, "Mirelune");
    EXPECT_EQ(rows[0].defaultBaseURL->host(), "localhost");
    EXPECT_EQ(rows[0].defaultBaseURL->port(), 11434);
}

TEST(BuiltInAIProvidersTest, ResolvesAConfigurationWithItsTemplate) {
    // The first two share a template, so the reference by template has to pick the earlier one,
    // c1. The third names a template that the built-in table does not contain.
    const Configurations list = {config("c1", "openai-compatible"), config("c2", "openai-compatible"), config("odd", "retired-provider")};
    auto resolved = resolveAIProvider(list, "openai-compatible");
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->configuration.id, "c1");
    EXPECT_EQ(resolved->descriptor, SonatraDefaults::aiProviderDescriptors()[5]);
    // The configuration itself is found by id, but without a descriptor for "retired-provider"
    // there is no result; "missing" already fails at the configuration.
    EXPECT_FALSE(resolveAIProvider(list, "odd"));
    EXPECT_FALSE(resolveAIProvider(list, "missing"));
}

}  // namespace
