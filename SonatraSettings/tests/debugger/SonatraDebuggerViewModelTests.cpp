/*
 * Tests how the debugger's view model turns the live state, the debug info and the settings into a
 * button title, model names with their source, output rows and formatted payloads. No widget is
 * involved: the helpers write into the fake model, and the view model, built once per test before
 * those writes, is asked afterwards. Most tests run a table of cases through that one view model,
 * so each case sets every input it depends on, absent values included. The number format locale is
 * shared by the whole process, so the tests that change it set it again when done.
 */
#include <sonatrasettings/debugger/SonatraDebuggerViewModel.h>
#include <sonatrasettings/testing/FakeModelHarness.h>

#include <base/NumberFormatter.h>

#include <gtest/gtest.h>

namespace sonatrasettings {
namespace {

using keelbase::AIModelReference;
using keelbase::AIProviderConfiguration;
using keelbase::VoiceCapturePurpose;
using keelbase::VoiceCaptureStage;
using Text = std::optional<std::string>;

// The first catalogue row on the device, or in the cloud.
const keelbase::TranscriptionProviderDescriptor& catalogueRow(bool cloud) {
    for (const auto& row : keelbase::SonatraDefaults::transcriptionProviders()) {
        // A row counts as cloud when its backend names a cloud provider; comparing that with the
        // wanted kind lets one loop serve both.
        if ((row.backend.cloudProvider() != nullptr) == cloud) return row;
    }
    // The function returns a reference and so must have a row to refer to; throwing fails the test
    // with a reason.
    throw std::logic_error("the catalogue lacks a row");
}

// Sets only the fields these tests vary. Without a baseURL the configuration has no address of its
// own, and the provider template's default address decides instead.
AIProviderConfiguration addressedConfiguration(std::string id, std::string providerID, std::optional<std::string> baseURL = std::nullopt,
                                        std::vector<AIModelReference> discovered = {}) {
    AIProviderConfiguration configuration;
    configuration.id = std::move(id);
    configuration.providerID = std::move(providerID);
    if (baseURL) configuration.baseURL = base::URL::parse(*baseURL);
    configuration.discoveredModels = std::move(discovered);
    return configuration;
}

class SonatraDebuggerViewModelTest : public ::testing::Test {
protected:
    void setDebug(const std::function<void(keelbase::SonatraDebugInfo&)>& change) {
        harness.model().update([&](auto& live) { change(live.latestDebugInfo); });
    }
    void setState(const std::function<void(keelbase::SonatraExecutionState&)>& change) {
        harness.model().update([&](auto& live) { change(live.executionState); });
    }
    // Each call replaces both the configurations and the default model; leaving out the second
    // argument removes a default set earlier.
    void setConfigurations(std::vector<AIProviderConfiguration> configurations, std::optional<AIModelReference> defaultModel = std::nullopt) {
        auto settings = harness.model().sonatraSettings();
        settings.aiProviderConfigurations = std::move(configurations);
        settings.defaultPromptModel = std::move(defaultModel);
        harness.model().setSonatraSettings(settings);
    }

