/*
 * Checks the view models behind the provider settings against a fake settings model, so values and
 * flags are compared without drawing a view. A test seeds a configuration through the fixture,
 * builds a view model over the same harness and compares what it reads or writes back. The state
 * they share is the settings object in the harness: it is copied out, changed and set back, so a
 * change has no effect until that last step. The fixture's counter serves as the change callback,
 * which lets tests assert how many writes were reported and that plain reading reports none.
 */
#include <sonatrasettings/providers/AIProviderValidationStateDisplay.h>
#include <sonatrasettings/providers/TranscriptionCloudModelPickersModel.h>
#include <sonatrasettings/providers/TranscriptionProviderLanguagePickerModel.h>
#include <sonatrasettings/providers/TranscriptionProviderOptionControlsModel.h>

#include "ProviderCatalogueFixture.h"

#include <sonatrasettings/testing/FakeModelHarness.h>

#include <base/Localizer.h>

#include <platform/ui/testing/WidgetApplication.h>

#include <gtest/gtest.h>

namespace sonatrasettings {
namespace {

namespace Fixture = testing::ProviderCatalogueFixture;
using keelbase::TranscriptionProviderOption;
using keelbase::TranscriptionProviderOptionType;
using keelbase::TranscriptionProviderOptionValue;
using Value = TranscriptionProviderOptionValue;

// Expected texts go through the same localizer instead of being spelled out in English, so
// rewording a string does not break the tests.
std::string settingsKey(const char* key) { return base::Localizer::string("SonatraSettings", key); }

// The widget application comes first: the harness would otherwise make a plain one.
struct ModelFixtureApplication {
    ModelFixtureApplication() { platform::ui::testing::ensureWidgetApplication(); }
};

// The application is a base and not a member because C++ constructs bases before members: it
// exists by the time harness is built.
struct ModelFixture : ModelFixtureApplication {
    testing::FakeModelHarness harness;
    SonatraSettingsModelProtocol& model() { return harness.model(); }
    keelbase::TranscriptionModelConfiguration configuration(const keelbase::TranscriptionProviderDescriptor& provider) {
        return harness.model().sonatraSettings().configuration(provider);
    }
    // Edits a copy of the settings and then sets the whole copy back. Without the final set, the
    // change would be lost with the local variable.
    void store(const keelbase::TranscriptionProviderDescriptor& provider,
               const std::function<void(keelbase::TranscriptionModelConfiguration&)>& change) {
        auto settings = harness.model().sonatraSettings();
        settings.updateConfiguration(provider.id, change);
        harness.model().setSonatraSettings(settings);
    }
    int changes = 0;
    // The callback captures the fixture by pointer, so the fixture has to outlive the view model
    // that holds it. The tests declare the fixture first, which makes it the last to be destroyed.
    std::function<void()> counter() {
        return [this] { ++changes; };
    }
};

// Supplies one option for each situation the controls must tell apart. The provider's own
// translation support is switched off, so a translate row can come only from the
// translate_to_english option.
keelbase::TranscriptionProviderDescriptor optionsProvider() {
    auto provider = Fixture::whisperCppModel();
    provider.supportsTranslation = false;
    // The beam entry pairs a number range with a boolean default. That mismatch must not keep it
    // out of the list of configurable options.
    provider.availableOptions = {
        {"language", "Language", "", TranscriptionProviderOptionType::language(), std::nullopt},
        {"prompt", "Prompt", "A hint", TranscriptionProviderOptionType::text(), Value::string("default prompt")},
        {"temperature", "Temperature", "Randomness", TranscriptionProviderOptionType::number(0, 1, 0.1), Value::number(0.2)},
        {"beam", "Beam", "", TranscriptionProviderOptionType::number(1, 5, 1), Value::boolean(true)},
        {"enable_itn", "Numbers", "Writes numbers as digits", TranscriptionProviderOptionType::boolean(), Value::boolean(true)},
        {"diarize", "Speakers", "", TranscriptionProviderOptionType::boolean(), std::nullopt},
        {"hints", "Hints", "", TranscriptionProviderOptionType::languageMulti(), std::nullopt},
        {"translate_to_english", "To English", "Writes English", TranscriptionProviderOptionType::boolean(), std::nullopt},
    };
    return provider;
}

// Keeps the input order, so comparing the result checks the order of the options as well as which
// ones are there.
std::vector<std::string> idsOf(const std::vector<TranscriptionProviderOption>& options) {
    std::vector<std::string> ids;
    for (const auto& option : options) ids.push_back(option.id);
    return ids;
}

// Two rules meet here: language is never among the listed options, and translate_to_english turns
// into a row of its own instead of a listed option.
TEST(TranscriptionProviderOptionControlsModelTest, WhichOptionsAndTranslateRowShow) {
    auto translating = Fixture::whisperCppModel();
    translating.availableOptions = {};
    struct Case {
        const char* label;
        keelbase::TranscriptionProviderDescriptor provider;
        // No value means no filter, while an empty set filters out all options. The first two rows
        // differ only in this and expect six options against none.
        std::optional<std::set<std::string>> included;
        bool includeTranslate;
        std::vector<std::string> options;
        bool translateRow;
        // Compared only when the row is expected to show, so the empty titles below are
        // placeholders.
        std::string title;
    };
    // In the third row the set names three ids, but just diarize is listed: language is dropped
    // and translate_to_english becomes the row titled "To English". In the last row the empty set
    // does not hide the row, because it comes from the provider's own translation support and
    // takes the localized title.
    const Case cases[] = {
        {"every option", optionsProvider(), std::nullopt, true, {"prompt", "temperature", "beam", "enable_itn", "diarize", "hints"}, true,
         "To English"},
        {"empty included set", optionsProvider(), std::set<std::string>{}, true, {}, false, ""},
        {"language and translate included", optionsProvider(), std::set<std::string>{"language", "translate_to_english", "diarize"}, true,
         {"diarize"}, true, "To English"},
        {"translate not requested", optionsProvider(), std::nullopt, false, {"prompt", "temperature", "beam", "enable_itn", "diarize", "hints"},
         false, ""},
        {"translating provider without the option", translating, std::set<std::string>{}, true, {}, true,
         settingsKey("Transcription.TranslateTitle")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ModelFixture fixture;
        TranscriptionProviderOptionControlsModel controls(c.provider, fixture.model(), c.included, c.includeTranslate, false, nullptr);
        EXPECT_EQ(idsOf(controls.configurableOptions()), c.options);
        EXPECT_EQ(controls.showsTranslateToEnglishToggle(), c.translateRow);
        if (c.translateRow) {
            EXPECT_EQ(controls.translationToggleTitle(), c.title);
        }
    }
}

// Each reader takes the stored value if it has the kind it asks for, then the default if that has
// the kind, and otherwise false, 0 or empty text. With strings stored and a default of 0.2, the
// number reader passes over the strings and gives 0.2, while the boolean and text readers find
// nothing and give false and "".
TEST(TranscriptionProviderOptionControlsModelTest, ReadsStoredThenDefaultThenNothing) {
    ModelFixture fixture;
    const auto provider = optionsProvider();
    // Built once, before the loop stores anything. The rows pass only if the readers go to the
    // model at each call and do not keep values from construction.
    TranscriptionProviderOptionControlsModel controls(provider, fixture.model(), std::nullopt, true, true, fixture.counter());
    struct Case {
        const char* label;
        std::optional<Value> stored;
        std::optional<Value> defaultValue;
        bool boolean;
        double number;
        std::string text;
        std::string display;
    };
    const Case cases[] = {
        {"stored", Value::boolean(true), std::nullopt, true, 0, "", "0.0"},
        {"stored number", Value::number(0.5), Value::number(0.2), false, 0.5, "", "0.5"},
        {"stored one", Value::number(1), std::nullopt, false, 1, "", "1.0"},
        {"stored text", Value::string("typed"), Value::string("default"), false, 0, "typed", "0.0"},
        {"a default of another case", std::nullopt, Value::boolean(true), true, 0, "", "0.0"},
        {"a stored value of another case", Value::strings({"x"}), Value::number(0.2), false, 0.2, "", "0.2"},
        {"nothing", std::nullopt, std::nullopt, false, 0, "", "0.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        fixture.store(provider, [&](auto& configuration) {
            // The fixture is shared by the rows, so the previous value has to go first. Otherwise
            // the fifth row, which stores nothing, would still find "typed" from the fourth and
            // its text would not be empty.
            configuration.optionValues.erase("probe");
            if (c.stored) configuration.optionValues["probe"] = *c.stored;
        });
        EXPECT_EQ(controls.booleanValue("probe", c.defaultValue), c.boolean);
        EXPECT_EQ(controls.numberValue("probe", c.defaultValue), c.number);
        EXPECT_EQ(controls.textValue("probe", c.defaultValue), c.text);
        // The display keeps one decimal even for whole numbers: 1 gives "1.0", and a missing
        // number gives "0.0".
        EXPECT_EQ(controls.numberDisplay("probe", c.defaultValue), c.display);
    }
}

TEST(TranscriptionProviderOptionControlsModelTest, WritesStoreEachValueAndReport) {
    ModelFixture fixture;
    const auto provider = optionsProvider();
    TranscriptionProviderOptionControlsModel controls(provider, fixture.model(), std::nullopt, true, true, fixture.counter());
    // An empty string counts as a stored value. Reading it back below gives "" and not the default
    // prompt, so a user can clear the text.
    controls.setText("prompt", "");
    // The value equals the option's default, yet it is still stored and still reported.
    controls.setBoolean("enable_itn", true);
    // 7 lies outside the option's range of 0 to 1 and is stored unchanged: the setter does not
    // clamp.
    controls.setNumber("temperature", 7);
    const auto stored = fixture.configuration(provider).optionValues;

    EXPECT_EQ(stored.at("prompt"), Value::string(""));
    EXPECT_EQ(controls.textValue("prompt", Value::string("default prompt")), "");
    EXPECT_EQ(stored.at("enable_itn"), Value::boolean(true));
    EXPECT_EQ(stored.at("temperature"), Value::number(7));
    EXPECT_EQ(fixture.changes, 3);

    // Reads the settings afresh at each call and keeps "no entry" apart from an entry holding
    // false, so the comparison below also catches an entry that was newly added.
    const auto option = [&] {
        const auto values = fixture.configuration(provider).optionValues;
        const auto found = values.find("translate_to_english");
        return found == values.end() ? std::nullopt : std::optional(found->second);
    };
    const auto optionBefore = option();
    // One call sets two flags, the provider's and the settings-wide one, but reports a single
    // change: the count goes from 3 to 4. The option of the same purpose in optionValues stays as
    // it was.
    controls.setTranslate(true);
    EXPECT_TRUE(fixture.configuration(provider).translateToEnglish);
    EXPECT_TRUE(fixture.model().sonatraSettings().translateToEnglish);
    EXPECT_EQ(option(), optionBefore);
    EXPECT_EQ(fixture.changes, 4);
}

// The number example is tied to the enable_itn id and needs a description to follow. With an empty
// description the help text stays empty and no example is offered.
TEST(TranscriptionProviderOptionControlsModelTest, HelpTextsAndSliderSteps) {
    const TranscriptionProviderOption itn{"enable_itn", "Numbers", "Digits", TranscriptionProviderOptionType::boolean(), std::nullopt};
    const TranscriptionProviderOption emptyITN{"enable_itn", "Numbers", "", TranscriptionProviderOptionType::boolean(), std::nullopt};
    const TranscriptionProviderOption other{"diarize", "Speakers", "Who speaks", TranscriptionProviderOptionType::boolean(), std::nullopt};
    EXPECT_EQ(TranscriptionProviderOptionControlsModel::optionHelpText(itn), "Digits\n\n" + settingsKey("Transcription.EnableITNExample"));
    EXPECT_EQ(TranscriptionProviderOptionControlsModel::optionHelpText(emptyITN), "");
    EXPECT_EQ(TranscriptionProviderOptionControlsModel::optionHelpText(other), "Who speaks");
    EXPECT_TRUE(TranscriptionProviderOptionControlsModel::switchRowExample(itn));
    EXPECT_FALSE(TranscriptionProviderOptionControlsModel::switchRowExample(emptyITN));
    EXPECT_FALSE(TranscriptionProviderOptionControlsModel::switchRowExample(other));

    // A range of 0 to 1 in steps of 0.1 gives 10 intervals, so positions run from 0 to 10. 0.34 is
    // 3.4 steps and rounds to 3, 7 is held at the last position, and position 5 maps back to 0.5.
    const auto steps = TranscriptionProviderOptionControlsModel::sliderSteps({0, 1, 0.1});
    ASSERT_TRUE(steps);
    EXPECT_EQ(steps->count, 10);
    EXPECT_EQ(steps->index(0.34), 3);  // off the grid: shown at the nearest step
    EXPECT_EQ(steps->index(7), 10);
    EXPECT_DOUBLE_EQ(steps->value(5), 0.5);
    // A maximum below the minimum, or a step of zero, has no usable grid, and the result is empty
    // instead of a count.
    EXPECT_FALSE(TranscriptionProviderOptionControlsModel::sliderSteps({2, 1, 0.1}));
    EXPECT_FALSE(TranscriptionProviderOptionControlsModel::sliderSteps({0, 1, 0}));
}

// The batch and realtime interfaces are chosen to differ in whether they take a language, so the
// picker's visibility shows which transport it looked at. The descriptor is copied out of the
// backend, changed and wrapped again.
keelbase::TranscriptionProviderDescriptor pickerCloud(bool realtime) {
    auto provider = Fixture::apiKeyCloudProvider();
    auto cloud = *provider.backend.cloudProvider();
    cloud.batchAPI = keelbase::CloudTranscriptionProviderAPI::openAICompatible;
    cloud.realtimeAPI = keelbase::CloudRealtimeTranscriptionAPI::fireworks;  // takes no language while streaming
    provider.backend = keelbase::TranscriptionProviderBackend::cloud(cloud);
    provider.supportsRealtime = realtime;
    return provider;
}

TEST(TranscriptionProviderLanguagePickerModelTest, CapabilityFollowsTheTransportInEffect) {
    ModelFixture fixture;
    const auto provider = pickerCloud(true);
    TranscriptionProviderLanguagePickerModel picker(provider, fixture.model(), fixture.counter());
    EXPECT_TRUE(picker.isShown());
    auto settings = fixture.model().sonatraSettings();
    // Realtime is switched on after the picker was built, and the same picker must then hide. Its
    // visibility therefore has to be worked out at each call.
    settings.setRealtimeEnabled(true, provider.id);
    fixture.model().setSonatraSettings(settings);
    EXPECT_FALSE(picker.isShown());

    auto local = Fixture::whisperCppModel();
    // A model without any supported language leaves nothing to pick.
    local.supportedLanguages = {};
    EXPECT_FALSE(TranscriptionProviderLanguagePickerModel(local, fixture.model(), nullptr).isShown());
}

TEST(TranscriptionProviderLanguagePickerModelTest, WritesOnlyTheSelectionAndReportsOnce) {
    ModelFixture fixture;
    const auto provider = pickerCloud(true);
    // Fills other fields with recognisable values first, so a write that rebuilt the configuration
    // from defaults would be noticed.
    fixture.store(provider, [](auto& configuration) {
        configuration.selectedModelID = "large-2";
        configuration.translateToEnglish = true;
        configuration.optionValues["x"] = Value::number(3);
    });
    const auto before = fixture.configuration(provider);
    TranscriptionProviderLanguagePickerModel picker(provider, fixture.model(), fixture.counter());
    picker.languageSelectionBinding().set(keelbase::ASRLanguageSelection({"de", "en"}));
    auto after = fixture.configuration(provider);
    EXPECT_EQ(after.languageSelection.orderedLanguageCodes(), (std::vector<std::string>{"de", "en"}));
    // Puts the old selection into the new configuration. If the two are then equal, no other field
    // has changed.
    after.languageSelection = before.languageSelection;
    EXPECT_EQ(after, before);
    EXPECT_EQ(fixture.changes, 1);
    EXPECT_EQ(picker.languageSelectionBinding().get().orderedLanguageCodes(), (std::vector<std::string>{"de", "en"}));
}

// An id counts as custom when it is neither blank nor in the list, and surrounding blanks are
// ignored for that decision. The stored id itself comes back untrimmed: " large-2 " is not custom
// but keeps its spaces.
TEST(TranscriptionCloudModelPickersModelTest, ListStoredModelAndCustomEntry) {
    const auto provider = Fixture::apiKeyCloudProvider();
    const auto cloud = *provider.backend.cloudProvider();
    struct Case {
        const char* label;
        std::optional<std::string> selected;
        std::optional<std::string> realtimeOption;
        std::string stored;
        bool custom;
    };
    const Case cases[] = {
        {"fresh: the default batch model", std::nullopt, std::nullopt, "base-1", false},
        {"a listed model", std::string("large-2"), std::nullopt, "large-2", false},
        {"empty selection falls to the realtime option", std::string(""), std::string("live-1"), "live-1", false},
        {"an id not listed", std::string("my-own"), std::nullopt, "my-own", true},
        {"a blank-padded listed id", std::string(" large-2 "), std::nullopt, " large-2 ", false},
        {"blanks only", std::string("   "), std::nullopt, "   ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ModelFixture fixture;
        fixture.store(provider, [&](auto& configuration) {
            configuration.selectedModelID = c.selected;
            if (c.realtimeOption) configuration.optionValues["realtime_model"] = Value::string(*c.realtimeOption);
        });
        TranscriptionCloudModelPickersModel pickers(provider, cloud, fixture.model(), fixture.counter());
        // Brings the editing flag in line with the stored id; the expectations below need both to
        // agree.
        pickers.refreshCustomEditing();
        EXPECT_EQ(pickers.storedModelID(), c.stored);
        EXPECT_EQ(pickers.hasCustomModelSelection(), c.custom);
        EXPECT_EQ(pickers.isEditingCustomModel, c.custom);
        // A custom id has no entry of its own in the picker, so the shared custom entry stands for
        // it. Any other id is passed through as stored.
        EXPECT_EQ(pickers.pickerSelection(), c.custom ? TranscriptionCloudModelPickersModel::customModelOptionID : c.stored);
        EXPECT_EQ(fixture.changes, 0);
    }
    ModelFixture fixture;
    TranscriptionCloudModelPickersModel pickers(provider, cloud, fixture.model(), nullptr);
    std::vector<std::string> ids, names;
    for (const auto& option : pickers.combinedModelOptions()) {
        ids.push_back(option.id);
        names.push_back(option.displayName);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"base-1", "large-2", "live-1"}));
    EXPECT_EQ(names, (std::vector<std::string>{"Base", "Large", "Live"}));
    // A default-constructed descriptor offers no models, and the picker stays hidden.
    keelbase::CloudTranscriptionProviderDescriptor empty;
    EXPECT_FALSE(TranscriptionCloudModelPickersModel(provider, empty, fixture.model(), nullptr).isShown());
}

TEST(TranscriptionCloudModelPickersModelTest, ChoosingWritesBothModelFields) {
    ModelFixture fixture;
    const auto provider = Fixture::apiKeyCloudProvider();
    TranscriptionCloudModelPickersModel pickers(provider, *provider.backend.cloudProvider(), fixture.model(), fixture.counter());
    // Choosing the custom entry just opens the text field. Nothing is stored, so nothing is
    // reported, although the picker already shows the custom entry.
    pickers.setPickerSelection(TranscriptionCloudModelPickersModel::customModelOptionID);
    EXPECT_TRUE(pickers.isEditingCustomModel);
    EXPECT_EQ(fixture.changes, 0);
    EXPECT_EQ(pickers.pickerSelection(), TranscriptionCloudModelPickersModel::customModelOptionID);
    pickers.setStoredModelID("large-2");  // typed into the field: it stays open
    EXPECT_TRUE(pickers.isEditingCustomModel);
    // Choosing from the list closes the field, unlike typing the id of a listed model. The typed
    // id and this choice are the two reported changes.
    pickers.setPickerSelection("live-1");
    EXPECT_FALSE(pickers.isEditingCustomModel);
    const auto configuration = fixture.configuration(provider);
    EXPECT_EQ(configuration.selectedModelID, "live-1");
    EXPECT_EQ(configuration.optionValues.at("realtime_model"), Value::string("live-1"));
    EXPECT_EQ(fixture.changes, 2);
    // Falling back to base-1 shows that clearing reaches the realtime field too. An empty
    // selection next to a realtime_model of "live-1" would give "live-1", as in the table of the
    // test above.
    pickers.setStoredModelID("");
    EXPECT_EQ(pickers.storedModelID(), "base-1");
}

TEST(AIProviderValidationStateDisplayTest, EveryStateHasItsText) {
    using State = keelbase::AIProviderValidationState;
    struct Case {
        State state;
        std::string text;
    };
    // The two unavailable rows differ in whether a reason is given: with one the text is formatted
    // around it, without one a plain status is used. The time carried by the ready state does not
    // appear in its text.
    const Case cases[] = {
        {State::ready(base::Date::fromUnixSeconds(10)), settingsKey("Shared.ReadyStatus")},
        {State::failed("Bad key"), base::formatLocalized(settingsKey("Shared.FailedFormat"), {"Bad key"})},
        {State::localServiceUnavailable("Port closed"), base::formatLocalized(settingsKey("Shared.LocalUnavailableFormat"), {"Port closed"})},
        {State::localServiceUnavailable(), settingsKey("Shared.LocalUnavailableStatus")},
        {State::notConfigured(), settingsKey("Shared.NotConfiguredStatus")},
        {State::notValidated(), settingsKey("Shared.NotValidatedStatus")},
        {State::validating(), settingsKey("Shared.ValidatingStatus")},
    };
    for (const auto& c : cases) {
        // The rows have no label, so the expected text identifies the one that failed.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(settingsDisplayName(c.state), c.text);
    }
}

}  // namespace
}  // namespace sonatrasettings
