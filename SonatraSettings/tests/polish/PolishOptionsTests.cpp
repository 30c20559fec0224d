/*
 * Checks the bindings behind the polish options against the fake model, which logs each assignment
 * of the settings. A control writes through a binding made from the model, and the test compares
 * the newest logged value with one it edited by hand. The conversion menu's lookup and the default
 * state of the autocorrect rules are covered as well.
 */
#include <sonatrasettings/polish/PolishOptions.h>
#include <sonatrasettings/testing/FakeModelHarness.h>

#include "WidgetApplicationFirst.h"

#include <gtest/gtest.h>

namespace sonatrasettings {
namespace {

using keelbase::SonatraSettings;

class PolishOptionsTest : public ::testing::Test {
protected:
    testing::FakeSonatraSettingsModel& model() { return harness_.model(); }
    // Needs at least one assignment in the log, as back() on an empty one is undefined.
    const SonatraSettings& lastAssignment() { return model().settingsAssignments().back(); }

    testing::WidgetApplicationFirst application_;
    testing::FakeModelHarness harness_;
};

TEST_F(PolishOptionsTest, EachControlWritesOnlyItsField) {
    // `write` acts through the binding under test; `expected` makes the same edit on a plain copy
    // of the settings.
    struct Case {
        const char* label;
        std::function<void(SonatraSettingsModelProtocol&)> write;
        std::function<void(SonatraSettings&)> expected;
    };
    const Case cases[] = {
        {"confirm before replacing", [](auto& m) { settingsField(m, &SonatraSettings::confirmRewriteReplacement).set(true); },
         [](auto& s) { s.confirmRewriteReplacement = true; }},
        {"autocorrection", [](auto& m) { settingsField(m, &SonatraSettings::autocorrectEnabled).set(false); },
         [](auto& s) { s.autocorrectEnabled = false; }},
        {"inverse text normalisation", [](auto& m) { settingsField(m, &SonatraSettings::itnEnabled).set(false); },
         [](auto& s) { s.itnEnabled = false; }},
        {"system audio", [](auto& m) { settingsField(m, &SonatraSettings::muteSystemAudioDuringDictation).set(true); },
         [](auto& s) { s.muteSystemAudioDuringDictation = true; }},
        {"Chinese conversion", [](auto& m) { settingsField(m, &SonatraSettings::openccMode).set("s2tw"); },
         [](auto& s) { s.openccMode = "s2tw"; }},
        {"a rule in the popover", [](auto& m) { ruleToggle(wholeSettings(m), "space-dash").set(false); },
         [](auto& s) { s.autocorrectRules["space-dash"] = false; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Another writer changed another field just before.
        auto other = model().sonatraSettings();
        // The text grows by one letter per case, so it differs from what any earlier case stored.
        // A control that wrote back an older copy of the settings would undo this and fail the
        // comparison.
        other.dictionaryContext += "x";
        model().setSonatraSettings(other);
        // Taken after the other writer's assignment, so the one extra entry belongs to the
        // control.
        const auto count = model().settingsAssignments().size();
        c.write(model());
        ASSERT_EQ(model().settingsAssignments().size(), count + 1) << "one assignment";
        // Whole settings are compared, so a stray change to another field fails too. Changes from
        // earlier cases stay in the model and are part of `other`.
        auto expected = other;
        c.expected(expected);
        EXPECT_EQ(lastAssignment(), expected);
    }
    for (const auto& row : polishOptionRows()) {
        if (row.control == PolishOptionRow::Control::toggle) {
            // A toggle row without a field pointer would have nothing to bind its switch to.
            EXPECT_NE(row.toggleField, nullptr) << row.title;
        }
    }
}

TEST_F(PolishOptionsTest, TheConversionMenuListsEveryModeInOrder) {
    const auto& entries = conversionMenuEntries();
    ASSERT_EQ(entries.size(), 16u);
    EXPECT_EQ(entries.front(), (ConversionMenuEntry{"none", "No conversion"}));
    EXPECT_EQ(entries.back().rawValue, "tw2t");
    EXPECT_EQ(conversionMenuIndex("none"), 0u);
    EXPECT_EQ(conversionMenuIndex("s2t"), 6u);
    // An unknown mode and an empty one have no index; they do not fall back to "none" at 0.
    EXPECT_EQ(conversionMenuIndex("klingon"), std::nullopt);
    EXPECT_EQ(conversionMenuIndex(""), std::nullopt);
}

TEST_F(PolishOptionsTest, RulesTheMapLeavesOutShowChecked) {
    auto settings = model().sonatraSettings();
    // With an empty map each rule must read as on, so a missing entry means enabled, not disabled.
    settings.autocorrectRules = {};
    model().setSonatraSettings(settings);
    for (const auto& rule : autocorrectRuleRows) EXPECT_TRUE(ruleToggle(wholeSettings(model()), rule.id).get()) << rule.id;

    settings.autocorrectRules = {{"retired-rule", false}};
    model().setSonatraSettings(settings);
    // One binding is kept across both writes, and its get() must follow them. The entry for the
    // retired rule stays false throughout, as a rule write replaces one key and not the map.
    auto dash = ruleToggle(wholeSettings(model()), "space-dash");
    dash.set(false);
    EXPECT_FALSE(dash.get());
    using Rules = std::map<std::string, bool>;
    EXPECT_EQ(model().sonatraSettings().autocorrectRules, (Rules{{"retired-rule", false}, {"space-dash", false}}));
    dash.set(true);
    EXPECT_EQ(model().sonatraSettings().autocorrectRules, (Rules{{"retired-rule", false}, {"space-dash", true}}))
        << "switched back on, the entry stays explicit";
}

}  // namespace
}  // namespace sonatrasettings
