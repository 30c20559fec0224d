/*
 * Drives the language control through a selection that lives outside it: the model reads the
 * selection with one callback and writes it with another. The capability decides whether the user
 * picks one language, several or none, and whether a maximum applies. Changes made to the
 * fixture's selection are therefore seen by a control built earlier, and the write count shows how
 * often an action stored something.
 */
#include <sonatrasettings/speechmodels/ASRLanguageSelectionControlModel.h>

#include <base/Localizer.h>
#include <base/Text.h>

#include <gtest/gtest.h>

namespace sonatrasettings {
namespace {

using keelbase::ASRAutomaticLanguageMode;
using keelbase::ASRLanguageInputCapability;
using keelbase::ASRLanguageSelection;
using Codes = std::vector<std::string>;

std::string controlText(const char* key) { return base::Localizer::string("SonatraSettings", key); }

struct ControlFixture {
    ASRLanguageSelection selection;
    int writes = 0;
    // The callbacks capture this fixture by address, so it must stay in place and outlive its
    // controls. Controls made from the same fixture share one selection.
    ASRLanguageSelectionControlModel control(Codes codes, ASRLanguageInputCapability capability, std::string locale = "en") {
        return ASRLanguageSelectionControlModel({[this] { return selection; },
                                                 [this](const ASRLanguageSelection& value) {
                                                     selection = value;
                                                     ++writes;
                                                 }},
                                                std::move(codes), std::move(capability), std::move(locale));
    }
};

TEST(ASRLanguageSelectionControlModelTest, ModeAndOfferedCodesByCapability) {
    // Contains the automatic entry and a repeated code in another case, to tell the two code lists
    // apart.
    const Codes offered = {"auto", "en", "EN", "de"};
    struct Case {
        const char* label;
        ASRLanguageInputCapability capability;
        ASRLanguageSelectionControlModel::Mode mode;
        Codes single;
        bool explanation;
    };
    // The single list is passed on as offered, repeats included, and loses "auto" only when the
    // capability has no automatic mode.
    const Case cases[] = {
        {"single, sentinel", ASRLanguageInputCapability::singleLanguage(ASRAutomaticLanguageMode::sentinel("auto")), ASRLanguageSelectionControlModel::Mode::singleLanguage,
         offered, false},
        {"single without automatic", ASRLanguageInputCapability::singleLanguage(ASRAutomaticLanguageMode::unavailable()),
         ASRLanguageSelectionControlModel::Mode::singleLanguage, {"en", "EN", "de"}, false},
        {"multilingual", ASRLanguageInputCapability::multilingualMode("multi"), ASRLanguageSelectionControlModel::Mode::multiLanguage, offered, true},
        {"hints", ASRLanguageInputCapability::candidateHints(2), ASRLanguageSelectionControlModel::Mode::multiLanguage, offered, false},
        {"detection", ASRLanguageInputCapability::candidateDetection(), ASRLanguageSelectionControlModel::Mode::multiLanguage, offered, false},
        {"unavailable", ASRLanguageInputCapability::unavailable(), ASRLanguageSelectionControlModel::Mode::none, offered, false},
        {"no language input", ASRLanguageInputCapability::noLanguageInput(), ASRLanguageSelectionControlModel::Mode::none, offered, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ControlFixture fixture;
        auto control = fixture.control(offered, c.capability);
        EXPECT_EQ(control.mode(), c.mode);
        EXPECT_EQ(control.singleLanguageCodes(), c.single);
        EXPECT_EQ(control.showsMultilingualExplanation(), c.explanation);
        // The explicit list leaves out "auto" and drops repeats regardless of case, keeping the
        // first spelling.
        EXPECT_EQ(control.explicitLanguageCodes(), (Codes{"en", "de"}));
    }
}

TEST(ASRLanguageSelectionControlModelTest, SingleLanguageValue) {
    ControlFixture fixture;
    auto control = fixture.control({"en", "de"}, ASRLanguageInputCapability::singleLanguage(ASRAutomaticLanguageMode::omitted()));
    EXPECT_EQ(control.singleSelection(), "auto");  // not listed: the pop-up list shows no entry
    // Three languages are stored on purpose: choosing one must replace them all and not add to
    // them.
    fixture.selection = ASRLanguageSelection({"fr", "de", "en"});
    control.setSingleSelection("de");
    EXPECT_EQ(fixture.selection.orderedLanguageCodes(), (Codes{"de"}));
    EXPECT_EQ(control.singleSelection(), "de");
    control.setSingleSelection("auto");
    EXPECT_TRUE(fixture.selection.isAutomatic());
    // Only the two setter calls count; the direct assignment above bypasses the callback.
    EXPECT_EQ(fixture.writes, 2);

    // Without an automatic mode the provider is sent its first language, and the list says so.
    auto withoutAutomatic = fixture.control({"auto", "en-US", "de"}, ASRLanguageInputCapability::singleLanguage(ASRAutomaticLanguageMode::unavailable()));
    // The shared selection is still automatic here, so the answer is the first real language, with
    // "auto" skipped.
    EXPECT_EQ(withoutAutomatic.singleSelection(), "en-US");
    withoutAutomatic.setSingleSelection("de");
    EXPECT_EQ(withoutAutomatic.singleSelection(), "de");
}

TEST(ASRLanguageSelectionControlModelTest, ActionsOnTheChosenLanguages) {
    ControlFixture fixture;
    auto control = fixture.control({"auto", "en", "de", "fr"}, ASRLanguageInputCapability::candidateDetection());
    EXPECT_EQ(control.selectionSummary(), controlText("ASRLanguage.AutomaticSummary"));
    EXPECT_EQ(control.automaticRowAccessibilityValue(), controlText("ASRLanguage.SelectedAccessibilityValue"));
    EXPECT_TRUE(control.selectedRows().empty());

    control.add("en");
    EXPECT_EQ(fixture.selection.orderedLanguageCodes(), (Codes{"en"}));
    EXPECT_EQ(control.selectionSummary(), "English");
    control.add("de");
    EXPECT_EQ(fixture.selection.orderedLanguageCodes(), (Codes{"en", "de"}));
    // With several languages the summary names the first and counts the rest, so two chosen give
    // "English" and 1.
    EXPECT_EQ(control.selectionSummary(), base::formatLocalized(controlText("ASRLanguage.MoreSummaryFormat"), {"English", "1"}));
    control.add("fr");

    using Row = ASRLanguageSelectionControlModel::SelectedRow;
    // The three flags are primary, can move up and can move down. The first row cannot go up and
    // the last cannot go down.
    EXPECT_EQ(control.selectedRows(), (std::vector<Row>{{"en", "English", true, false, true},
                                                        {"de", "German", false, true, true},
                                                        {"fr", "French", false, true, false}}));
    // Moving past either end leaves the order alone.
    control.moveUp("en");
    EXPECT_EQ(fixture.selection.orderedLanguageCodes(), (Codes{"en", "de", "fr"}));
    control.moveDown("fr");
    EXPECT_EQ(fixture.selection.orderedLanguageCodes(), (Codes{"en", "de", "fr"}));
    control.moveDown("en");
    EXPECT_EQ(fixture.selection.orderedLanguageCodes(), (Codes{"de", "en", "fr"}));
    // The new primary goes to the front and the others keep their order: de, en, fr becomes fr,
    // de, en.
    control.makePrimary("fr");
    EXPECT_EQ(fixture.selection.orderedLanguageCodes(), (Codes{"fr", "de", "en"}));
    EXPECT_EQ(ASRLanguageSelectionControlModel::selectedRowAccessibilityValue(control.selectedRows()[0]),
              controlText("ASRLanguage.PrimarySelectedAccessibilityValue"));

    control.remove("fr");
    // Removal ignores case, so "DE" takes out "de".
    control.remove("DE");
    EXPECT_EQ(control.selectedRows(), (std::vector<Row>{{"en", "English", true, false, false}}));
    // Removing the last language returns to automatic and does not leave an empty choice.
    control.remove("en");
    EXPECT_TRUE(fixture.selection.isAutomatic());
    control.add("de");
    control.chooseAutomatic();
    EXPECT_TRUE(fixture.selection.isAutomatic());
    // Twelve actions, twelve writes: the two moves that changed nothing are stored as well.
    EXPECT_EQ(fixture.writes, 12);
}

TEST(ASRLanguageSelectionControlModelTest, MaximumOfTheCandidateModes) {
    struct Case {
        const char* label;
        ASRLanguageInputCapability capability;
        Codes chosen;
        bool reached;
        bool note;
    };
    // The note depends on whether a maximum exists, not on whether it is reached. Two of two is
    // reached and one of two is not, yet both have the note. The multilingual mode has no maximum.
    const Case cases[] = {
        {"hints of 2, two chosen", ASRLanguageInputCapability::candidateHints(2), {"en", "de"}, true, true},
        {"hints of 2, one chosen", ASRLanguageInputCapability::candidateHints(2), {"en"}, false, true},
        {"detection of 1, one chosen", ASRLanguageInputCapability::candidateDetection(1), {"en"}, true, true},
        {"hints without maximum", ASRLanguageInputCapability::candidateHints(), {"en", "de", "fr"}, false, false},
        {"multilingual", ASRLanguageInputCapability::multilingualMode("multi"), {"en", "de", "fr"}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ControlFixture fixture;
        fixture.selection = ASRLanguageSelection(c.chosen);
        // "it" is chosen in none of the cases, so a language is left to add even at the maximum.
        auto control = fixture.control({"en", "de", "fr", "it"}, c.capability);
        EXPECT_EQ(control.isMaximumReached(), c.reached);
        EXPECT_EQ(control.maximumNote().has_value(), c.note);
        EXPECT_EQ(control.availableRowAccessibilityHint(),
                  controlText(c.reached ? "ASRLanguage.MaximumReachedAccessibilityHint" : "ASRLanguage.AddAccessibilityHint"));
    }
    ControlFixture fixture;
    EXPECT_EQ(fixture.control({}, ASRLanguageInputCapability::candidateHints(2)).maximumNote(),
              base::formatLocalized(controlText("ASRLanguage.MaximumSelectionFormat"), {"2"}));
}

TEST(ASRLanguageSelectionControlModelTest, AvailableLanguagesAndSearch) {
    struct Case {
        const char* label;
        Codes chosen;
        const char* search;
        const char* locale;
        Codes available;
    };
    // Results keep the order of the offered list, not that of the names: German comes before
    // French. The search ignores case and uses names in the control's language, but an accent
    // counts, so "Franzosisch" finds nothing.
    const Case cases[] = {
        {"nothing chosen", {}, "", "en", {"en", "de", "fr"}},
        {"a chosen EN hides en", {"EN"}, "", "en", {"de", "fr"}},
        {"by name, ignoring case", {}, "GERM", "en", {"de"}},
        {"by code", {}, "FR", "en", {"fr"}},
        {"in German", {}, "franz", "de", {"fr"}},
        {"without the diacritics", {}, "Franzosisch", "de", {}},
        {"everything chosen", {"en", "de", "fr"}, "", "en", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // This setting is shared by the process, so each case sets it to match the control's
        // locale.
        base::setCollationLocale(c.locale);
        ControlFixture fixture;
        fixture.selection = ASRLanguageSelection(c.chosen);
        auto control = fixture.control({"auto", "en", "EN", "de", "fr"}, ASRLanguageInputCapability::candidateHints(), c.locale);
        control.searchText = c.search;
        EXPECT_EQ(control.filteredAvailableLanguageCodes(), c.available);
    }
    // Failed expectations do not leave the loop, so this line is reached and the last case's
    // locale does not carry over to later tests.
    base::setCollationLocale("");
}

}  // namespace
}  // namespace sonatrasettings
