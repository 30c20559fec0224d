/*
 * Checks the model behind a transcription provider's settings: which sections and credential
 * fields it offers, where typed credentials go, and what status and Verify button each validation
 * state gives. ContentFixture builds the model on bindings to a shared container state and on
 * callbacks that only count, so the tests read drafts back from the state and side effects from
 * the counters. Typing writes a draft at once, while saving and reporting a change wait until the
 * editing ends.
 */
#include <sonatrasettings/providers/AIProviderValidationStateDisplay.h>
#include <sonatrasettings/providers/TranscriptionModelConfigurationContentModel.h>

#include "ProviderCatalogueFixture.h"

#include <sonatrasettings/SonatraSettingsContainerState.h>
#include <sonatrasettings/testing/FakeModelHarness.h>

#include <base/Localizer.h>

#include <platform/ui/testing/WidgetApplication.h>

#include <gtest/gtest.h>

#include <memory>

namespace sonatrasettings {
namespace {

namespace Fixture = testing::ProviderCatalogueFixture;
using keelbase::AIProviderValidationState;
using keelbase::TranscriptionProviderOptionType;

std::string contentKey(const char* key) { return base::Localizer::string("SonatraSettings", key); }

keelbase::TranscriptionProviderOption booleanOption(const char* id) {
    return {id, id, "", TranscriptionProviderOptionType::boolean(), std::nullopt};
}

// A cloud row that takes one language in batch requests and none while streaming.
keelbase::TranscriptionProviderDescriptor streamingCloud(std::string id) {
    auto provider = Fixture::apiKeyCloudProvider();
    provider.id = std::move(id);
    // The cloud data is copied, changed and wrapped in a new backend; changing the copy alone
    // would leave the provider as the fixture made it.
    auto cloud = *provider.backend.cloudProvider();
    cloud.batchAPI = keelbase::CloudTranscriptionProviderAPI::openAICompatible;
    cloud.realtimeAPI = keelbase::CloudRealtimeTranscriptionAPI::fireworks;
    provider.backend = keelbase::TranscriptionProviderBackend::cloud(cloud);
    provider.availableOptions = {booleanOption("smart_format"), booleanOption("punctuate"), booleanOption("diarize"),
                                 booleanOption("filler_words")};
    return provider;
}

// The widget application comes first: the harness would otherwise make a plain one.
struct ContentFixtureApplication {
    ContentFixtureApplication() { platform::ui::testing::ensureWidgetApplication(); }
};

// The application is set up in a base class because bases are built before members; this struct's
// own constructor body would run after harness is made. The callbacks capture this, so a fixture
// must stay where it is and outlive the models it makes.
struct ContentFixture : ContentFixtureApplication {
    testing::FakeModelHarness harness;
    std::shared_ptr<SonatraSettingsContainerState> state = SonatraSettingsContainerState::make();
    int persists = 0, validations = 0, changes = 0;
    // Models made by one fixture share its state and counters, so drafts and counts carry over
    // from one to the next. The defaults give a provider that is not validated, with no transient
    // success and nothing suppressed.
    std::unique_ptr<TranscriptionModelConfigurationContentModel> content(const keelbase::TranscriptionProviderDescriptor& provider,
                                                                         AIProviderValidationState validation = AIProviderValidationState::notValidated(),
                                                                         bool transientVerified = false, bool suppress = false) {
        return std::make_unique<TranscriptionModelConfigurationContentModel>(
            provider, harness.model(), state->transcriptionProviderAPIKeysBinding(), state->transcriptionProviderStatusMessagesBinding(),
            state->transcriptionProviderAppIDsBinding(), state->transcriptionProviderAccessTokensBinding(), [this] { ++persists; },
            [this] { ++validations; }, [this] { ++changes; }, validation, transientVerified, suppress);
    }
};

TEST(TranscriptionModelConfigurationContentModelTest, SectionsByProvider) {
    auto languageOnly = Fixture::mlxModel();
    languageOnly.availableOptions = {{"language", "Language", "", TranscriptionProviderOptionType::language(), std::nullopt}};
    auto translateOption = Fixture::mlxModel();
    translateOption.availableOptions = {booleanOption("translate_to_english")};
    auto silentCloud = streamingCloud("acme");
    auto silentBackend = *silentCloud.backend.cloudProvider();
    silentBackend.batchAPI = keelbase::CloudTranscriptionProviderAPI::glmTranscriptions;  // takes no language
    silentCloud.backend = keelbase::TranscriptionProviderBackend::cloud(silentBackend);
    // Copied after the backend was replaced, so this row also takes no language and differs from
    // silentCloud only in translation. That alone must bring up the recognition section and its
    // options while the picker stays away.
    auto translatingCloud = silentCloud;
    translatingCloud.supportsTranslation = true;
    struct Case {
        const char* label;
        keelbase::TranscriptionProviderDescriptor provider;
        bool additional, picker, recognition, recognitionOptions;
        std::vector<std::string> primary;
    };
    // The id is matched by exact case: deepgram gets three primary options, Deepgram none. Both
    // rows offer filler_words, yet it is in neither primary list. A lone language option counts as
    // the picker and not as an additional control.
    const Case cases[] = {
        {"local, language option only", languageOnly, false, true, true, false, {}},
        {"local with the translate option", translateOption, true, true, true, true, {}},
        {"deepgram", streamingCloud("deepgram"), true, true, true, true, {"smart_format", "punctuate", "diarize"}},
        {"Deepgram in other letters", streamingCloud("Deepgram"), true, true, true, false, {}},
        {"no table entry, no language", silentCloud, true, false, false, false, {}},
        {"no table entry, translates", translatingCloud, true, false, true, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ContentFixture fixture;
        auto content = fixture.content(c.provider);
        EXPECT_EQ(content->hasAdditionalControls(), c.additional);
        EXPECT_EQ(content->showsLanguagePicker(), c.picker);
        EXPECT_EQ(content->showsRecognitionSection(), c.recognition);
        EXPECT_EQ(content->showsRecognitionOptionControls(), c.recognitionOptions);
        EXPECT_EQ(content->primaryCloudOptionIDs(), c.primary);
    }
}

TEST(TranscriptionModelConfigurationContentModelTest, LiveStreamingSwitchesThePickerAndReportsOnce) {
    ContentFixture fixture;
    auto content = fixture.content(streamingCloud("Deepgram"));
    content->isVerificationErrorPopoverPresented = true;
    EXPECT_TRUE(content->showsLanguagePicker());
    content->setRealtimeEnabled(true);
    EXPECT_TRUE(content->isRealtimeEnabled());
    // Streaming takes no language here, so the picker goes; it returns with batch mode, whose API
    // takes one.
    EXPECT_FALSE(content->showsLanguagePicker());
    EXPECT_FALSE(content->isVerificationErrorPopoverPresented);
    EXPECT_EQ(fixture.changes, 1);
    content->setRealtimeEnabled(false);
    EXPECT_TRUE(content->showsLanguagePicker());
    EXPECT_EQ(fixture.changes, 2);
}

// The three lists run in parallel, one position per field. A provider without a field list gets a
// single secure key field with a localised title, and a local model gets none. The three-field
// provider yields only two entries. Verify belongs to the first position whether or not that field
// is secure, so a pair gives {true, false}.
TEST(TranscriptionModelConfigurationContentModelTest, CredentialFieldsByPosition) {
    struct Case {
        const char* label;
        keelbase::TranscriptionProviderDescriptor provider;
        std::vector<std::string> titles;
        std::vector<bool> secure, verify;
    };
    const Case cases[] = {
        {"no list", Fixture::apiKeyCloudProvider(), {contentKey("Transcription.ProviderAPIKeyTitle")}, {true}, {true}},
        {"two fields", Fixture::twoFieldCloudProvider(), {"App key", "Access token"}, {false, true}, {true, false}},
        {"three fields", Fixture::threeFieldCloudProvider(), {"App ID", "Token"}, {false, true}, {true, false}},
        {"local", Fixture::whisperCppModel(), {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ContentFixture fixture;
        auto content = fixture.content(c.provider);
        std::vector<std::string> titles;
        std::vector<bool> secure, verify;
        for (const auto& field : content->credentialsFields()) {
            titles.push_back(field.title);
            secure.push_back(field.isSecure);
            verify.push_back(field.showsVerifyButton);
        }
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(secure, c.secure);
        EXPECT_EQ(verify, c.verify);
    }
}

TEST(TranscriptionModelConfigurationContentModelTest, DraftsLiveInTheContainerState) {
    ContentFixture fixture;
    const auto paired = Fixture::twoFieldCloudProvider();
    auto content = fixture.content(paired);
    auto fields = content->credentialsFields();
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0].text.get(), "");
    // The trailing space must survive, so the draft is stored as typed.
    fields[0].text.set("app ");
    fields[1].text.set("token");
    EXPECT_EQ(fixture.state->transcriptionProviderAppIDs().at("stepfun-asr"), "app ");
    EXPECT_EQ(fixture.state->transcriptionProviderAccessTokens().at("stepfun-asr"), "token");
    EXPECT_EQ(fixture.changes, 0) << "typing changes nothing until the editing ends";
    EXPECT_EQ(fixture.persists, 0);
    // Ending the editing saves each time but reports a change only if something was typed since
    // the last end: the first call gives 1 change and 1 save, the second leaves 1 change and makes
    // 2 saves.
    content->endEditing();
    EXPECT_EQ(fixture.changes, 1);
    EXPECT_EQ(fixture.persists, 1);
    content->endEditing();
    EXPECT_EQ(fixture.changes, 1) << "an entry left without typing changes nothing";
    EXPECT_EQ(fixture.persists, 2);

    content->isVerificationErrorPopoverPresented = true;
    // Clearing acts at once, with one more change and one more save and no endEditing call. The
    // entry stays in the map as an empty string; at would throw if it had been removed.
    content->clear(fields[1]);
    EXPECT_EQ(fixture.state->transcriptionProviderAccessTokens().at("stepfun-asr"), "");
    EXPECT_FALSE(content->isVerificationErrorPopoverPresented);
    EXPECT_EQ(fixture.changes, 2);
    EXPECT_EQ(fixture.persists, 3);

    auto keyed = fixture.content(Fixture::apiKeyCloudProvider());
    keyed->credentialsFields()[0].text.set("sk-1");
    EXPECT_EQ(fixture.state->transcriptionProviderAPIKeys().at("openai-transcription"), "sk-1");

    keyed->isVerificationErrorPopoverPresented = true;
    // The typed "sk-1" is still pending here, which is why Verify takes the changes from 2 to 3.
    keyed->handleVerifyButtonPressed();
    EXPECT_FALSE(keyed->isVerificationErrorPopoverPresented);
    EXPECT_EQ(fixture.changes, 3) << "Verify ends the editing too";
    EXPECT_EQ(fixture.validations, 1);
}

TEST(TranscriptionModelConfigurationContentModelTest, BannerStatusLineAndVerifyButtonByState) {
    using Button = TranscriptionModelConfigurationContentModel::VerifyButton;
    const std::string verify = contentKey("Verify"), checking = contentKey("Checking..."), verified = contentKey("Verified"),
                      verifyHelp = contentKey("Verify current credentials");
    const auto ready = AIProviderValidationState::ready(base::Date::fromUnixSeconds(5));
    // An absent banner and an empty one differ: nullopt means no banner, while an empty string is
    // a banner without text.
    struct Case {
        const char* label;
        AIProviderValidationState state;
        bool transient, suppress;
        std::optional<std::string> statusEntry;
        std::optional<std::string> banner, line;
        Button button;
    };
    // In these rows a stored message shows only for not configured; validating, ready and failed
    // hide "Saved". With no entry, not validated falls back to its display name. A failure goes to
    // the banner, even with an empty message, and suppress hides the line but not the banner. A
    // local service that is down without a message puts its display name there. In the transient
    // rows the button has no title and its help text becomes the verified text.
    const Case cases[] = {
        {"not validated", AIProviderValidationState::notValidated(), false, false, std::nullopt, std::nullopt, settingsDisplayName(AIProviderValidationState::notValidated()),
         {false, false, verify, true, verifyHelp}},
        {"not configured, with a message", AIProviderValidationState::notConfigured(), false, false, std::string("Saved"), std::nullopt, std::string("Saved"),
         {false, false, verify, true, verifyHelp}},
        {"an empty status entry", AIProviderValidationState::notConfigured(), false, false, std::string(""), std::nullopt, std::nullopt,
         {false, false, verify, true, verifyHelp}},
        {"suppressed", AIProviderValidationState::notConfigured(), false, true, std::string("Saved"), std::nullopt, std::nullopt,
         {false, false, verify, true, verifyHelp}},
        {"validating", AIProviderValidationState::validating(), false, false, std::string("Saved"), std::nullopt, std::nullopt,
         {true, false, checking, false, verifyHelp}},
        {"validating, transient verified", AIProviderValidationState::validating(), true, false, std::nullopt, std::nullopt, std::nullopt,
         {true, false, std::nullopt, false, verified}},
        {"ready", ready, false, false, std::string("Saved"), std::nullopt, std::nullopt, {false, false, verify, true, verifyHelp}},
        {"ready, transient verified", ready, true, false, std::nullopt, std::nullopt, std::nullopt,
         {false, true, std::nullopt, true, verified}},
        {"failed", AIProviderValidationState::failed("401 Unauthorized"), false, false, std::string("Saved"), std::string("401 Unauthorized"), std::nullopt,
         {false, false, verify, true, verifyHelp}},
        {"failed with an empty message", AIProviderValidationState::failed(""), false, true, std::nullopt, std::string(""), std::nullopt,
         {false, false, verify, true, verifyHelp}},
        {"local service down", AIProviderValidationState::localServiceUnavailable("No server"), false, false, std::nullopt, std::string("No server"),
         std::nullopt, {false, false, verify, true, verifyHelp}},
        {"local service down, no message", AIProviderValidationState::localServiceUnavailable(), false, false, std::nullopt,
         settingsDisplayName(AIProviderValidationState::localServiceUnavailable()), std::nullopt, {false, false, verify, true, verifyHelp}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ContentFixture fixture;
        // Storing nothing differs from storing an empty text, which leaves the line out
        // altogether. The key must be the id of the provider passed below, or the model would not
        // find the message.
        if (c.statusEntry) fixture.state->setTranscriptionProviderStatusMessages({{"openai-transcription", *c.statusEntry}});
        auto content = fixture.content(Fixture::apiKeyCloudProvider(), c.state, c.transient, c.suppress);
        EXPECT_EQ(content->verificationErrorMessage(), c.banner);
        EXPECT_EQ(content->inlineStatusMessage(), c.line);
        EXPECT_EQ(content->verifyButton(), c.button);
    }
}

}  // namespace
}  // namespace sonatrasettings
