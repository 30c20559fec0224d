/*
 * Exercises the models behind the provider panels without any widgets: the transcription model
 * sheet, the credential field and the endpoint settings. The credential and endpoint models work
 * on bindings over local variables, so the tests read those locals to see what was stored. The
 * sheet takes its state when constructed and reports back through callbacks. Where the home folder
 * or the workspace matters, a scoped replacement is set up before the model is used.
 */
#include <sonatrasettings/providers/CloudProviderSecondarySettingsModel.h>
#include <sonatrasettings/providers/CredentialInputFieldModel.h>
#include <sonatrasettings/providers/TranscriptionModelSettingsSheetModel.h>

#include "ProviderCatalogueFixture.h"

#include <keelbase/settings/SonatraDefaults.h>

#include <platform/testing/ScriptedWorkspace.h>
#include <platform/testing/Testing.h>
#include <platform/ui/testing/ScopedWorkspace.h>

#include <gtest/gtest.h>

namespace sonatrasettings {
namespace {

namespace Fixture = testing::ProviderCatalogueFixture;

// Starts from the missing state and then sets the flag, so the path and the flag vary
// independently: a state can hold a path and still not be downloaded.
keelbase::LocalTranscriptionModelState downloadedAt(std::optional<std::string> path, bool downloaded = true) {
    auto state = keelbase::LocalTranscriptionModelState::missing("m", std::move(path));
    state.isDownloaded = downloaded;
    return state;
}

TEST(TranscriptionModelSettingsSheetModelTest, AbbreviatesOnlyWhatLiesInTheHomeFolder) {
    platform::testing::TemporaryDirectory base;
    // The short name is chosen for the sibling case: adding "ice" gives a folder "alice" whose
    // path begins with the same characters as the home folder.
    const std::string home = (base.path() / "al").string();
    platform::testing::ScopedEnvironment homeVariable("HOME", home);
    struct Case {
        const char* label;
        std::optional<keelbase::LocalTranscriptionModelState> state;
        std::optional<std::string> shown;
    };
    // The match has to end at a folder boundary. A bare prefix comparison would shorten the
    // sibling's path to "~ice/models/x". A path is shown only for a downloaded state that has one.
    const Case cases[] = {
        {"the models folder", downloadedAt(home + "/models/x"), std::string("~/models/x")},
        {"the home folder itself", downloadedAt(home), std::string("~")},
        {"a sibling folder", downloadedAt(home + "ice/models/x"), home + "ice/models/x"},
        {"outside", downloadedAt("/opt/models/x"), std::string("/opt/models/x")},
        {"not downloaded", downloadedAt(home + "/models/x", false), std::nullopt},
        {"no path", downloadedAt(std::nullopt), std::nullopt},
        {"no state", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TranscriptionModelSettingsSheetModel sheet{Fixture::whisperCppModel(), c.state};
        EXPECT_EQ(sheet.prettyDownloadPath(), c.shown);
    }
}

TEST(TranscriptionModelSettingsSheetModelTest, HeaderByProviderKind) {
    struct Case {
        const char* label;
        keelbase::TranscriptionProviderDescriptor provider;
        const char* symbol;
        bool link;
    };
    // The symbol separates cloud from everything that runs locally, the system recogniser
    // included, while the link depends on whether the provider has a page.
    const Case cases[] = {
        {"cloud", Fixture::apiKeyCloudProvider(), "cloud", false},
        {"local with a page", Fixture::whisperCppModel(), "internaldrive", true},
        {"local without a page", Fixture::mlxModel(), "internaldrive", false},
        {"system recogniser", Fixture::systemRecognizer(), "internaldrive", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TranscriptionModelSettingsSheetModel sheet{c.provider, std::nullopt};
        EXPECT_EQ(sheet.kindSymbol(), c.symbol);
        EXPECT_EQ(sheet.officialModelURL().has_value(), c.link);
        EXPECT_FALSE(sheet.prettyDownloadPath());
    }
}

TEST(TranscriptionModelSettingsSheetModelTest, RevealsTheFullPathAndDeletesOnlyWhenConfirmed) {
    platform::testing::ScopedHome home;
    platform::testing::ScriptedWorkspace workspace;
    platform::ui::testing::ScopedWorkspace installed(workspace);
    // The path lies in the home folder, where the sheet would display it with "~". Revealing has
    // to hand over the full path, as a file manager does not expand the short form.
    const std::string path = (home.path() / "models" / "ggml-small.bin").string();
    int deletes = 0, dismissals = 0;
    TranscriptionModelSettingsSheetModel sheet{Fixture::whisperCppModel(), downloadedAt(path), [&] { ++deletes; }, [&] { ++dismissals; }};
    sheet.revealInFinder();
    ASSERT_EQ(workspace.revealedPaths.size(), 1u);
    EXPECT_EQ(workspace.revealedPaths[0], (std::vector<std::filesystem::path>{path}));

    // requestDelete only raises the question; the delete callback waits for confirmDelete.
    // Cancelling leaves the count at zero and allows another request.
    sheet.requestDelete();
    EXPECT_TRUE(sheet.showingDeleteConfirmation);
    sheet.cancelDelete();
    EXPECT_FALSE(sheet.showingDeleteConfirmation);
    EXPECT_EQ(deletes, 0);
    sheet.requestDelete();
    sheet.confirmDelete();
    EXPECT_EQ(deletes, 1);
    // Deleting does not close the sheet by itself; only done() runs the dismiss callback.
    EXPECT_EQ(dismissals, 0);
    sheet.done();
    EXPECT_EQ(dismissals, 1);

    // Built without callbacks and with a path that is set but not downloaded, so revealing must do
    // nothing and the count stays at one.
    TranscriptionModelSettingsSheetModel notDownloaded{Fixture::whisperCppModel(), downloadedAt(path, false)};
    notDownloaded.revealInFinder();
    EXPECT_EQ(workspace.revealedPaths.size(), 1u);
}

TEST(CredentialInputFieldModelTest, SavesOnReturnAndOnLeavingExceptRightAfterAClear) {
    enum Step { focus, leave, submit, clear, type };
    struct Case {
        const char* label;
        std::vector<Step> steps;
        int persists, clears;
    };
    // Return saves, and so does losing focus, even with nothing edited, hence two saves for
    // "return, then leave". A clear made with focus skips the save of the next leave only: coming
    // back and leaving again saves once. Typing after the clear ends that exception early. A clear
    // made without focus sets up no exception, so the following leave or Return saves as usual.
    const Case cases[] = {
        {"leave without editing", {focus, leave}, 1, 0},
        {"return, then leave", {focus, submit, leave}, 2, 0},
        {"type and leave", {focus, type, leave}, 1, 0},
        {"clear with focus, then leave", {focus, clear, leave}, 0, 1},
        {"clear with focus, type and leave", {focus, clear, type, leave}, 1, 1},
        {"clear without focus, then focus, type and leave", {clear, focus, type, leave}, 1, 1},
        {"clear without focus, then focus and leave", {clear, focus, leave}, 1, 1},
        {"clear without focus, return", {clear, submit}, 1, 1},
        {"clear with focus, leave, come back and leave", {focus, clear, leave, focus, leave}, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string value = "sk-old";
        int persists = 0, clears = 0;
        // The clear callback empties the value itself, as the field's owner is expected to do; the
        // model only announces the clear.
        CredentialInputFieldModel field{"API key", "Paste", true, platform::ui::Binding<std::string>::over(value),
                                        [&] { ++persists; }, [&] { ++clears; value.clear(); }};
        for (const Step step : c.steps) {
            switch (step) {
            case focus: field.focusChanged(true); break;
            case leave: field.focusChanged(false); break;
            case submit: field.submit(); break;
            case clear: field.pressClear(); break;
            // userEdited takes the whole new text, not the added character: "sk-old" becomes
            // "sk-oldk", and after a clear the text is just "k".
            case type: field.userEdited(value + "k"); break;
            }
        }
        EXPECT_EQ(persists, c.persists);
        EXPECT_EQ(clears, c.clears);
        EXPECT_FALSE(field.isClearingValue && field.isFocused);
    }
}

TEST(CredentialInputFieldModelTest, ClearButtonAndPaddingFollowTheText) {
    struct Case {
        const char* text;
        bool button;
        double padding;
    };
    // The padding makes room for the button, so the two go together. Blanks count as text: a value
    // of two spaces can still be cleared.
    const Case cases[] = {{"", false, 0}, {"  ", true, 28}, {"k", true, 28}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string value = c.text;
        CredentialInputFieldModel field{"T", "P", false, platform::ui::Binding<std::string>::over(value)};
        EXPECT_EQ(field.showsClearButton(), c.button);
        EXPECT_EQ(field.trailingPadding(), c.padding);
    }
}

// A null argument leaves that URL unset, which is how the table below describes a provider with
// only one route or none.
keelbase::CloudTranscriptionProviderDescriptor routes(const char* batch, const char* realtime) {
    keelbase::CloudTranscriptionProviderDescriptor cloud;
    if (batch) cloud.baseURL = Fixture::url(batch);
    if (realtime) cloud.realtimeBaseURL = Fixture::url(realtime);
    return cloud;
}

TEST(CloudProviderSecondarySettingsTest, PlaceholderAndHintFromTheBuiltInRoutes) {
    struct Case {
        const char* label;
        keelbase::CloudTranscriptionProviderDescriptor cloud;
        std::string placeholder, hint;
    };
    // The batch route comes first for the placeholder, and the realtime route steps in only when
    // there is no batch route. The hint names both only if they differ; equal routes are mentioned
    // once. URLs appear as given, including a final slash.
    const Case cases[] = {
        {"no URL", routes(nullptr, nullptr), "https://api.example.com/v1", "Leave blank to keep Mirelune's built-in provider route."},
        {"batch only", routes("https://a.example.com/v1/", nullptr), "https://a.example.com/v1/",
         "Leave blank to keep the default route: https://a.example.com/v1/"},
        {"realtime only", routes(nullptr, "wss://r.example.com/v1"), "wss://r.example.com/v1",
         "Leave blank to keep the default route: wss://r.example.com/v1"},
        {"equal", routes("https://a.example.com/v1", "https://a.example.com/v1"), "https://a.example.com/v1",
         "Leave blank to keep the default route: https://a.example.com/v1"},
        {"different", routes("https://a.example.com/v1", "wss://r.example.com/v1"), "https://a.example.com/v1",
         "Leave blank to keep the built-in routes. Batch: https://a.example.com/v1  Realtime: wss://r.example.com/v1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string endpoint;
        bool presented = false;
        CloudProviderSecondarySettingsButtonModel button{"openai", c.cloud, platform::ui::Binding<std::string>::over(endpoint),
                                                         platform::ui::Binding<bool>::over(presented)};
        EXPECT_EQ(button.defaultEndpointPlaceholder(), c.placeholder);
        EXPECT_EQ(button.defaultEndpointHint(), c.hint);
    }
}

TEST(CloudProviderSecondarySettingsTest, TheCatalogueRowDecidesWhetherTheEndpointShows) {
    const auto& catalogue = keelbase::SonatraDefaults::transcriptionProviders();
    // Picks a row without the "endpoint" option from the catalogue itself, so the test does not
    // depend on one provider staying that way.
    const auto withoutEndpoint = std::find_if(catalogue.begin(), catalogue.end(), [](const auto& row) {
        return std::none_of(row.availableOptions.begin(), row.availableOptions.end(), [](const auto& o) { return o.id == "endpoint"; });
    });
    // Has to stop the test here, because the table below dereferences the iterator.
    ASSERT_NE(withoutEndpoint, catalogue.end());
    struct Case {
        std::string id;
        bool shows;
    };
    // Ids are compared with case, so "Deepgram" finds no row. Every case is given a batch URL,
    // which shows that having a route is not enough: the catalogue row must offer the option.
    const Case cases[] = {{"deepgram", true}, {"Deepgram", false}, {"no-such-provider", false}, {withoutEndpoint->id, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        std::string endpoint;
        bool presented = false;
        CloudProviderSecondarySettingsButtonModel button{c.id, routes("https://a.example.com", nullptr),
                                                         platform::ui::Binding<std::string>::over(endpoint),
                                                         platform::ui::Binding<bool>::over(presented)};
        EXPECT_EQ(button.cloudHasEndpointOverride(), c.shows);
        // toggle() flips the bound flag, so two calls bring it back to false.
        button.toggle();
        EXPECT_TRUE(presented);
        button.toggle();
        EXPECT_FALSE(presented);
    }
}

TEST(CloudProviderSecondarySettingsTest, OnlySafeEndpointsAreStored) {
    struct Case {
        const char* typed;
        std::optional<std::string> stored;  // none: refused, the earlier value stays
    };
    // Encrypted schemes are accepted for public hosts, while http and ws are accepted only for
    // localhost, loopback and private network addresses. A host name that merely starts with "10."
    // is still a name and is refused. Outer blanks are trimmed before storing, so a blank entry
    // stores an empty string, which is not a refusal.
    const Case cases[] = {
        {"", std::string()},
        {"   ", std::string()},
        {"  https://speech.example.com/v1 ", std::string("https://speech.example.com/v1")},
        {"http://127.0.0.1:8080/v1", std::string("http://127.0.0.1:8080/v1")},
        {"http://localhost:9000", std::string("http://localhost:9000")},
        {"http://192.168.1.4/asr", std::string("http://192.168.1.4/asr")},
        {"http://10.0.0.2", std::string("http://10.0.0.2")},
        {"wss://stream.example.com/v1", std::string("wss://stream.example.com/v1")},
        {"ws://127.0.0.1:8765", std::string("ws://127.0.0.1:8765")},
        {"http://api.example.com/v1", std::nullopt},
        {"http://10.example.com", std::nullopt},
        {"ws://stream.example.com", std::nullopt},
        {"ftp://files.example.com", std::nullopt},
        {"abc", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A non-empty earlier value tells the outcomes apart: a refused entry leaves it standing,
        // a blank one replaces it with an empty string.
        std::string endpoint = "https://earlier.example.com";
        CloudAdvancedSettingsPopoverModel popover(true, platform::ui::Binding<std::string>::over(endpoint), "p", "h");
        EXPECT_FALSE(popover.refusal());
        popover.edit(c.typed);
        // The entry keeps the text exactly as typed, blanks included, even when the stored value
        // is trimmed or the text is refused; otherwise it would change under the user's cursor.
        EXPECT_EQ(popover.entryText(), c.typed);
        EXPECT_EQ(endpoint, c.stored.value_or("https://earlier.example.com"));
        EXPECT_EQ(popover.refusal().has_value(), !c.stored.has_value());
    }
    // A value that is already stored is judged when the popover opens, before any edit, and is
    // still shown so that the user can correct it.
    std::string stored = "http://api.example.com";
    CloudAdvancedSettingsPopoverModel opened(true, platform::ui::Binding<std::string>::over(stored), "p", "h");
    EXPECT_TRUE(opened.refusal());
    EXPECT_EQ(opened.entryText(), "http://api.example.com");
}

}  // namespace
}  // namespace sonatrasettings