    testing::FakeModelHarness harness;
    // Declared after the harness, whose model it uses, so it is built later and destroyed first.
    SonatraDebuggerViewModel viewModel{harness.model()};
};

TEST_F(SonatraDebuggerViewModelTest, TheArmTitleNamesTheLastCaptureWithAPoint) {
    struct Case {
        double seconds;
        const char* title;
    };
    // German writes 2,5 for this number. The expected titles keep the point, which shows that the
    // title does not follow the locale.
    base::setNumberFormatLocale("de_DE");
    // Zero and negative lengths leave the plain title, and others are rounded to one decimal:
    // 61.26 becomes 61.3.
    for (const Case& c : {Case{0, "Arm Test"}, Case{2.5, "Arm Test \u2022 2.5s"}, Case{-1, "Arm Test"}, Case{61.26, "Arm Test \u2022 61.3s"}}) {
        harness.model().update([&](auto& live) { live.latestCapturedAudioDuration = c.seconds; });
        EXPECT_EQ(viewModel.toolbar().buttonTitle(), c.title) << c.seconds;
    }
    base::setNumberFormatLocale("");
}

TEST_F(SonatraDebuggerViewModelTest, TheRawTextsModelIsItsCatalogueRowElseItsID) {
    const auto& local = catalogueRow(false);
    const auto& cloud = catalogueRow(true);
    struct Case {
        const char* name;
        Text asrModelID;
        std::optional<DebugModelMetadata> expected;
    };
    // An id of nothing but white space counts as absent, but any other id is looked up exactly as
    // written. With a space in front, a known cloud id is not found, so the id itself, space
    // included, becomes the name and there is no source.
    const Case cases[] = {
        {"absent", std::nullopt, std::nullopt},
        {"blank", std::string("  \n"), std::nullopt},
        {"not in the catalogue", std::string("custom-asr"), DebugModelMetadata{"custom-asr", std::nullopt}},
        {"a local row", local.id, DebugModelMetadata{local.name, DebugModelSource::local}},
        {"a cloud row", cloud.id, DebugModelMetadata{cloud.name, DebugModelSource::cloud}},
        {"looked up untrimmed", " " + cloud.id, DebugModelMetadata{" " + cloud.id, std::nullopt}},
    };
    for (const Case& c : cases) {
        setDebug([&](auto& debug) { debug.asrModelID = c.asrModelID; });
        EXPECT_EQ(viewModel.asrMetadata(), c.expected) << c.name;
    }
}

TEST_F(SonatraDebuggerViewModelTest, ThePromptModelIsFoundThroughProviderNameAndSource) {
    // The default model is "claude" and points at "anthropic-config". Cases differ in whether a
    // configuration of that id exists, which decides whether a source can be told.
    const AIModelReference fallback{"claude", "Claude (default)", "anthropic-config", false, std::nullopt};
    struct Case {
        const char* name;
        Text promptModelID, selectedModelID, selectedProviderID;
        std::vector<AIProviderConfiguration> configurations;
        std::optional<AIModelReference> defaultModel;
        std::optional<DebugModelMetadata> expected;
    };
    // Both configurations list "llama3" under different names, so the name in the result tells
    // which one was used. Without a selected provider the first in the list wins, so their order
    // matters; "gpt-4o" is only in the second.
    const std::vector<AIProviderConfiguration> two = {
        addressedConfiguration("ollama-home", "ollama", std::nullopt, {{"llama3", "Llama 3 (home)", "ollama-home"}}),
        addressedConfiguration("openai-work", "openai", std::nullopt, {{"llama3", "Llama 3 (work)", "openai-work"}, {"gpt-4o", "GPT-4o", "openai-work"}}),
    };
    // The debug id comes first, then the execution state's model. A selected provider narrows the
    // search when it is configured. With an unknown one, "claude" still gets its name from the
    // default model but no source, as no configuration exists. "mystery" matches no listed model,
    // yet takes its cloud source from the default model's provider. For OpenAI-compatible
    // providers the host of the address decides.
    const Case cases[] = {
        {"nothing named", std::nullopt, std::nullopt, std::nullopt, two, std::nullopt, std::nullopt},
        {"blank", std::string(" "), std::nullopt, std::nullopt, two, std::nullopt, std::nullopt},
        {"the execution state's model without a debug id", std::nullopt, std::string("gpt-4o"), std::nullopt, two, std::nullopt,
         DebugModelMetadata{"GPT-4o", DebugModelSource::cloud}},
        {"the debug id wins and is trimmed", std::string(" llama3 "), std::string("gpt-4o"), std::nullopt, two, std::nullopt,
         DebugModelMetadata{"Llama 3 (home)", DebugModelSource::local}},
        {"a selected provider that is configured", std::string("llama3"), std::nullopt, std::string("openai-work"), two, std::nullopt,
         DebugModelMetadata{"Llama 3 (work)", DebugModelSource::cloud}},
        {"a selected provider that is a template", std::string("llama3"), std::nullopt, std::string("lm-studio"), two, std::nullopt,
         DebugModelMetadata{"Llama 3 (home)", DebugModelSource::local}},
        {"an unknown selected provider falls to the default model", std::string("claude"), std::nullopt, std::string("nobody"), {}, fallback,
         DebugModelMetadata{"Claude (default)", std::nullopt}},
        {"the default model's provider whatever its id", std::string("mystery"), std::nullopt, std::nullopt,
         {addressedConfiguration("anthropic-config", "anthropic")}, fallback, DebugModelMetadata{"mystery", DebugModelSource::cloud}},
        {"no provider: no source", std::string("mystery"), std::nullopt, std::nullopt, two, std::nullopt, DebugModelMetadata{"mystery", std::nullopt}},
        {"an OpenAI-compatible local host in capitals", std::string("qwen"), std::nullopt, std::string("compat"),
         {addressedConfiguration("compat", "openai-compatible", std::string("HTTP://LOCALHOST:11434/v1"))}, std::nullopt,
         DebugModelMetadata{"qwen", DebugModelSource::local}},
        {"an OpenAI-compatible remote host", std::string("qwen"), std::nullopt, std::string("compat"),
         {addressedConfiguration("compat", "openai-compatible", std::string("https://llm.example.com/v1"))}, std::nullopt,
         DebugModelMetadata{"qwen", DebugModelSource::cloud}},
        {"an OpenAI-compatible address without a host", std::string("qwen"), std::nullopt, std::string("compat"),
         {addressedConfiguration("compat", "openai-compatible", std::string("unix:/run/llm.sock"))}, std::nullopt,
         DebugModelMetadata{"qwen", DebugModelSource::cloud}},
        {"an OpenAI-compatible template's default address", std::string("qwen"), std::nullopt, std::string("compat"),
         {addressedConfiguration("compat", "openai-compatible")}, std::nullopt, DebugModelMetadata{"qwen", DebugModelSource::local}},
    };
    // Absent values are written as well, so nothing from one case is left for the next.
    for (const Case& c : cases) {
        setConfigurations(c.configurations, c.defaultModel);
        setDebug([&](auto& debug) { debug.promptModelID = c.promptModelID; });
        setState([&](auto& state) {
            state.selectedModelID = c.selectedModelID;
            state.selectedProviderID = c.selectedProviderID;
        });
        EXPECT_EQ(viewModel.promptMetadata(), c.expected) << c.name;
    }
}

TEST_F(SonatraDebuggerViewModelTest, AnOpenAICompatibleProviderWithoutAnyAddressIsCloud) {
    // The descriptor is OpenAI-compatible but is given no default address, so neither it nor a
    // configuration made from it can supply a host.
    keelbase::AIProviderDescriptor bare;
    bare.id = "bare-compatible";
    bare.displayName = "Bare";
    bare.category = keelbase::AIProviderCategory::openAICompatible;
    // The third argument takes the place of the usual provider table, which is why "openai" is
    // unknown to this view model.
    SonatraDebuggerViewModel withBare(harness.model(), keelbase::SonatraDefaults::transcriptionProviders(), {bare});
    setConfigurations({addressedConfiguration("mine", "bare-compatible")});
    // "mine" is a configuration that leads to the descriptor, while "bare-compatible" is the
    // descriptor's own id. Both ways end without an address, and no address counts as cloud.
    EXPECT_EQ(withBare.promptModelSource("mine"), DebugModelSource::cloud);
    EXPECT_EQ(withBare.promptModelSource("bare-compatible"), DebugModelSource::cloud);
    EXPECT_EQ(withBare.promptModelSource("openai"), std::nullopt) << "not in this table";
}

TEST_F(SonatraDebuggerViewModelTest, LocalAddressesAreTheLoopbackHostsOnly) {
    struct Case {
        Text url;
        bool local;
    };
    // The whole host is compared, in any letter case and whatever the port:
    // "localhost.example.com" only begins like a local name and is not one. An absent address, or
    // one without a host, is not local either.
    const Case cases[] = {
        {std::nullopt, false},
        {std::string("http://localhost:1234/v1"), true},
        {std::string("HTTP://LOCALHOST:11434"), true},
        {std::string("http://127.0.0.1"), true},
        {std::string("http://[::1]:8080"), true},
        {std::string("https://api.openai.com/v1"), false},
        {std::string("http://localhost.example.com"), false},
        {std::string("http://127.0.0.2"), false},
        {std::string("unix:/run/llm.sock"), false},
    };
    for (const Case& c : cases) {
        const std::optional<base::URL> url = c.url ? base::URL::parse(*c.url) : std::nullopt;
        // A text that failed to parse would turn into an absent address, and the cases expecting
        // false would then pass without testing their address. This check rules that out.
        ASSERT_EQ(url.has_value(), c.url.has_value()) << *c.url;
        EXPECT_EQ(SonatraDebuggerViewModel::isLocalBaseURL(url), c.local) << c.url.value_or("absent");
    }
}

TEST_F(SonatraDebuggerViewModelTest, OptionalRowsShowOnlyWhenTheirValueIsPresent) {
    struct Case {
        const char* name;
        std::optional<std::int64_t> focus, gating, autocorrect;
        Text error;
        std::vector<std::string> labels;
    };
    const std::vector<std::string> always = {"Partial Result", "Raw Text", "Language Routing", "Cleaned Text", "LLM"};
    // What counts for a time is that it is present, not its size: a gating time of 0 still gets
    // its row. An empty error text gets none. The autocorrect time never makes a row; it extends
    // the label of the cleaned text.
    const Case cases[] = {
        {"nothing yet", std::nullopt, std::nullopt, std::nullopt, std::nullopt, always},
        {"an empty error text", std::nullopt, std::nullopt, std::nullopt, std::string(""), always},
        {"everything", 12, 0, 1234, std::string("HTTP 429"),
         {"Partial Result", "Voice Focus (Diarization)", "VAD Gating", "Raw Text", "Language Routing", "Cleaned Text (autocorrect 1,234 ms)",
          "LLM", "Pipeline Error"}},
    };
    // The expected label groups thousands with a comma, as in 1,234, so the locale is fixed here.
    base::setNumberFormatLocale("en_US");
    for (const Case& c : cases) {
        setDebug([&](auto& debug) {
            debug.voiceFocusDurationMs = c.focus;
            debug.vadGatingDurationMs = c.gating;
            debug.autocorrectDurationMs = c.autocorrect;
        });
        setState([&](auto& state) { state.lastError = c.error; });
        std::vector<std::string> labels;
        for (const auto& row : viewModel.rows()) labels.push_back(row.label);
        EXPECT_EQ(labels, c.labels) << c.name;
    }
    base::setNumberFormatLocale("");
    // The model still holds the last case, "everything", so row 1 is voice focus and the last row
    // is the error. Voice focus has a time but no text, so its value is absent and the placeholder
    // stands in.
    const auto rows = viewModel.rows();
    EXPECT_EQ(rows[1].timing, 12);
    EXPECT_EQ(rows[1].value, std::nullopt);
    EXPECT_EQ(rows[1].placeholder, "Cumulative processing time");
    EXPECT_TRUE(rows.back().isError);
    EXPECT_EQ(rows.back().value, "HTTP 429");
}

TEST_F(SonatraDebuggerViewModelTest, PromptPayloadsAreSortedAndNeverCut) {
    const std::string longValue(200000, 'x');
    setDebug([&](auto& debug) {
        // "model" is written before "input" here and comes after it in the expected text, which
        // proves the sorting; the 200,000 characters of the value must come back in full.
        debug.promptRequest = R"({"model":"gpt","input":")" + longValue + R"("})";
        debug.promptResponse = "upstream timeout";
    });
    EXPECT_EQ(viewModel.formattedPromptRequest(), "{\n  \"input\": \"" + longValue + "\",\n  \"model\": \"gpt\"\n}");
    // Text that is not JSON is passed through unchanged.
    EXPECT_EQ(viewModel.formattedPromptResponse(), "upstream timeout");
}

}  // namespace
}  // namespace sonatrasettings
