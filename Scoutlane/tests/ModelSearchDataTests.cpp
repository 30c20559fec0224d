/*
 * Checks the search panel's data side without widgets: how provider configurations become scopes,
 * and how the panel settles on an active tab and a selected model. Table cases hand
 * ModelSearchPanel its models, scopes and selection, open a tab if the case asks for it, then
 * compare the answers. Several providers can offer the same model id, so a model is identified by
 * a key that joins provider and model id.
 */
#include <scoutlane/ModelSearchPanel.h>

#include <keelbase/settings/SonatraDefaults.h>
#include <mirelunestorage/ModelFavoritesStorage.h>
#include <platform/testing/InMemoryDefaults.h>

#include <gtest/gtest.h>

namespace scoutlane {
namespace {

using keelbase::AIModelReference;
using keelbase::AIProviderConfiguration;
using keelbase::AIProviderValidationState;
using Optional = std::optional<std::string>;

// Builds a configuration whose models use their id as their name and carry the configuration's own
// id, not its kind, as provider. result.id therefore has to be set before the loop reads it.
AIProviderConfiguration configuration(std::string id, std::string kind, std::vector<std::string> modelIds,
                                      AIProviderValidationState validation = AIProviderValidationState::notValidated(),
                                      Optional override = std::nullopt) {
    AIProviderConfiguration result;
    result.id = std::move(id);
    result.providerID = std::move(kind);
    result.displayNameOverride = std::move(override);
    result.lastValidation = std::move(validation);
    for (auto& modelId : modelIds) result.discoveredModels.push_back({modelId, modelId, result.id});
    return result;
}

TEST(ModelSearchProviderScopeTest, ScopesFromConfigurations) {
    // Taken from the real descriptors, so the cases below compare with whatever name the first
    // kind has. front() needs at least one descriptor.
    const auto knownKind = keelbase::SonatraDefaults::aiProviderDescriptors().front();
    struct Case {
        const char* name;
        std::vector<AIProviderConfiguration> configurations;
        std::vector<ModelSearchProviderScope> scopes;
    };
    // Scopes keep the order of the configurations, so c2 stays ahead of c1. Model ids are counted
    // once each: a, b, a gives 2. An override that is present replaces the label even when it is
    // empty; without one the label is the kind's display name, or the raw kind id if the kind is
    // unknown.
    const std::vector<Case> cases{
        {"not configured is skipped even with models",
         {configuration("c1", "x", {"m"}, AIProviderValidationState::notConfigured())},
         {}},
        {"failed and unavailable are kept",
         {configuration("c1", "x", {"m"}, AIProviderValidationState::failed("no")),
          configuration("c2", "x", {"m"}, AIProviderValidationState::localServiceUnavailable())},
         {{"c1", "x", 1}, {"c2", "x", 1}}},
        {"no discovered models", {configuration("c1", "x", {})}, {}},
        {"distinct ids are counted", {configuration("c1", "x", {"a", "b", "a"})}, {{"c1", "x", 2}}},
        {"unknown kind labels with its id", {configuration("c1", "nobody-knows", {"a"})}, {{"c1", "nobody-knows", 1}}},
        {"empty override stays empty",
         {configuration("c1", knownKind.id, {"a"}, AIProviderValidationState::notValidated(), "")},
         {{"c1", "", 1}}},
        {"two of one kind in order",
         {configuration("c2", knownKind.id, {"a"}), configuration("c1", knownKind.id, {"b"})},
         {{"c2", knownKind.displayName, 1}, {"c1", knownKind.displayName, 1}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ModelSearchProviderScope::scopes(c.configurations), c.scopes) << c.name;
    }
}

TEST(ModelSearchProviderScopeTest, KeyHashAndIdentity) {
    const ModelSearchProviderScope scope{"c1", "One", 3};
    EXPECT_EQ(scope.id(), "c1");
    EXPECT_EQ(std::hash<ModelSearchProviderScope>{}(scope), std::hash<ModelSearchProviderScope>{}({"c1", "One", 3}));
    // The count takes part in equality, although id() is the configuration id alone.
    EXPECT_NE(scope, (ModelSearchProviderScope{"c1", "One", 4}));
    EXPECT_EQ(modelSearchPanelKey({"acme/zeta", "Zeta", "c1"}), "c1::acme/zeta");
}

// A panel over P1 and P2 that both offer "shared", with the view state a test sets up.
struct PanelCase {
    const char* name;
    std::vector<ModelSearchProviderScope> scopes;
    Optional selectedModelID;
    Optional selectedProviderID;
    // Opened with chooseProvider before the sync; nullopt leaves no tab chosen.
    Optional activeBefore;
    Optional activeAfterSync;
    Optional selectedKey;
};

class ModelSearchSelectionTest : public ::testing::Test {
protected:
    // The order matters: P1 offers "shared" at index 0 and P2 again at index 2, so a lookup
    // without a provider has to find the P1 entry.
    std::vector<AIModelReference> models{{"shared", "Shared", "P1"},
                                         {"only1", "Only 1", "P1"},
                                         {"shared", "Shared", "P2"},
                                         {"only3", "Only 3", "P3"}};
    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();

    // The binding is made over the caller's string, which is declared before the panel so that it
    // is destroyed after it. nullptr fills the pick callback's place, as nothing here picks a
    // model.
    ModelSearchPanel panel(const PanelCase& c, Optional& selection) {
        selection = c.selectedModelID;
        return ModelSearchPanel({models, c.scopes, platform::ui::Binding<Optional>::over(selection),
                                 c.selectedProviderID, nullptr},
                                *defaults);
    }
};

TEST_F(ModelSearchSelectionTest, SyncAndSelectedKey) {
    const std::vector<ModelSearchProviderScope> all{{"P1", "1", 2}, {"P2", "2", 1}, {"P3", "3", 1}};
    const std::vector<ModelSearchProviderScope> withoutP1{{"P1", "1", 0}, {"P2", "2", 1}, {"P3", "3", 1}};
    // Sync tries in turn the selected provider, the open tab, the selected model's provider and
    // the first scope, skipping scopes with a count of 0. With P1 at 0, only3 selected and no
    // selected provider, the open tab P1 is gone, so P3 wins as the owner of only3. The key is
    // found apart from the tab: only3 with provider P2 gives P3::only3, because P2 does not offer
    // it.
    const std::vector<PanelCase> cases{
        {"no visible scope clears", {{"P1", "1", 0}}, "shared", "P1", "P1", std::nullopt, "P1::shared"},
        {"selected provider wins over the open tab", all, "shared", "P2", "P1", "P2", "P2::shared"},
        {"open tab stays", all, "only3", std::nullopt, "P2", "P2", "P3::only3"},
        {"gone tab falls to selected provider", withoutP1, "nothing", "P3", "P1", "P3", std::nullopt},
        {"then to the selected model's provider", withoutP1, "only3", std::nullopt, "P1", "P3", "P3::only3"},
        {"then to the first visible", withoutP1, "nothing", std::nullopt, "P1", "P2", std::nullopt},
        {"selected provider without that model still picks its tab", all, "only3", "P2", std::nullopt, "P2",
         "P3::only3"},
        {"no selection takes the first", all, std::nullopt, std::nullopt, std::nullopt, "P1", std::nullopt},
        {"first of two offers without a provider", all, "shared", std::nullopt, std::nullopt, "P1", "P1::shared"},
    };
    for (const auto& c : cases) {
        Optional selection;
        auto subject = panel(c, selection);
        if (c.activeBefore) subject.chooseProvider(*c.activeBefore);
        subject.syncSelectedProvider();
        EXPECT_EQ(subject.state().activeProviderID, c.activeAfterSync) << c.name;
        EXPECT_EQ(subject.selectedModelKey(), c.selectedKey) << c.name;
    }
}

TEST_F(ModelSearchSelectionTest, ResolvedActiveProviderBeforeAnySync) {
    const std::vector<ModelSearchProviderScope> all{{"P1", "1", 2}, {"P2", "2", 1}};
    Optional selection;
    auto subject = panel({"", all, "shared", "P2", {}, {}, {}}, selection);
    EXPECT_EQ(subject.resolvedActiveProviderID({}), std::nullopt);
    EXPECT_EQ(subject.resolvedActiveProviderID(all), "P2");
    // Here an opened tab wins over the selected provider, the reverse of what the sync does. P9 is
    // not among the scopes, so the answer falls back to P2, and to the first scope, P3, once P2 is
    // missing too.
    subject.chooseProvider("P1");
    EXPECT_EQ(subject.resolvedActiveProviderID(all), "P1");
    subject.chooseProvider("P9");
    EXPECT_EQ(subject.resolvedActiveProviderID(all), "P2");
    EXPECT_EQ(subject.resolvedActiveProviderID({{"P3", "3", 1}}), "P3");
    EXPECT_EQ(subject.models(std::nullopt).size(), 4u);
    EXPECT_EQ(subject.models("P1"), (std::vector<AIModelReference>{models[0], models[1]}));
}

TEST_F(ModelSearchSelectionTest, SelectedRowWithAndWithoutProvider) {
    struct Case {
        Optional selectedProviderID;
        std::vector<bool> selectedRows;  // per model
    };
    // Each vector lines up with models by index. P3 does not offer "shared", so no row is
    // selected: isSelected does not move on to another provider, as selectedModelKey does for
    // only3 with P2.
    const std::vector<Case> cases{{"P2", {false, false, true, false}},
                                  {std::nullopt, {true, false, false, false}},
                                  {"P3", {false, false, false, false}}};
    for (const auto& c : cases) {
        Optional selection;
        auto subject = panel({"", {}, "shared", c.selectedProviderID, {}, {}, {}}, selection);
        for (std::size_t i = 0; i < models.size(); ++i) {
            EXPECT_EQ(subject.isSelected(models[i]), c.selectedRows[i]) << i << " " << c.selectedProviderID.value_or("-");
        }
    }
    Optional selection;
    auto unmatched = panel({"", {}, "missing", std::nullopt, {}, {}, {}}, selection);
    EXPECT_EQ(unmatched.selectedModelKey(), std::nullopt);
    EXPECT_FALSE(unmatched.isSelected(models[0]));
}

}  // namespace
}  // namespace scoutlane
