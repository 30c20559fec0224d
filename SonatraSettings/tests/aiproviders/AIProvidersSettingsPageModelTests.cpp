/*
 * Drives the page model through its public calls and checks what reaches the fake model, its
 * keychain, the container's drafts and status lines, and the stored settings. A test usually
 * stores configurations, opens the page, edits a draft or a setting and moves the manual clock,
 * because checks started by an edit wait one second. Calls scripted as held stay open until the
 * test releases them by name, so the state in between can be read. A script stays in force until
 * it is replaced, so it has to be set before the action it is meant for.
 */
#include "AIProvidersPageFixture.h"

#include <sonatrasettings/providers/AIProviderValidationStateDisplay.h>

#include <mirelunestorage/ModelFavoritesStorage.h>

#include <keelbase/settings/SonatraSettings.h>

#include <base/Date.h>
#include <base/Text.h>

#include <algorithm>

namespace sonatrasettings {
namespace {

using namespace testing;
using keelbase::AIProviderValidationState;
using Detail = AIProviderDetailState;
using ModelsScript = AsyncScript<std::vector<keelbase::AIModelReference>>;
using VoidScript = AsyncScript<NoValue>;

std::vector<std::string> configurationIDs(const std::vector<AIProviderConfiguration>& list) {
    std::vector<std::string> ids;
    for (const auto& configuration : list) ids.push_back(configuration.id);
    return ids;
}

std::vector<AIProviderConfiguration> defaultConfigurations() { return keelbase::SonatraSettings::defaultSettings().aiProviderConfigurations; }

// A test may build a further fixture named `fresh`. That one has its own clock, so its delays pass
// with fresh.wait() and not with the inherited wait().
class PageModelTest : public ::testing::Test, public AIProvidersPageFixture {};

// Groups and privacy

TEST_F(PageModelTest, GroupsAndTheDetailStateFollowFullPrivacy) {
    // `off` and `on` in the cases hold what is expected with full privacy off and on. Services are
    // only counted, because the default list has 14 of them.
    struct Expected {
        std::vector<std::string> local;
        std::size_t services;
        std::vector<std::string> custom;
        Detail detail;
    };
    struct Case {
        const char* label;
        std::vector<AIProviderConfiguration> configurations;
        std::string selected;
        Expected off, on;
    };
    const auto only = [](AIProviderConfiguration configuration) { return std::vector{std::move(configuration)}; };
    auto cleared = configurationOf("c", "openai-compatible");
    const Case cases[] = {
        {"the default list", defaultConfigurations(), "openai",
         {{"ollama", "lm-studio"}, 14, {}, Detail::enabled}, {{"ollama", "lm-studio"}, 0, {}, Detail::disabled}},
        {"ollama at its default", only(configurationOf("ollama", "ollama")), "ollama",
         {{"ollama"}, 0, {}, Detail::enabled}, {{"ollama"}, 0, {}, Detail::enabled}},
        {"ollama on the private network", only(configurationOf("ollama", "ollama", "http://192.168.1.5:11434")), "ollama",
         {{"ollama"}, 0, {}, Detail::enabled}, {{"ollama"}, 0, {}, Detail::enabled}},
        // A name is not trusted by its spelling: it may resolve anywhere.
        {"ollama at a name starting 10.", only(configurationOf("ollama", "ollama", "http://10.example.com:11434")), "ollama",
         {{"ollama"}, 0, {}, Detail::enabled}, {{}, 0, {}, Detail::disabled}},
        {"custom on loopback", only(configurationOf("c", "openai-compatible", "http://127.0.0.1:8000/v1")), "c",
         {{}, 0, {"c"}, Detail::enabled}, {{}, 0, {"c"}, Detail::enabled}},
        {"custom at 172.40.1.1", only(configurationOf("c", "anthropic-compatible", "http://172.40.1.1/v1")), "c",
         {{}, 0, {"c"}, Detail::enabled}, {{}, 0, {}, Detail::disabled}},
        {"custom at a public host", only(configurationOf("c", "openai-compatible", "https://api.example.com/v1")), "c",
         {{}, 0, {"c"}, Detail::enabled}, {{}, 0, {}, Detail::disabled}},
        {"custom with its address cleared", only(cleared), "c", {{}, 0, {"c"}, Detail::enabled}, {{}, 0, {"c"}, Detail::enabled}},
        {"an unknown provider", only(configurationOf("acme", "acme")), "acme", {{}, 1, {}, Detail::empty}, {{}, 0, {}, Detail::empty}},
        {"an empty list", {}, "openai", {{}, 0, {}, Detail::empty}, {{}, 0, {}, Detail::empty}},
        {"a selection that names nothing", defaultConfigurations(), "gone",
         {{"ollama", "lm-studio"}, 14, {}, Detail::empty}, {{"ollama", "lm-studio"}, 0, {}, Detail::empty}},
    };
    // The page is opened once and every case is stored under it, so the groups have to come from
    // the settings of the moment and not from what the page saw at the start.
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        store(c.configurations, c.selected);
        // A case ends with privacy on, so the next one is stored while it still is; the off round
        // then has to bring remote entries back.
        for (const bool fullPrivacy : {false, true}) {
            SCOPED_TRACE(fullPrivacy ? "full privacy" : "privacy off");
            setFullPrivacy(fullPrivacy);
            const Expected& expected = fullPrivacy ? c.on : c.off;
            const auto groups = page->groups();
            EXPECT_EQ(page->isFullPrivacy(), fullPrivacy);
            EXPECT_EQ(configurationIDs(groups.local), expected.local);
            EXPECT_EQ(groups.services.size(), expected.services);
            EXPECT_EQ(configurationIDs(groups.custom), expected.custom);
            EXPECT_EQ(page->detailState(), expected.detail);
            EXPECT_EQ(model.sonatraSettings().selectedAIProviderID, c.selected) << "privacy never moves the selection";
        }
    }
}

TEST_F(PageModelTest, GroupCountsAddModelsAndRowsNameThemselves) {
    auto local = configurationOf("ollama", "ollama");
    local.discoveredModels = modelsNamed({"llama", "qwen"});
    auto named = configurationOf("c1", "openai-compatible");
    named.displayNameOverride = "Office";
    named.discoveredModels = modelsNamed({"m"});
    const auto unnamed = configurationOf("c2", "anthropic-compatible");
    const auto unknown = configurationOf("acme", "acme");
    store({local, configurationOf("lm-studio", "lm-studio"), named, unnamed, unknown}, "ollama");
    open();
    // Counts are sums over a group: 2 models of ollama and 0 of lm-studio make 2 local ones.
    // `unknown` falls into the services, which is why its category is checked at the end.
    const auto groups = page->groups();
    EXPECT_EQ(groups.localModelsCount, 2);
    EXPECT_EQ(groups.serviceModelsCount, 0);
    EXPECT_EQ(groups.customModelsCount, 1);
    EXPECT_EQ(configurationIDs(groups.custom), (std::vector<std::string>{"c1", "c2"})) << "stored order";
    // The name shown is the override if there is one, else the template's localized name, else the
    // raw text, here "acme" as both id and provider id.
    EXPECT_EQ(AIProvidersSettingsPageModel::sidebarDisplayName(named), "Office");
    EXPECT_EQ(AIProvidersSettingsPageModel::sidebarDisplayName(unnamed),
              base::Localizer::string("Keelbase", "AIProvider.Anthropic.DisplayName"));
    EXPECT_EQ(AIProvidersSettingsPageModel::sidebarDisplayName(unknown), "acme");
    EXPECT_EQ(AIProvidersSettingsPageModel::category(unknown), keelbase::AIProviderCategory::modelServices);
}

TEST_F(PageModelTest, UpdatingAConfigurationThatIsGoneWritesNothing) {
    open();
    // Compared as a whole afterwards, so a write to any compared field would show. The draft map
    // must not gain an entry either, not even an empty one.
    const auto before = model.sonatraSettings();
    page->updateAIProviderConfiguration("gone", [](AIProviderConfiguration& configuration) { configuration.modelsPath = "/x"; });
    page->updateDraftValues("gone");
    EXPECT_EQ(model.sonatraSettings(), before);
    EXPECT_FALSE(page->aiProviderConfiguration("gone"));
    EXPECT_FALSE(state->aiProviderAPIKeys().contains("gone"));
}

// Drafts and keys

TEST_F(PageModelTest, DraftsReloadFromTheKeychainAndTheHeaders) {
    auto openai = configurationOf("openai", "openai");
    // Four kinds of header: a secret one with a keychain reference, a secret one without, a plain
    // one with a value and a plain one without. Just the first may show the mask, because the mask
    // stands for a value that is really stored.
    openai.customHeaders = {headerOf("h-stored", "X-Secret", true, std::nullopt, headerReference("openai", "h-stored")),
                            headerOf("h-unstored", "X-Empty", true, std::nullopt), headerOf("h-plain", "X-Org", false, "team"),
                            headerOf("h-none", "X-None", false, std::nullopt)};
    struct Case {
        const char* label;
        std::optional<std::string> storedKey;
        bool shown;
        std::string draft;
    };
    // A shown key comes back exactly as stored, with its trailing blank, while a key of blanks
    // counts as none.
    const Case cases[] = {
        {"stored and hidden", "sk-live ", false, mask()},
        {"stored and shown", "sk-live ", true, "sk-live "},
        {"blank is no key", "  ", true, ""},
        {"nothing stored, hidden", std::nullopt, false, ""},
        {"nothing stored, shown", std::nullopt, true, ""},
    };
    store({openai}, "openai");
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.storedKey) model.plantCredential(keyReference("openai"), *c.storedKey);
        // The model lives through all cases, so the key of the case before has to be overwritten;
        // an empty one stands for nothing stored.
        if (!c.storedKey) model.plantCredential(keyReference("openai"), "");
        if (page->view().isAPIKeyVisible != c.shown) page->toggleAPIKeyVisibility("openai");
        // Both drafts are spoiled first; a reload that skipped one would leave "typed over" behind
        // and fail below.
        page->setAPIKeyDraft("openai", "typed over");
        page->setHeaderDraft("h-stored", "typed over");
        page->updateDraftValues("openai");
        EXPECT_EQ(keyDraft("openai"), c.draft);
        EXPECT_EQ(headerDraft("h-stored"), mask()) << "secret header values never come back from the keychain";
        EXPECT_EQ(headerDraft("h-unstored"), "");
        EXPECT_EQ(headerDraft("h-plain"), "team");
        EXPECT_EQ(headerDraft("h-none"), "");
    }
}

