/*
 * Drives the model behind the polish page without building the page's widgets. The page model
 * reads and writes the fake settings model, so the tests store a starting state with change(),
 * call the page model and then look at the stored settings or the assignment log. Adding or
 * opening a prompt puts a draft on the navigation path, and nothing is stored until savePrompt().
 * The popover flag belongs to the fixture and is shared with the page model through a binding.
 */
#include <sonatrasettings/polish/PolishSettingsPageModel.h>
#include <sonatrasettings/testing/FakeModelHarness.h>

#include "WidgetApplicationFirst.h"

#include <keelbase/settings/SonatraDefaults.h>
#include <keelbase/settings/SonatraSettings.h>

#include <platform/testing/ManualScheduler.h>

#include <gtest/gtest.h>

#include <unordered_set>

namespace sonatrasettings {
namespace {

using keelbase::AIModelReference;
using keelbase::TranscriptionPrompt;
using keelbase::TranscriptionPromptMode;
using Kind = PromptSectionItem::Kind;

// The middle field stays empty, so entries differ by id and provider alone.
AIModelReference modelOf(std::string id, std::string providerID) { return {std::move(id), "", std::move(providerID)}; }

// The id doubles as the display name and the other fields keep their defaults, so two calls with
// the same arguments give equal prompts. The tests rely on this when they delete a prompt or look
// one up.
TranscriptionPrompt promptOf(std::string id, TranscriptionPromptMode mode, std::int64_t sortOrder = 0) {
    TranscriptionPrompt prompt;
    prompt.id = id;
    prompt.displayName = id;
    prompt.mode = mode;
    prompt.sortOrder = sortOrder;
    return prompt;
}

class PolishSettingsPageModelTest : public ::testing::Test {
protected:
    // Each test begins with the built-in prompts and no default model. This write is already in
    // the assignment log.
    PolishSettingsPageModelTest() {
        auto settings = model().sonatraSettings();
        settings.prompts = keelbase::SonatraDefaults::builtInPrompts();
        settings.defaultPromptModel.reset();
        model().setSonatraSettings(settings);
    }
    testing::FakeSonatraSettingsModel& model() { return harness_.model(); }
    // Reads, edits and stores the whole settings, which adds an entry to the log; a test that
    // counts writes must call writes() after it.
    void change(const std::function<void(keelbase::SonatraSettings&)>& edit) {
        auto settings = model().sonatraSettings();
        edit(settings);
        model().setSonatraSettings(settings);
    }
    std::size_t writes() const { return harness_.model().settingsAssignments().size(); }
    PolishSettingsPageModel page(std::vector<AIModelReference> available = {}) {
        // The page model refers to popoverOpen_ and the harness, so it must not outlive the
        // fixture.
        return PolishSettingsPageModel(model(), platform::ui::Binding<bool>::over(popoverOpen_), std::move(available), {});
    }

