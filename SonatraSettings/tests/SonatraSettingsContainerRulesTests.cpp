/*
 * Checks two sets of rules: which models the stored configurations offer, and how credential
 * drafts are loaded and kept in the container state. The model list is tested from a table of
 * configurations and expected results. The draft tests plant credentials in a fake model, load
 * them over a small catalogue and compare the state's three maps, keyed by provider id. The last
 * test covers the state's bindings, including one that outlives the state.
 */
#include "ContainerFixtures.h"

#include <sonatrasettings/AvailableAIModels.h>
#include <sonatrasettings/SonatraSettingsContainerState.h>
#include <sonatrasettings/TranscriptionProviderDrafts.h>
#include <sonatrasettings/testing/FakeModelHarness.h>

#include <gtest/gtest.h>

namespace sonatrasettings {
namespace {

using keelbase::AIModelReference;
using keelbase::AIProviderConfiguration;
using StringMap = SonatraSettingsContainerState::StringMap;

// Leaving out selected means no model was chosen, which the table keeps apart from an empty
// selected id.
AIProviderConfiguration discoveringConfiguration(const std::string& id, std::vector<AIModelReference> discovered,
                                        std::optional<std::string> selected = std::nullopt) {
    AIProviderConfiguration configuration;
    configuration.id = id;
    configuration.providerID = "openai";
    configuration.discoveredModels = std::move(discovered);
    configuration.selectedModelID = std::move(selected);
    return configuration;
}

// discoveredModel("gpt", "a") gives {"gpt", "gpt name", "a", true, 8000}; the owner has to be the
// id of the configuration it is placed in for the expected lists to match.
AIModelReference discoveredModel(const std::string& id, const std::string& owner) { return {id, id + " name", owner, true, 8000}; }

TEST(AllAvailableAIModels, ListsEachModelOfEachConfigurationOnceInStoredOrder) {
    struct Case {
        const char* name;
        std::vector<AIProviderConfiguration> configurations;
        std::vector<AIModelReference> expected;
    };
    // What the list must hold for a selected id that was not discovered: the id also serves as the
    // name, the flag is false and the last value is absent.
    const AIModelReference selectedOnly{"gpt-x", "gpt-x", "b", false, std::nullopt};
    // Models count as duplicates within one configuration only: "gpt" from a and from b stays
    // twice, while "gpt" twice in a is listed once. A selected model that was not discovered
    // follows its own configuration's models and comes before those of the next.
    const Case cases[] = {
        {"no configurations", {}, {}},
        {"the same id from two configurations twice",
         {discoveringConfiguration("a", {discoveredModel("gpt", "a")}), discoveringConfiguration("b", {discoveredModel("gpt", "b")})},
         {discoveredModel("gpt", "a"), discoveredModel("gpt", "b")}},
        {"one configuration discovering it twice once", {discoveringConfiguration("a", {discoveredModel("gpt", "a"), discoveredModel("gpt", "a"), discoveredModel("o1", "a")})},
         {discoveredModel("gpt", "a"), discoveredModel("o1", "a")}},
        {"a selected model not discovered after the others",
         {discoveringConfiguration("b", {discoveredModel("gpt", "b"), discoveredModel("o1", "b")}, "gpt-x"), discoveringConfiguration("c", {discoveredModel("m", "c")})},
         {discoveredModel("gpt", "b"), discoveredModel("o1", "b"), selectedOnly, discoveredModel("m", "c")}},
        {"a selected model that was discovered adds nothing", {discoveringConfiguration("a", {discoveredModel("gpt", "a")}, "gpt")}, {discoveredModel("gpt", "a")}},
        {"an empty selected id adds nothing", {discoveringConfiguration("a", {discoveredModel("gpt", "a")}, "")}, {discoveredModel("gpt", "a")}},
    };
    for (const Case& c : cases) {
        // Settings are made anew for each case, so no configuration is left over from the one
        // before.
        keelbase::SonatraSettings settings;
        settings.aiProviderConfigurations = c.configurations;
        EXPECT_EQ(allAvailableAIModels(settings), c.expected) << c.name;
    }
}

class TranscriptionProviderDraftsTest : public ::testing::Test {
protected:
    testing::FakeModelHarness harness;
    std::shared_ptr<SonatraSettingsContainerState> state = SonatraSettingsContainerState::make();
    // Covers cloud rows with none to three credential fields and one local row, since the number
    // of fields decides which drafts a provider gets.
    const std::vector<keelbase::TranscriptionProviderDescriptor> catalogue = {
        testing::cloudRow("keyed"),
        testing::cloudRow("one-field", {"app"}),
        testing::cloudRow("two-fields", {"app", "token"}),
        testing::cloudRow("three-fields", {"app", "token", "region"}),
        testing::localRow("local-row", "local-model"),
    };
};

TEST_F(TranscriptionProviderDraftsTest, CopiesTheStoredCredentialsOfCloudProviders) {
    // Stored with spaces around it, while the draft expected below is "app-2" without them.
    harness.plantCredential("provider.two-fields.app", " app-2 ");
    harness.plantCredential("provider.two-fields.token", "token-2");
    harness.plantCredential("provider.three-fields.app", "app-3");
    harness.plantCredential("provider.three-fields.token", "token-3");
    harness.plantCredential("provider.three-fields.region", "eu");
    // Planted to show that local rows are passed over: "local-row" must appear in none of the
    // three maps.
    harness.plantCredential("provider.local-row.api-key", "never read");

    loadStoredTranscriptionProviderDrafts(harness.model(), *state, nullptr, catalogue);

    // The maps are compared whole, so a draft for a provider that should not have one fails the
    // test too. The row without fields is the only one with an API key draft.
    EXPECT_EQ(state->transcriptionProviderAPIKeys(), (StringMap{{"keyed", ""}})) << "nothing stored: a present, empty draft";
    // The first field of every cloud provider that has fields goes to this map, whatever their
    // number.
    EXPECT_EQ(state->transcriptionProviderAppIDs(), (StringMap{{"one-field", ""}, {"two-fields", "app-2"}, {"three-fields", "app-3"}}));
    EXPECT_EQ(state->transcriptionProviderAccessTokens(), (StringMap{{"two-fields", "token-2"}, {"three-fields", "token-3"}}))
        << "one field has no token draft; a third field is not loaded";
}

TEST_F(TranscriptionProviderDraftsTest, OverwritesWhatWasTypedAndKeepsOtherDrafts) {
    harness.plantCredential("provider.keyed.api-key", "sk-stored");
    // "unlisted" is not in the catalogue, so loading must leave its draft alone, while "keyed" is
    // replaced by the stored key.
    state->setTranscriptionProviderAPIKeys({{"keyed", "typed"}, {"unlisted", "kept"}});
    state->setTranscriptionProviderAppIDs({{"one-field", "typed"}});
    state->setTranscriptionProviderAccessTokens({{"two-fields", "typed"}});

    loadStoredTranscriptionProviderDrafts(harness.model(), *state, nullptr, catalogue);

    EXPECT_EQ(state->transcriptionProviderAPIKeys(), (StringMap{{"keyed", "sk-stored"}, {"unlisted", "kept"}}));
    // Nothing is stored for these two, so the typed text gives way to an empty draft and the entry
    // itself remains.
    EXPECT_EQ(state->transcriptionProviderAppIDs().at("one-field"), "");
    EXPECT_EQ(state->transcriptionProviderAccessTokens().at("two-fields"), "");
}

TEST(SonatraSettingsContainerState, BindingsReadAndWriteTheFieldAndAnnounceOnlyChanges) {
    auto state = SonatraSettingsContainerState::make();
    int announced = 0;
    // Counts the change signals; the counter is captured by reference, so it must live as long as
    // the connection is used.
    QObject::connect(state.get(), &SonatraSettingsContainerState::transcriptionProviderStatusMessagesChanged, [&] { ++announced; });
    auto messages = state->transcriptionProviderStatusMessagesBinding();
    messages.set({{"p", "Saved"}});
    // The same value a second time must send no signal, which is why the count below is 1 after
    // two writes.
    messages.set({{"p", "Saved"}});
    EXPECT_EQ(messages.get(), (StringMap{{"p", "Saved"}}));
    EXPECT_EQ(state->transcriptionProviderStatusMessages(), messages.get());
    EXPECT_EQ(announced, 1);

    auto flag = state->isAutocorrectPopoverPresentedBinding();
    // Gives up the test's own pointer to the state; the binding made before must not depend on the
    // state still being there.
    state.reset();
    EXPECT_FALSE(flag.get()) << "a binding that outlives its state reads the default";
    // A write after the state is gone has nowhere to go; the test only needs it to return
    // normally.
    flag.set(true);
}

}  // namespace
}  // namespace sonatrasettings