TEST_F(PageModelTest, SavingTheKeyFollowsTheDraftRules) {
    struct Case {
        const char* label;
        std::optional<std::string> storedKey;
        bool shown;
        std::string typed;
        bool calls;
        std::optional<std::string> keychainAfter;
        std::string draftAfter;
        std::string statusAfter;
        std::size_t refreshes;
    };
    const std::string saved = pageText("AIProviders.KeySavedStatus"), removed = pageText("AIProviders.KeyRemovedStatus");
    // A draft is compared with the stored key after trimming: the mask, and "sk-old" between
    // blanks, make no call. Blanks alone remove the key through the same save call, and no listing
    // follows. A new key is stored trimmed; a hidden field then returns to the mask, a shown one
    // keeps " sk-new " as typed.
    const Case cases[] = {
        {"the mask", "sk-old", false, mask(), false, "sk-old", mask(), "<none>", 0},
        {"equal up to blanks", "sk-old", false, "  sk-old\n", false, "sk-old", "  sk-old\n", "<none>", 0},
        {"blank removes without refresh", "sk-old", false, "   ", true, std::nullopt, "", removed, 0},
        {"a new key hidden", std::nullopt, false, " sk-new ", true, "sk-new", mask(), saved, 1},
        {"a new key shown", "sk-old", true, " sk-new ", true, "sk-new", " sk-new ", saved, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        AIProvidersPageFixture fresh;
        fresh.store({configurationOf("openai", "openai")}, "openai");
        if (c.storedKey) fresh.model.plantCredential(keyReference("openai"), *c.storedKey);
        auto& page = fresh.open();
        if (c.shown) page.toggleAPIKeyVisibility("openai");
        page.setAPIKeyDraft("openai", c.typed);
        page.saveAIProviderAPIKey("openai");
        EXPECT_EQ(fresh.callCount("saveAIProviderAPIKey"), c.calls ? 1u : 0u);
        EXPECT_EQ(fresh.model.credential(keyReference("openai")), c.keychainAfter);
        EXPECT_EQ(fresh.keyDraft("openai"), c.draftAfter);
        EXPECT_EQ(fresh.callCount("refreshAIProviderModels"), c.refreshes);
        EXPECT_EQ(fresh.callCount("saveAIProviderAPIKey"), c.calls ? 1u : 0u) << "the refresh stores no draft again";
        // The listing that follows a save writes its own status over the saved message. The fake
        // lists no models unless scripted, hence 0 and the plural "s".
        if (c.refreshes) {
            EXPECT_EQ(fresh.status("openai"), pageFormat("AIProviders.FoundModelsFormat", {"0", "s"}));
        } else {
            EXPECT_EQ(fresh.status("openai"), c.statusAfter);
        }
        if (c.label == std::string("blank removes without refresh")) {
            EXPECT_TRUE(fresh.stored("openai")->lastValidation.is<AIProviderValidationState::NotConfigured>());
        }
    }
}

// A field that shows the mask is typed over: whatever the field's edit left around the typed
// text is the mask, and only what was typed is stored, for the key and for a secret header. A
// draft that holds the mask character is never stored.
TEST_F(PageModelTest, AnEditOfTheMaskKeepsExactlyWhatWasTyped) {
    // The character takes three bytes in UTF-8, so the run is built from strings and counts
    // characters, not bytes.
    const auto bullets = [](int count) {
        std::string run;
        for (int i = 0; i < count; ++i) run += "\u2022";  // the mask's character
        return run;
    };
    struct Case {
        const char* label;
        bool shown;
        std::string edited;
        std::string draftAfter;
        std::optional<std::string> storedAfter;
    };
    // 19 + 13 characters around the typed text make up a mask of 32, and Backspace leaves 31. That
    // rest counts as mask with nothing typed, so the draft is empty and saving it removes the
    // stored value. In the shown key nothing is stripped; the draft keeps the characters and the
    // save is what leaves "sk-old" alone.
    const Case cases[] = {
        {"typed after the mask", false, mask() + "sk-new", "sk-new", "sk-new"},
        {"typed inside the mask", false, bullets(19) + "sk-new" + bullets(13), "sk-new", "sk-new"},
        {"typed before the mask", false, "sk-new" + mask(), "sk-new", "sk-new"},
        {"pasted over the whole mask", false, "sk-new", "sk-new", "sk-new"},
        {"Backspace at its end", false, bullets(31), "", std::nullopt},
        {"the mask character typed into a shown key", true, "sk-" + bullets(2) + "new", "sk-" + bullets(2) + "new", "sk-old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        AIProvidersPageFixture fresh;
        const std::string header = "h-secret";
        auto configuration = configurationOf("openai", "openai");
        configuration.customHeaders = {headerOf(header, "X-Team", true, std::nullopt, headerReference("openai", header))};
        fresh.store({configuration}, "openai");
        fresh.model.plantCredential(keyReference("openai"), "sk-old");
        fresh.model.plantCredential(headerReference("openai", header), "sk-old");
        auto& page = fresh.open();
        if (c.shown) page.toggleAPIKeyVisibility("openai");
        page.setAPIKeyDraft("openai", c.edited);
        EXPECT_EQ(fresh.keyDraft("openai"), c.draftAfter);
        page.saveAIProviderAPIKey("openai");
        EXPECT_EQ(fresh.model.credential(keyReference("openai")), c.storedAfter) << "the key";
        // Showing applies to the key alone; a secret header has no shown form, so this case ends
        // here.
        if (c.shown) continue;
        ASSERT_EQ(fresh.headerDraft(header), mask());
        page.setHeaderDraft(header, c.edited);
        EXPECT_EQ(fresh.headerDraft(header), c.draftAfter);
        page.saveAIProviderCustomHeaderSecret("openai", header);
        EXPECT_EQ(fresh.model.credential(headerReference("openai", header)), c.storedAfter) << "the header";
    }
}

TEST_F(PageModelTest, ASaveInProgressSaysSoAndARefusedOneKeepsTheTypedKeyBesideARedLine) {
    store({configurationOf("openai", "openai")}, "openai");
    open();
    // Failing and held together: the call stays open, so the saving message can be read, and the
    // refusal arrives when it is released.
    model.scripts.saveAIProviderAPIKey = VoidScript::failing("The keychain is locked").held();
    page->setAPIKeyDraft("openai", "sk-typed");
    page->saveAIProviderAPIKey("openai");
    EXPECT_EQ(status("openai"), pageText("AIProviders.SavingKeyStatus"));
    EXPECT_FALSE(AIProvidersSettingsPageModel::isFailureStatus(status("openai")));
    ASSERT_TRUE(model.held().release("saveAIProviderAPIKey"));
    EXPECT_EQ(status("openai"), pageFormat("AIProviders.KeychainErrorFormat", {"The keychain is locked"}));
    EXPECT_TRUE(AIProvidersSettingsPageModel::isFailureStatus(status("openai")));
    EXPECT_EQ(keyDraft("openai"), "sk-typed");
    EXPECT_FALSE(model.credential(keyReference("openai")));
    // The listing belongs to a save that succeeded; after a refusal it would run with a key that
    // was not stored.
    EXPECT_EQ(callCount("refreshAIProviderModels"), 0u);
}

// Hiding is also a save: it stores a changed draft and puts the mask back once the save has
// landed. Showing loads the stored key over whatever was typed. Each later round for groq
// therefore toggles twice, first to show and then to hide, with the save script set before the
// round starts.
TEST_F(PageModelTest, ShowingHidingAndTheTrash) {
    store({configurationOf("openai", "openai"), configurationOf("groq", "groq")}, "openai");
    model.plantCredential(keyReference("openai"), "sk-stored");
    open();
    EXPECT_EQ(keyDraft("openai"), mask());

    page->toggleAPIKeyVisibility("openai");
    EXPECT_TRUE(page->view().isAPIKeyVisible);
    EXPECT_EQ(keyDraft("openai"), "sk-stored") << "showing puts the stored key in";
    page->toggleAPIKeyVisibility("openai");
    EXPECT_EQ(keyDraft("openai"), mask()) << "hiding without an edit";
    EXPECT_EQ(callCount("saveAIProviderAPIKey"), 0u);

    // The key is hidden here and groq has none stored, so showing replaces the typed text with an
    // empty draft.
    page->setAPIKeyDraft("groq", "typed, not stored");
    page->toggleAPIKeyVisibility("groq");
    EXPECT_EQ(keyDraft("groq"), "") << "showing discards typed text of a configuration without a key";
    page->setAPIKeyDraft("groq", "sk-groq");
    // Held, the save leaves a gap between hiding and storing: the flag is already off while the
    // draft still has the text. Putting the mask there at once would lose the typed key if the
    // save were refused.
    model.scripts.saveAIProviderAPIKey = VoidScript{}.held();
    page->toggleAPIKeyVisibility("groq");
    EXPECT_FALSE(page->view().isAPIKeyVisible);
    EXPECT_EQ(keyDraft("groq"), "sk-groq") << "hiding an edit leaves it until its save lands";
    ASSERT_TRUE(model.held().release("saveAIProviderAPIKey"));
    EXPECT_EQ(model.credential(keyReference("groq")), "sk-groq");
    EXPECT_EQ(keyDraft("groq"), mask());

    model.scripts.saveAIProviderAPIKey = VoidScript{};
    page->toggleAPIKeyVisibility("groq");
    page->setAPIKeyDraft("groq", "sk-groq-2");
    page->toggleAPIKeyVisibility("groq");
    EXPECT_EQ(keyDraft("groq"), mask()) << "a save that lands at once";
    EXPECT_EQ(model.credential(keyReference("groq")), "sk-groq-2");

    // Same steps with a refusal: the typed key stays in the draft although the field is hidden,
    // and the keychain keeps "sk-groq-2" from the round before.
    model.scripts.saveAIProviderAPIKey = VoidScript::failing("locked");
    page->toggleAPIKeyVisibility("groq");
    page->setAPIKeyDraft("groq", "sk-refused");
    page->toggleAPIKeyVisibility("groq");
    EXPECT_EQ(keyDraft("groq"), "sk-refused") << "a refused save started by hiding keeps the typed key";
    EXPECT_EQ(status("groq"), pageFormat("AIProviders.KeychainErrorFormat", {"locked"}));
    EXPECT_EQ(model.credential(keyReference("groq")), "sk-groq-2");

    page->deleteAIProviderAPIKey("openai");
    EXPECT_FALSE(model.credential(keyReference("openai")));
    EXPECT_EQ(keyDraft("openai"), "");
    EXPECT_EQ(status("openai"), pageText("AIProviders.KeyRemovedStatus"));
    EXPECT_FALSE(page->hasStoredAPIKey("openai"));
}

TEST_F(PageModelTest, BaseURLAndModelIDEditsAreTrimmed) {
    store({configurationOf("ollama", "ollama", "http://localhost:11434/v1")}, "ollama");
    open();
    struct Case {
        const char* text;
        std::optional<base::URL> url;
    };
    const Case cases[] = {{"  http://10.0.0.2:11434/v1 \n", urlOf("http://10.0.0.2:11434/v1")}, {"10.0.0.2:11434/v1", std::nullopt}, {"  ", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        page->setBaseURLText("ollama", c.text);
        EXPECT_EQ(stored("ollama")->baseURL, c.url);
        // Each edit drops an earlier verdict, even an edit that leaves no address, because that
        // verdict was reached for another address.
        EXPECT_TRUE(stored("ollama")->lastValidation.is<AIProviderValidationState::NotValidated>());
    }
    page->setSelectedModelIDText("ollama", "  llama3 ");
    EXPECT_EQ(stored("ollama")->selectedModelID, "llama3");
    page->setSelectedModelIDText("ollama", " \n");
    EXPECT_EQ(stored("ollama")->selectedModelID, std::nullopt);
}

// Change handlers

TEST_F(PageModelTest, ATypedKeySchedulesARefreshOnlyWhenItIsNew) {
    struct Case {
        const char* label;
        std::string typed;
        bool refreshes;
    };
    // With the key shown the draft starts as "sk-stored". Typing that again changes nothing, the
    // mask stands for the stored key and an empty draft has no key to list models with, which
    // leaves one row that refreshes.
    const Case cases[] = {
        {"the mask", mask(), false}, {"the stored key", "sk-stored", false}, {"empty", "", false}, {"a new key", "sk-new", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        AIProvidersPageFixture fresh;
        fresh.store({configurationOf("openai", "openai")}, "openai");
        fresh.model.plantCredential(keyReference("openai"), "sk-stored");
        auto& page = fresh.open();
        page.toggleAPIKeyVisibility("openai");
        page.setAPIKeyDraft("openai", c.typed);
        fresh.wait(1);
        EXPECT_EQ(fresh.callCount("refreshAIProviderModels"), c.refreshes ? 1u : 0u);
        EXPECT_EQ(fresh.callCount("validateAIProvider"), 0u);
    }
    // Timed to expose a restart: "sk-a" is typed at 0 and its refresh is due at 1.0. The groq
    // draft changes the same map at 0.5; if that restarted the delay for openai, it would be due
    // at 1.5 and the count at 1.01 would still be 0.
    AIProvidersPageFixture same;
    same.store({configurationOf("openai", "openai")}, "openai");
    auto& page = same.open();
    page.setAPIKeyDraft("openai", "sk-a");
    same.wait(0.5);
    page.setAPIKeyDraft("groq", "gsk");
    same.wait(0.51);
    EXPECT_EQ(same.callCount("refreshAIProviderModels"), 1u) << "an entry equal to the previous one schedules nothing again";
}

TEST_F(PageModelTest, HeaderValuesScheduleAValidationUnlessEmptyOrTheMask) {
    struct Case {
        const char* label;
        std::string typed;
        bool secret;
        bool validates;
    };
    const Case cases[] = {
        {"plain value", "team", false, true}, {"secret value", "s3cret", true, true}, {"the mask", mask(), true, false}, {"emptied", "", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        AIProvidersPageFixture fresh;
        auto local = configurationOf("ollama", "ollama");
        // The plain header starts as "old", so emptying it is a real change that still schedules
        // nothing.
        local.customHeaders = {headerOf("h", "X-Org", c.secret, c.secret ? std::nullopt : std::optional<std::string>("old"))};
        fresh.store({local}, "ollama");
        auto& page = fresh.open();
        // Opening puts the header's value into the drafts, which can itself schedule a validation.
        // Letting that pass first and counting from there leaves just the effect of the typed
        // value.
        fresh.wait(1);
        const auto before = fresh.callCount("validateAIProvider");
        page.setHeaderDraft("h", c.typed);
        fresh.wait(1);
        EXPECT_EQ(fresh.callCount("validateAIProvider") - before, c.validates ? 1u : 0u);
    }
}

TEST_F(PageModelTest, BaseURLChangesOfTheSelectedConfigurationOnlyScheduleAValidation) {
    store({configurationOf("ollama", "ollama"), configurationOf("lm-studio", "lm-studio")}, "ollama");
    open();
    page->setBaseURLText("lm-studio", "http://localhost:1235/v1");
    wait(1);
    EXPECT_EQ(callCount("validateAIProvider"), 0u) << "another configuration";
    page->setBaseURLText("ollama", "http://localhost:11435/v1");
    // 0.99 and then 0.02 more, 1.01 seconds in all, bracket the one-second delay: nothing just
    // before it, one call just after.
    wait(0.99);
    EXPECT_EQ(callCount("validateAIProvider"), 0u);
    wait(0.02);
    EXPECT_EQ(model.callsNamed("validateAIProvider"), (std::vector<Call>{{"validateAIProvider", {"ollama"}}}));

    // Adding one selects it and brings its address in one go. The count stays at the 1 reached
    // above, so this schedules no check.
    page->addNewOpenAICompatibleProvider();
    wait(1);
    EXPECT_EQ(callCount("validateAIProvider"), 1u) << "a newly added configuration, selected and with an address";
}

TEST_F(PageModelTest, AppearingReloadsHeadersAndNewPlainValuesScheduleAValidation) {
    auto local = configurationOf("ollama", "ollama");
    local.customHeaders = {headerOf("plain", "X-Org", false, "team"),
                           headerOf("secret", "X-Key", true, std::nullopt, headerReference("ollama", "secret"))};
    store({local}, "ollama");
    open();
    EXPECT_EQ(headerDraft("plain"), "team");
    EXPECT_EQ(headerDraft("secret"), mask());
    // The plain value is new to the container's drafts and counts as a change, so opening alone
    // leads to one validation a second later.
    wait(1);
    EXPECT_EQ(callCount("validateAIProvider"), 1u);

    // The drafts live in the container state, which outlives the page. The second page loads equal
    // values, sees no change and schedules nothing.
    page.reset();
    open();
    wait(1);
    EXPECT_EQ(callCount("validateAIProvider"), 1u) << "the values were already in the container's map";
}

TEST_F(PageModelTest, SelectingWhileTheKeyIsShownLoadsTheStoredKeyThenHidesIt) {
    store({configurationOf("openai", "openai"), configurationOf("groq", "groq"), configurationOf("gemini", "gemini")}, "openai");
    model.plantCredential(keyReference("groq"), "gsk-stored");
    open();
    // Three things from openai must not carry over to the next selection: the shown flag, the test
    // result and its error.
    page->toggleAPIKeyVisibility("openai");
    page->runTestRequest(*stored("openai"));
    // The drafts of groq are loaded while the flag is still on, and the flag is cleared after. The
    // draft thus holds the real key although the field counts as hidden; in the reverse order it
    // would hold the mask.
    page->select("groq");
    EXPECT_EQ(keyDraft("groq"), "gsk-stored");
    EXPECT_FALSE(page->view().isAPIKeyVisible);
    EXPECT_EQ(page->view().testStatus, TestStatus::idle);
    EXPECT_FALSE(page->view().testRequestError);
    EXPECT_EQ(callCount("refreshAIProviderModels"), 0u);
    // This writes the settings directly, without page->select, so the page has to notice the
    // change itself. By now the key is hidden, and going back to groq gives the mask.
    select("gemini");
    EXPECT_EQ(keyDraft("gemini"), "");
    select("groq");
    EXPECT_EQ(keyDraft("groq"), mask()) << "selected while hidden";
}

// The one-second debounce

TEST_F(PageModelTest, TypingAKeyRefreshesOnceASecondAfterTheLastCharacter) {
    store({configurationOf("openai", "openai")}, "openai");
    open();
    std::string typed;
    // Six characters 0.3 seconds apart, each restarting the delay. The loop ends 0.3 after the
    // last one, 0.69 more makes 0.99 and 0.02 more makes 1.01. A delay that was not restarted
    // would have fired at 1.0, in the middle of the typing, and stored a part of the key.
    for (const char c : std::string("sk-abc")) {
        typed += c;
        page->setAPIKeyDraft("openai", typed);
        wait(0.3);
    }
    wait(0.69);
    EXPECT_EQ(callCount("refreshAIProviderModels"), 0u);
    wait(0.02);
    EXPECT_EQ(callCount("refreshAIProviderModels"), 1u);
    EXPECT_EQ(model.callsNamed("saveAIProviderAPIKey"), (std::vector<Call>{{"saveAIProviderAPIKey", {"sk-abc", "openai"}}}));
    EXPECT_EQ(keyDraft("openai"), mask());
    // Storing the key changes the draft to the mask, and that change must not start another round.
    wait(5);
    EXPECT_EQ(callCount("refreshAIProviderModels"), 1u);
}

TEST_F(PageModelTest, OneSlotServesBothDelayedChecks) {
    store({configurationOf("ollama", "ollama"), configurationOf("openai", "openai")}, "openai");
    open();
    // The validation would be due at 1.0, but the key typed at 0.5 takes the one slot and puts a
    // refresh there, due at 1.5. By 2.5 just the refresh has run.
    page->setBaseURLText("openai", "https://proxy.example.com/v1");
    wait(0.5);
    page->setAPIKeyDraft("openai", "sk-1");
    wait(2);
    EXPECT_EQ(callCount("validateAIProvider"), 0u);
    EXPECT_EQ(status("openai"), pageFormat("AIProviders.FoundModelsFormat", {"0", "s"})) << "the cancelled validation wrote nothing";

    // The pending refresh keeps the id it was scheduled for, so it goes to openai although ollama
    // is selected when it fires.
    page->setAPIKeyDraft("openai", "sk-2");
    select("ollama");
    wait(1);
    EXPECT_EQ(model.callsNamed("refreshAIProviderModels").back(), (Call{"refreshAIProviderModels", {"openai"}}))
        << "a selection does not cancel";

    select("openai");
    page->setAPIKeyDraft("openai", "sk-3");
    page->saveAIProviderAPIKey("openai");
    // Counted after the save, which has already listed the models itself; a pending refresh left
    // alive would add one more within the two seconds.
    const auto refreshes = callCount("refreshAIProviderModels");
    wait(2);
    EXPECT_EQ(callCount("refreshAIProviderModels"), refreshes) << "an explicit save cancels the pending refresh";
}

// Checks

TEST_F(PageModelTest, ValidationAndRefreshWriteTheirStatusSequences) {
    auto openai = configurationOf("openai", "openai");
    store({openai}, "openai");
    open();
    // Held, so the message of a check in progress can be read before the result replaces it. The
    // id is given with blanks around it and is trimmed before the lookup.
    model.scripts.validateAIProvider = VoidScript{}.held();
    page->validateAIProvider(" openai ");
    EXPECT_EQ(status("openai"), pageText("AIProviders.ValidatingProviderStatus"));
    model.held().release("validateAIProvider");
    EXPECT_EQ(status("openai"), pageText("AIProviders.ProviderReadyStatus"));

    model.scripts.validateAIProvider = VoidScript::failing("401 Unauthorized");
    page->validateAIProvider("openai");
    EXPECT_EQ(status("openai"), pageFormat("AIProviders.ValidationFailedFormat", {"401 Unauthorized"}));

    struct Case {
        std::vector<std::string> models;
        std::string text;
    };
    // The texts are written out to check the plural: the "s" is left off for exactly one model.
    const Case counts[] = {{{}, "Found 0 models"}, {{"a"}, "Found 1 model"}, {{"a", "b"}, "Found 2 models"}};
    for (const auto& c : counts) {
        SCOPED_TRACE(c.text);
        model.scripts.refreshAIProviderModels = ModelsScript::succeeding(modelsNamed(c.models)).held();
        page->refreshAIProviderModels("openai", true);
        EXPECT_EQ(status("openai"), pageText("AIProviders.RefreshingModelListStatus"));
        // The id is in the set just as long as the call is open. A failed call has to take it out
        // too, or the provider would look busy for good.
        EXPECT_EQ(state->refreshingAIProviderIDs(), (std::set<std::string>{"openai"}));
        model.held().release("refreshAIProviderModels");
        EXPECT_EQ(status("openai"), c.text);
        EXPECT_TRUE(state->refreshingAIProviderIDs().empty());
    }
    model.scripts.refreshAIProviderModels = ModelsScript::failing("timed out");
    page->refreshAIProviderModels("openai", true);
    EXPECT_EQ(status("openai"), pageFormat("AIProviders.RefreshFailedFormat", {"timed out"}));
    EXPECT_TRUE(state->refreshingAIProviderIDs().empty());

    const auto calls = model.calls().size();
    page->validateAIProvider("gone");
    page->refreshAIProviderModels("gone", true);
    EXPECT_EQ(model.calls().size(), calls);
    EXPECT_EQ(status("gone"), "<none>");
}

// A listing, a check or the connection test stores the typed key and header values first; the
// first the keychain refuses stops everything after it (nothing is sent), and the status says what
// was not stored, in the words of a save: never that the models could not be listed or the check
// failed. What was typed stays.
TEST_F(PageModelTest, ADraftTheKeychainRefusesStopsTheRequestAndIsToldAsNotStored) {
    enum class Road { refresh, validate, test };
    struct Case {
        const char* label;
        Road road;
        bool keyRefused;  // else the header's value is refused, the key stored
    };
    const Case cases[] = {
        {"listing, key refused", Road::refresh, true},
        {"listing, header refused", Road::refresh, false},
        {"check, key refused", Road::validate, true},
        {"check, header refused", Road::validate, false},
        {"connection test, key refused", Road::test, true},
        {"connection test, header refused", Road::test, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto openai = configurationOf("openai", "openai");
        // The connection test needs a model id; the other two roads do not depend on it.
        openai.selectedModelID = "gpt";
        openai.customHeaders = {headerOf("h", "X-Key", true, std::nullopt)};
        store({openai}, "openai");
        open();
        page->setAPIKeyDraft("openai", "sk-new");
        page->setHeaderDraft("h", "header-secret");
        model.scripts.saveAIProviderAPIKey = c.keyRefused ? VoidScript::failing("The keyring's prompt was dismissed.") : VoidScript{};
        model.scripts.saveAIProviderCustomHeaderSecret = VoidScript::failing("The keyring's prompt was dismissed.");
        const auto before = model.calls().size();
        switch (c.road) {
        case Road::refresh: page->refreshAIProviderModels("openai", true); break;
        case Road::validate: page->validateAIProvider("openai"); break;
        case Road::test: page->runTestRequest(*stored("openai")); break;
        }
        // Drafts are stored key first, then headers. A refused key means one call; a refused
        // header comes after the stored key and means two. Any further call would be the request
        // itself, which must not go out.
        ASSERT_EQ(model.calls().size(), before + (c.keyRefused ? 1 : 2));
        EXPECT_EQ(callCount("refreshAIProviderModels") + callCount("validateAIProvider"), 0u) << "nothing is sent";
        EXPECT_EQ(status("openai"), pageFormat(c.keyRefused ? "AIProviders.KeychainErrorFormat" : "AIProviders.HeaderKeychainErrorFormat",
                                              {"The keyring's prompt was dismissed."}));
        EXPECT_TRUE(state->refreshingAIProviderIDs().empty());
        // The refusal is told on the status line alone; the test's error is kept for answers to a
        // request that was sent.
        EXPECT_EQ(page->view().testRequestError, std::nullopt);
        EXPECT_EQ(headerDraft("h"), "header-secret");
        // In the other cases the key was stored and its hidden draft is back at the mask, so there
        // is nothing typed to keep.
        if (c.keyRefused) {
            EXPECT_EQ(keyDraft("openai"), "sk-new");
        }
    }
}

TEST_F(PageModelTest, StoredDraftsReturnToTheMaskAndHeadersGetTheirReference) {
    auto openai = configurationOf("openai", "openai");
    openai.customHeaders = {headerOf("h", "X-Key", true, std::nullopt), headerOf("p", "X-Org", false, "team")};
    store({openai}, "openai");
    open();
    // Shown, so the key's draft keeps the text after it is stored; a secret header has no such
    // state and returns to the mask at once.
    page->toggleAPIKeyVisibility("openai");
    page->setAPIKeyDraft("openai", "sk-shown");
    page->setHeaderDraft("h", "header-secret");
    page->validateAIProvider("openai");
    EXPECT_EQ(keyDraft("openai"), "sk-shown") << "the key is shown";
    EXPECT_EQ(headerDraft("h"), mask()) << "a secret header always returns to the mask";
    EXPECT_EQ(model.credential(headerReference("openai", "h")), "header-secret");
    // The configuration gets the reference and not the value; the secret itself goes to the
    // keychain, and `nonSecretValue` must stay empty.
    const auto header = stored("openai")->customHeaders.front();
    EXPECT_EQ(header.valueKeychainReference, headerReference("openai", "h"));
    EXPECT_EQ(header.nonSecretValue, std::nullopt);
    EXPECT_EQ(callCount("saveAIProviderCustomHeaderSecret"), 1u) << "plain headers are not stored";
    EXPECT_EQ(status("openai"), pageText("AIProviders.ProviderReadyStatus"));
}

TEST_F(PageModelTest, OverlappingChecksLeaveTheLastResult) {
    store({configurationOf("openai", "openai")}, "openai");
    open();
    // A call takes the script in force when it starts, so the first gets the success and the
    // second the refusal. Releases go in the order of the calls. Both write to the same status
    // line, where the later result stands.
    model.scripts.validateAIProvider = VoidScript{}.held();
    page->validateAIProvider("openai");
    model.scripts.validateAIProvider = VoidScript::failing("rate limited").held();
    page->validateAIProvider("openai");
    ASSERT_EQ(model.held().count("validateAIProvider"), 2u);
    model.held().release("validateAIProvider");
    EXPECT_EQ(status("openai"), pageText("AIProviders.ProviderReadyStatus"));
    model.held().release("validateAIProvider");
    EXPECT_EQ(status("openai"), pageFormat("AIProviders.ValidationFailedFormat", {"rate limited"}));
}

TEST_F(PageModelTest, ChecksThatOutliveThePageStillLandTheirResults) {
    auto openai = configurationOf("openai", "openai");
    openai.selectedModelID = "gpt";
    store({openai}, "openai");
    open();
    page->toggleAPIKeyVisibility("openai");
    // Both calls stay open past the end of the page, and a key typed just before leaves a refresh
    // in the delay. All three must finish without the page: their results belong to the container
    // state and the model.
    model.scripts.refreshAIProviderModels = ModelsScript::succeeding(modelsNamed({"a"})).held();
    model.scripts.validateAIProvider = VoidScript{}.held();
    page->refreshAIProviderModels("openai", true);
    page->runTestRequest(*stored("openai"));
    page->setAPIKeyDraft("openai", "sk-late");
    page.reset();

    wait(1);
    EXPECT_EQ(model.credential(keyReference("openai")), "sk-late") << "the pending refresh still stores the typed key";
    EXPECT_EQ(keyDraft("openai"), mask()) << "read as hidden once the page is gone";
    // Two listings are open by now, the direct one and the delayed one, so releasing goes on until
    // none is left.
    while (model.held().release("refreshAIProviderModels")) {
    }
    while (model.held().release("validateAIProvider")) {
    }
    // Longer than the two seconds a passed test stays marked, so that such a timer too would fire
    // with no page.
    wait(3);
    EXPECT_EQ(status("openai"), "Found 1 model");
    EXPECT_TRUE(state->refreshingAIProviderIDs().empty());
}

TEST_F(PageModelTest, TheTestShowsSuccessForTwoSecondsOrTheError) {
    auto openai = configurationOf("openai", "openai");
    store({openai}, "openai");
    open();
    EXPECT_FALSE(page->isTestButtonEnabled(*stored("openai")));
    page->setSelectedModelIDText("openai", "   ");
    EXPECT_FALSE(page->isTestButtonEnabled(*stored("openai"))) << "blank model id";
    page->setSelectedModelIDText("openai", "gpt-4o");
    EXPECT_TRUE(page->isTestButtonEnabled(*stored("openai")));

    model.scripts.validateAIProvider = VoidScript{}.held();
    page->runTestRequest(*stored("openai"));
    EXPECT_EQ(page->view().testStatus, TestStatus::running);
    EXPECT_FALSE(page->isTestButtonEnabled(*stored("openai")));
    model.held().release("validateAIProvider");
    EXPECT_EQ(page->view().testStatus, TestStatus::success);
    // 1.9 seconds is still inside the two-second success mark and 2.1 is past it.
    wait(1.9);
    EXPECT_EQ(page->view().testStatus, TestStatus::success);
    wait(0.2);
    EXPECT_EQ(page->view().testStatus, TestStatus::idle);
    EXPECT_EQ(status("openai"), "<none>") << "the test writes no status line";

    // A failure goes straight back to idle, with no two-second mark, and leaves its text in
    // `testRequestError`, which a later successful refresh clears.
    model.scripts.validateAIProvider = VoidScript::failing("model not found");
    page->runTestRequest(*stored("openai"));
    EXPECT_EQ(page->view().testStatus, TestStatus::idle);
    EXPECT_EQ(page->view().testRequestError, "model not found");

    model.scripts.refreshAIProviderModels = ModelsScript::succeeding({});
    page->refreshAIProviderModels("openai", false);
    EXPECT_FALSE(page->view().testRequestError) << "a successful refresh clears it";

    const auto calls = model.calls().size();
    page->runTestRequest(configurationOf("x", "no-template"));
    EXPECT_EQ(model.calls().size(), calls);
    EXPECT_EQ(page->view().testStatus, TestStatus::idle);
}

TEST(AIProviderValidationStateDisplayTest, ColourAndTextOfEveryState) {
    platform::ui::testing::ensureWidgetApplication();
    using State = AIProviderValidationState;
    struct Case {
        State state;
        ValidationStatusColor color;
        std::string text;
    };
    const base::Date now{1000};
    // A failure without text still gets "Failed: " with its colon, while an unavailable local
    // service without a reason drops the colon.
    const Case cases[] = {
        {State::ready(now), ValidationStatusColor::green, "Ready"},
        {State::failed("bad key", now), ValidationStatusColor::red, "Failed: bad key"},
        {State::failed("", std::nullopt), ValidationStatusColor::red, "Failed: "},
        {State::localServiceUnavailable("refused"), ValidationStatusColor::red, "Local service unavailable: refused"},
        {State::localServiceUnavailable(), ValidationStatusColor::red, "Local service unavailable"},
        {State::notConfigured(), ValidationStatusColor::tertiary, "Not configured"},
        {State::notValidated(), ValidationStatusColor::tertiary, "Not verified yet"},
        {State::validating(), ValidationStatusColor::orange, "Checking…"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(statusColor(c.state), c.color);
        EXPECT_EQ(settingsDisplayName(c.state), c.text);
    }
}

// Full privacy keeps remote configurations off the network

TEST_F(PageModelTest, FullPrivacyStopsEveryCheckOfARemoteConfiguration) {
    auto remote = configurationOf("c", "openai-compatible", "https://llm.example.com/v1");
    remote.customHeaders = {headerOf("org", "X-Org", false, "team")};
    remote.selectedModelID = "m";
    auto local = configurationOf("ollama", "ollama");
    local.selectedModelID = "llama";
    store({remote, local, configurationOf("acme", "acme")}, "c");
    model.plantCredential(keyReference("c"), "sk-remote");
    // Set before the page opens, so the checks that opening would schedule are covered as well.
    setFullPrivacy(true);
    open();
    EXPECT_EQ(headerDraft("org"), "team");
    // With full privacy off, a typed key schedules a refresh and a new address a validation.
    // Neither may run here.
    page->setAPIKeyDraft("c", "sk-typed");
    page->setBaseURLText("c", "https://llm2.example.com/v1");
    wait(1);
    page->refreshAIProviderModels("c", true);
    page->validateAIProvider("c");
    page->runTestRequest(*stored("c"));
    page->validateAIProvider("acme");
    page->scheduleAutoValidation("acme");
    wait(1);
    // The saves are in the list because a check stores the drafts first: a check that stopped only
    // after that step would still have written to the keychain.
    for (const char* name : {"validateAIProvider", "refreshAIProviderModels", "saveAIProviderAPIKey", "saveAIProviderCustomHeaderSecret"})
        EXPECT_EQ(callCount(name), 0u) << name;
    EXPECT_EQ(status("c"), "<none>");
    EXPECT_EQ(page->view().testStatus, TestStatus::idle);
    EXPECT_TRUE(state->refreshingAIProviderIDs().empty());

    // ollama without an address is local, so the same call goes through while privacy is still on.
    page->validateAIProvider("ollama");
    EXPECT_EQ(model.callsNamed("validateAIProvider"), (std::vector<Call>{{"validateAIProvider", {"ollama"}}}));

    setFullPrivacy(false);
    page->validateAIProvider("c");
    EXPECT_EQ(callCount("validateAIProvider"), 2u) << "the switch is read again";
}

// Custom providers

TEST_F(PageModelTest, AddingCustomProvidersAppendsAndSelectsThem) {
    open();
    page->addNewOpenAICompatibleProvider();
    page->addNewOpenAICompatibleProvider();
    page->addNewAnthropicCompatibleProvider();
    const auto custom = page->groups().custom;
    ASSERT_EQ(custom.size(), 3u);
    EXPECT_NE(custom[0].id, custom[1].id);
    for (const auto& configuration : custom) {
        // 36 characters is the length of a UUID in text form: 32 hex digits and 4 hyphens, here in
        // capitals.
        EXPECT_EQ(configuration.id.size(), 36u);
        EXPECT_EQ(configuration.id, base::uppercased(configuration.id));
        EXPECT_TRUE(configuration.lastValidation.is<AIProviderValidationState::NotConfigured>());
        EXPECT_EQ(configuration.baseURL, urlOf("http://localhost:8000/v1"));
        EXPECT_EQ(configuration.modelsPath, "/models");
        EXPECT_EQ(keyDraft(configuration.id), "");
    }
    EXPECT_EQ(custom[1].displayNameOverride, "Custom OpenAI Compatible");
    EXPECT_EQ(custom[1].maxTokens, std::nullopt);
    EXPECT_EQ(custom[2].displayNameOverride, "Custom Anthropic Compatible");
    EXPECT_EQ(custom[2].providerID, "anthropic-compatible");
    EXPECT_EQ(custom[2].maxTokens, 4096);
    EXPECT_EQ(model.sonatraSettings().aiProviderConfigurations.back().id, custom[2].id);
    EXPECT_EQ(page->selectedAIProviderID(), custom[2].id);
    EXPECT_TRUE(page->canDeleteSelectedProvider());
    setFullPrivacy(true);
    EXPECT_EQ(page->groups().custom.size(), 3u) << "their default address is local";
}

TEST_F(PageModelTest, DeletingACustomProviderMovesTheSelection) {
    struct Case {
        const char* label;
        bool withBuiltIns;
        bool selected;
        std::string selectionAfter;
    };
    // With the selected one gone the first remaining configuration takes over, here ollama, or
    // nothing when the list is empty. Deleting one that is not selected leaves groq selected.
    const Case cases[] = {
        {"the only configuration", false, true, ""},
        {"beside built-ins", true, true, "ollama"},
        {"not selected", true, false, "groq"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        AIProvidersPageFixture fresh;
        std::vector<AIProviderConfiguration> list;
        if (c.withBuiltIns) list = {configurationOf("ollama", "ollama"), configurationOf("groq", "groq")};
        list.push_back(configurationOf("C", "openai-compatible"));
        fresh.store(list, c.selected ? "C" : "groq");
        auto& page = fresh.open();
        page.deleteCustomCompatibleProvider("C");
        EXPECT_FALSE(fresh.stored("C"));
        EXPECT_EQ(page.selectedAIProviderID(), c.selectionAfter);
        if (!c.withBuiltIns) {
            EXPECT_EQ(page.detailState(), AIProviderDetailState::empty);
        }
    }
}

TEST_F(PageModelTest, DeletingACustomProviderRemovesWhatItLeftBehind) {
    auto custom = configurationOf("C", "openai-compatible");
    custom.customHeaders = {headerOf("h1", "X-Key", true, std::nullopt, headerReference("C", "h1")), headerOf("h2", "X-Org", false, "team")};
    store({configurationOf("ollama", "ollama"), custom}, "C");
    model.plantCredential(keyReference("C"), "sk-custom");
    model.plantCredential(headerReference("C", "h1"), "header-secret");
    // Favourites are kept under the configuration's id, outside the settings, so dropping the
    // configuration alone would leave them behind.
    mirelunestorage::ModelFavoritesStorage::defaultsKey("C").write({"m1"}, *defaults);
    open();
    page->setAPIKeyDraft("C", "sk-typed");
    state->setAIProviderStatusMessages({{"C", "API key saved"}});

    // The first attempt meets a refusal. The provider has to stay, since with it would go the
    // reference that leads to the secret still stored. The confirmation closes all the same.
    model.scripts.deleteAIProviderCustomHeaderSecret = VoidScript::failing("locked");
    page->showDeleteConfirmation();
    page->confirmDelete();
    EXPECT_TRUE(stored("C")) << "a refusing keychain keeps the provider";
    EXPECT_EQ(status("C"), pageFormat("AIProviders.HeaderKeychainErrorFormat", {"locked"}));
    EXPECT_FALSE(page->view().isShowingDeleteConfirmation);

    model.scripts.deleteAIProviderCustomHeaderSecret = VoidScript{};
    page->deleteCustomCompatibleProvider("C");
    EXPECT_FALSE(stored("C"));
    EXPECT_FALSE(model.credential(keyReference("C")));
    EXPECT_FALSE(model.credential(headerReference("C", "h1")));
    EXPECT_TRUE(mirelunestorage::ModelFavoritesStorage::defaultsKey("C").read(*defaults).empty());
    EXPECT_EQ(keyDraft("C"), "<none>");
    EXPECT_EQ(headerDraft("h1"), "<none>");
    EXPECT_EQ(headerDraft("h2"), "<none>");
    EXPECT_EQ(status("C"), "<none>");
    EXPECT_EQ(page->selectedAIProviderID(), "ollama");

    page->addNewOpenAICompatibleProvider();
    EXPECT_EQ(keyDraft(page->selectedAIProviderID()), "") << "the old key never reappears";
    EXPECT_FALSE(page->hasStoredAPIKey(page->selectedAIProviderID()));
}

TEST_F(PageModelTest, ARefusedKeyDeletionKeepsTheProviderAndSaysWhy) {
    store({configurationOf("C", "openai-compatible")}, "C");
    open();
    // The refusal is reported with the key's message, not the header's, and no header deletion is
    // sent after it.
    model.scripts.deleteAIProviderAPIKey = VoidScript::failing("no access");
    page->deleteCustomCompatibleProvider("C");
    EXPECT_TRUE(stored("C"));
    EXPECT_EQ(status("C"), pageFormat("AIProviders.KeychainErrorFormat", {"no access"}));
    EXPECT_EQ(callCount("deleteAIProviderCustomHeaderSecret"), 0u);
}

TEST_F(PageModelTest, RenamingTrimsCancelsAndFocusesOneTurnLater) {
    auto custom = configurationOf("C", "openai-compatible");
    custom.displayNameOverride = "Custom OpenAI Compatible";
    store({configurationOf("openai", "openai"), custom}, "C");
    open();
    struct Case {
        const char* typed;
        std::optional<std::string> stored;
    };
    // Blanks around a name are cut; a name of blanks removes the override, so the template's name
    // shows again.
    const Case cases[] = {{"  Office LLM  \n", "Office LLM"}, {"   ", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Focus is set one scheduler turn after the edit begins. runDue() runs what is due without
        // moving the time, which is enough, as the focus waits for a turn and not for a delay.
        page->beginDisplayNameEdit(*stored("C"));
        EXPECT_TRUE(page->view().isEditingDisplayName);
        EXPECT_FALSE(page->view().displayNameFieldFocused);
        clock.runDue();
        EXPECT_TRUE(page->view().displayNameFieldFocused);
        page->setDisplayNameDraft(c.typed);
        page->commitDisplayNameEdit(*stored("C"));
        EXPECT_EQ(stored("C")->displayNameOverride, c.stored);
        EXPECT_FALSE(page->view().isEditingDisplayName);
        EXPECT_FALSE(page->view().displayNameFieldFocused);
    }
    page->beginDisplayNameEdit(*stored("openai"));
    EXPECT_EQ(page->view().displayNameDraft, "") << "a built-in provider without override";
    page->setDisplayNameDraft("Mine");
    // Cancelling empties the draft and stores nothing, so "Mine" is lost.
    page->cancelDisplayNameEdit();
    EXPECT_EQ(page->view().displayNameDraft, "");
    EXPECT_EQ(stored("openai")->displayNameOverride, std::nullopt);
}

// Headers

TEST_F(PageModelTest, HeaderOperations) {
    store({configurationOf("ollama", "ollama")}, "ollama");
    open();
    page->addCustomHeader("ollama");
    ASSERT_EQ(stored("ollama")->customHeaders.size(), 1u);
    const auto added = stored("ollama")->customHeaders.front();
    EXPECT_EQ(added.id.size(), 36u);
    // A new header is plain and its value is an empty string, not an absent one.
    EXPECT_EQ(added, (AIProviderCustomHeader{added.id, "", std::nullopt, std::string(), false}));
    const std::string id = added.id;

    page->updateCustomHeader("ollama", id, [](AIProviderCustomHeader& header) { header.name = "  X-Team \n"; });
    EXPECT_EQ(stored("ollama")->customHeaders.front().name, "X-Team");

    // A secret's value goes through the keychain from here on: the mask is not stored, " s3cret "
    // is stored trimmed and the configuration gets just the reference.
    page->setHeaderSecret("ollama", id, true);
    page->setHeaderDraft(id, mask());
    page->saveAIProviderCustomHeaderSecret("ollama", id);
    EXPECT_EQ(callCount("saveAIProviderCustomHeaderSecret"), 0u) << "the mask";
    page->setHeaderDraft(id, " s3cret ");
    page->saveAIProviderCustomHeaderSecret("ollama", id);
    EXPECT_EQ(model.credential(headerReference("ollama", id)), "s3cret");
    EXPECT_EQ(stored("ollama")->customHeaders.front().valueKeychainReference, headerReference("ollama", id));
    EXPECT_EQ(stored("ollama")->customHeaders.front().nonSecretValue, std::nullopt);
    EXPECT_EQ(headerDraft(id), mask());
    EXPECT_EQ(status("ollama"), pageText("AIProviders.HeaderSavedStatus"));
    EXPECT_TRUE(stored("ollama")->lastValidation.is<AIProviderValidationState::NotValidated>());

    model.scripts.saveAIProviderCustomHeaderSecret = VoidScript::failing("locked");
    page->setHeaderDraft(id, "other");
    page->saveAIProviderCustomHeaderSecret("ollama", id);
    EXPECT_EQ(status("ollama"), pageFormat("AIProviders.HeaderKeychainErrorFormat", {"locked"}));
    EXPECT_EQ(headerDraft(id), "other");
    // Without this the refusal scripted above would stay in force and the saves below would be
    // refused as well.
    model.scripts.saveAIProviderCustomHeaderSecret = VoidScript{};

    // Blanks remove the stored value and its reference, but the header stays and remains secret.
    page->setHeaderDraft(id, "  ");
    page->saveAIProviderCustomHeaderSecret("ollama", id);
    EXPECT_EQ(stored("ollama")->customHeaders.front().valueKeychainReference, std::nullopt);
    EXPECT_TRUE(stored("ollama")->customHeaders.front().isSecret);
    EXPECT_EQ(headerDraft(id), "");
    EXPECT_EQ(status("ollama"), pageText("AIProviders.HeaderRemovedStatus"));

    // A value is stored anew so that the switch has something to delete. Turning it off clears the
    // draft too; the secret does not show up as plain text in the field.
    page->setHeaderDraft(id, "again");
    page->saveAIProviderCustomHeaderSecret("ollama", id);
    page->setHeaderSecret("ollama", id, false);
    EXPECT_FALSE(model.credential(headerReference("ollama", id))) << "the switch turned off deletes the secret";
    EXPECT_EQ(stored("ollama")->customHeaders.front().valueKeychainReference, std::nullopt) << "and leaves no reference";
    EXPECT_EQ(headerDraft(id), "");
    page->setHeaderSecret("ollama", id, true);
    page->updateDraftValues("ollama");
    EXPECT_EQ(headerDraft(id), "") << "no mask for a value that is gone";

    page->removeCustomHeader("ollama", id);
    EXPECT_TRUE(stored("ollama")->customHeaders.empty());
    EXPECT_EQ(model.callsNamed("deleteAIProviderCustomHeaderSecret").back(), (Call{"deleteAIProviderCustomHeaderSecret", {"ollama", id}}));
}

}  // namespace
}  // namespace sonatrasettings