    testing::WidgetApplicationFirst application_;
    // Time stands still unless a test advances it, so a timestamp can be compared exactly with
    // clock_.now().
    platform::testing::ManualScheduler clock_{base::Date{1'000'000}};
    platform::testing::ScopedSharedScheduler shared_{clock_};
    // Mutable because writes() is const but reaches the log through the harness's model()
    // accessor.
    mutable testing::FakeModelHarness harness_;
    bool popoverOpen_ = false;
};

TEST_F(PolishSettingsPageModelTest, TheDefaultPromptModelRow) {
    // The id "m" occurs under providers A and B, so an id by itself does not name one entry and
    // the order of the list matters.
    const std::vector<AIModelReference> available = {modelOf("m", "A"), modelOf("x", "A"), modelOf("m", "B")};
    struct Case {
        const char* label;
        std::optional<AIModelReference> stored;
        std::function<void(PolishSettingsPageModel&)> act;  // none: only read
        std::string text;
        std::optional<std::string> providerID;
        // The outer optional says whether a write is expected, the inner one what it stores: an
        // empty inner value means that the default is cleared.
        std::optional<std::optional<AIModelReference>> written;  // none: nothing written
    };
    // Picking by id prefers the provider of the stored default. With x from B stored, "m" becomes
    // B's entry; with x from C, which offers no "m", it becomes A's, the first in the list.
    const Case cases[] = {
        {"no default model", std::nullopt, nullptr, "", std::nullopt, std::nullopt},
        {"a blank provider id shows no logo", modelOf("m", " \n"), nullptr, "m", std::nullopt, std::nullopt},
        {"an untrimmed provider id is kept", modelOf("m", " A"), nullptr, "m", " A", std::nullopt},
        {"writing none clears the default", modelOf("m", "A"),
         [](auto& page) { page.selectedDefaultPromptModel().set(std::nullopt); }, "", std::nullopt,
         std::optional<AIModelReference>()},
        {"a shared id keeps the default's provider", modelOf("x", "B"),
         [](auto& page) { page.selectedDefaultPromptModel().set("m"); }, "m", "B", modelOf("m", "B")},
        {"else the first in list order", modelOf("x", "C"), [](auto& page) { page.selectedDefaultPromptModel().set("m"); },
         "m", "A", modelOf("m", "A")},
        {"an unknown id writes nothing", modelOf("x", "A"),
         [](auto& page) { page.selectedDefaultPromptModel().set("nope"); }, "x", "A", std::nullopt},
        {"a pick stores exactly the chosen entry", std::nullopt,
         [](auto& page) {
             // With no default stored, this first write gives m from A, the first match, and the
             // call after it corrects that to B.
             page.selectedDefaultPromptModel().set("m");  // the picker writes the binding first
             page.selectDefaultPromptModel(modelOf("m", "B"));
         },
         "m", "B", modelOf("m", "B")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        change([&](auto& s) { s.defaultPromptModel = c.stored; });
        auto polish = page(available);
        // Taken after the starting value was stored, so the count covers what `act` does.
        const auto before = writes();
        if (c.act) c.act(polish);
        EXPECT_EQ(polish.defaultPromptModelText(), c.text);
        EXPECT_EQ(polish.selectedDefaultPromptProviderID(), c.providerID);
        // The binding hands out the bare id and uses none where the row's text is empty.
        EXPECT_EQ(polish.selectedDefaultPromptModel().get(), c.text.empty() ? std::nullopt : std::optional(c.text));
        if (!c.written) {
            EXPECT_EQ(writes(), before);
            continue;
        }
        // More than one write is allowed, as the last case makes two.
        ASSERT_GT(writes(), before);
        EXPECT_EQ(model().settingsAssignments().back().defaultPromptModel, *c.written);
        // The entry before the newest one. It is the starting value after a single write, and the
        // picker's first write in the last case. The constructor and change() have each logged
        // one, so the index is valid.
        auto expected = model().settingsAssignments()[writes() - 2];
        expected.defaultPromptModel = *c.written;
        EXPECT_EQ(model().settingsAssignments().back(), expected) << "only the default model changes";
    }
}

TEST_F(PolishSettingsPageModelTest, SwitchingAutocorrectionOffClosesThePopover) {
    auto polish = page();
    // Autocorrection is already off when the page model first sees the settings, and that first
    // value must just be remembered.
    change([](auto& s) { s.autocorrectEnabled = false; });
    popoverOpen_ = true;
    polish.observeSettings(model().sonatraSettings());
    EXPECT_TRUE(popoverOpen_) << "the first value is no change";

    change([](auto& s) { s.autocorrectEnabled = true; });
    popoverOpen_ = false;
    polish.observeSettings(model().sonatraSettings());
    EXPECT_FALSE(popoverOpen_) << "switching on never opens it";

    // The same settings are observed twice, so closing has to depend on the step from on to off
    // and not on each call.
    popoverOpen_ = true;
    polish.observeSettings(model().sonatraSettings());
    EXPECT_TRUE(popoverOpen_) << "an unchanged value";
    change([](auto& s) { s.autocorrectEnabled = false; });
    polish.observeSettings(model().sonatraSettings());
    EXPECT_FALSE(popoverOpen_);
}

TEST_F(PolishSettingsPageModelTest, UniqueIDsAreSlugsOfTheName) {
    struct Case {
        const char* label;
        std::string name;
        std::string id;
    };
    // The name is lower-cased, a run of characters that are neither letters nor digits becomes one
    // dash, and dashes at the ends are dropped before "custom-" goes in front. So "a...b" gives
    // "custom-a-b", and a name with nothing left gives "custom-prompt".
    const Case cases[] = {
        {"plain", "New Rewrite", "custom-new-rewrite"},
        {"punctuation and spaces only", " ?! -- ", "custom-prompt"},
        {"a Chinese name with a spaced slash", "会议 / 纪要", "custom-会议-纪要"},
        {"full lower-casing", "ÉTÉ Plan", "custom-été-plan"},
        {"a combining accent stays with its letter", "Cafe\u0301!", "custom-cafe\u0301"},
        {"digits of another script", "Plan ٣٤", "custom-plan-٣٤"},
        {"runs of separators become one dash", "a...b", "custom-a-b"},
    };
    for (const auto& c : cases) EXPECT_EQ(PolishSettingsPageModel::uniquePromptID(c.name, {}), c.id) << c.label;

    // An unrelated id in the list does not cause a number to be added.
    EXPECT_EQ(PolishSettingsPageModel::uniquePromptID("New Rewrite", {"other"}), "custom-new-rewrite");
    EXPECT_EQ(PolishSettingsPageModel::uniquePromptID("New Rewrite", {"custom-new-rewrite"}), "custom-new-rewrite-2");
    // The number rises until the id is free: the plain id and "-2" are taken, so the result ends
    // in "-3".
    EXPECT_EQ(PolishSettingsPageModel::uniquePromptID("New Rewrite", {"custom-new-rewrite", "custom-new-rewrite-2"}),
              "custom-new-rewrite-3");
    EXPECT_EQ(PolishSettingsPageModel::uniquePromptID("New Rewrite", {"custom-new-rewrite", "custom-new-rewrite-2-2"}),
              "custom-new-rewrite-2")
        << "the number goes on the base id";
}

TEST_F(PolishSettingsPageModelTest, AddSaveAndDeletePrompts) {
    auto polish = page();
    const auto before = writes();
    polish.addPrompt(TranscriptionPromptMode::rewrite);
    // ASSERT, because back() on an empty path below would be undefined.
    ASSERT_EQ(polish.navigationPath().size(), 1u);
    const auto added = polish.navigationPath().back();
    EXPECT_TRUE(added.isNew);
    EXPECT_EQ(added.prompt.displayName, "New Rewrite");
    EXPECT_EQ(added.prompt.sortOrder, 4) << "after the four built-ins";
    EXPECT_EQ(added.prompt.lastEditedAt, clock_.now());
    EXPECT_FALSE(added.prompt.isBuiltIn);
    polish.closeEditor();
    EXPECT_TRUE(polish.navigationPath().empty());
    EXPECT_EQ(writes(), before) << "Add then Back writes nothing";

    polish.addPrompt(TranscriptionPromptMode::rewrite);
    // The draft is copied before saving, since savePrompt() empties the path it came from.
    auto saved = polish.navigationPath().back().prompt;
    saved.body = "Rewrite it.";
    polish.savePrompt(saved, true);
    EXPECT_TRUE(polish.navigationPath().empty());
    EXPECT_EQ(model().sonatraSettings().prompts.back(), saved) << "appended last";
    polish.addPrompt(TranscriptionPromptMode::rewrite);
    // The new draft has the same name as the saved prompt, so its id gets the first free number.
    EXPECT_EQ(polish.navigationPath().back().prompt.id, saved.id + "-2");
    polish.closeEditor();

    const auto builtIn = model().sonatraSettings().prompts.front();
    // The copy keeps the id and differs in its body, so the save has to replace the stored prompt
    // and not add a second one.
    auto edited = builtIn;
    edited.body = "changed";
    polish.openPrompt(builtIn);
    polish.savePrompt(edited, false);
    EXPECT_EQ(model().sonatraSettings().prompts.front(), edited) << "replaced in place";
    EXPECT_TRUE(polish.navigationPath().empty());

    // Without prompts there is no earlier order to follow, and numbering starts at 1, not 0.
    change([](auto& s) { s.prompts.clear(); });
    polish.addPrompt(TranscriptionPromptMode::transcription);
    EXPECT_EQ(polish.navigationPath().back().prompt.sortOrder, 1) << "with no prompts";
    EXPECT_EQ(polish.navigationPath().back().prompt.id, "custom-new-transcription");
}

TEST_F(PolishSettingsPageModelTest, DeletingTheDefaultRepairsIt) {
    change([](auto& s) {
        // The automation prompt comes first, so it is the one to take over when the default "a" is
        // deleted, although its mode differs.
        s.prompts = {promptOf("auto", TranscriptionPromptMode::automation), promptOf("a", TranscriptionPromptMode::rewrite),
                     promptOf("b", TranscriptionPromptMode::rewrite)};
        s.defaultPromptID = "a";
    });
    auto polish = page();
    polish.deletePrompt(promptOf("b", TranscriptionPromptMode::rewrite));
    EXPECT_EQ(model().sonatraSettings().defaultPromptID, "a") << "another deletion leaves the default";
    polish.deletePrompt(promptOf("a", TranscriptionPromptMode::rewrite));
    EXPECT_EQ(model().sonatraSettings().defaultPromptID, "auto") << "the first remaining prompt of any mode";
    polish.deletePrompt(promptOf("auto", TranscriptionPromptMode::automation));
    // With no prompt left the default falls back to this fixed id, even though the list holds no
    // prompt with it.
    EXPECT_EQ(model().sonatraSettings().defaultPromptID, "default_correct");
    // Deleting a prompt that is not stored must be harmless, here with a list that is already
    // empty.
    polish.deletePrompt(promptOf("gone", TranscriptionPromptMode::rewrite));
    EXPECT_TRUE(model().sonatraSettings().prompts.empty());
}

TEST_F(PolishSettingsPageModelTest, SectionsListTheirModeInStoredOrderWithDividers) {
    change([](auto& s) {
        // The sort orders run against the stored order, 9 before 1, so sorting by them would put
        // "r1" ahead of "r2" and fail.
        s.prompts = {promptOf("r2", TranscriptionPromptMode::rewrite, 9), promptOf("auto", TranscriptionPromptMode::automation),
                     promptOf("t", TranscriptionPromptMode::transcription), promptOf("r1", TranscriptionPromptMode::rewrite, 1)};
    });
    auto polish = page();
    using Items = std::vector<PromptSectionItem>;
    // A mode without prompts shows the add row alone, with no divider above it. Otherwise a
    // divider follows each prompt, so two prompts make five items.
    EXPECT_EQ(polish.sectionItems(TranscriptionPromptMode::translation), (Items{{Kind::addPrompt, {}}}));
    EXPECT_EQ(polish.sectionItems(TranscriptionPromptMode::transcription),
              (Items{{Kind::prompt, "t"}, {Kind::divider, {}}, {Kind::addPrompt, {}}}));
    EXPECT_EQ(polish.sectionItems(TranscriptionPromptMode::rewrite),
              (Items{{Kind::prompt, "r2"}, {Kind::divider, {}}, {Kind::prompt, "r1"}, {Kind::divider, {}}, {Kind::addPrompt, {}}}));
}

TEST(PolishDestinationTest, EqualityAndHashCoverEveryPromptFieldAndTheFlag) {
    const PolishDestination base{promptOf("a", TranscriptionPromptMode::rewrite), false};
    // Five copies of the base, each given one difference below, so a field left out of the
    // comparison is caught by its own entry.
    std::vector<PolishDestination> changed(5, base);
    changed[0].isNew = true;
    changed[1].prompt.body = "b";
    changed[2].prompt.modelOverrideID = "m";
    changed[3].prompt.lastEditedAt = base::Date{5};
    changed[4].prompt.enableMultipleChoices = true;
    std::unordered_set<PolishDestination> set{base};
    for (const auto& other : changed) {
        EXPECT_NE(other, base);
        set.insert(other);
    }
    // The base and five different copies make six; a copy that counted as equal to another would
    // not be inserted.
    EXPECT_EQ(set.size(), 6u);
    // Looks up a value built separately, which is found just when equal destinations also have
    // equal hashes.
    EXPECT_TRUE(set.contains(PolishDestination{promptOf("a", TranscriptionPromptMode::rewrite), false}));
}

}  // namespace
}  // namespace sonatrasettings
