/*
 * Checks the pure catalogue functions that split, classify and sort provider rows, then the tab
 * values, the tab switcher's model and the pressed look of its buttons. The function tests feed
 * small tables of altered fixture rows through one call and compare ids or flags. The widget tests
 * run on a manual scheduler, so an animation moves when the test advances the time and not with
 * the clock.
 */
#include "SpeechModelCatalogueFixture.h"
#include "../WidgetApplicationFirst.h"

#include <sonatrasettings/speechmodels/TranscriptionModelsButtonStyles.h>
#include <sonatrasettings/speechmodels/TranscriptionModelsCatalogue.h>
#include <sonatrasettings/speechmodels/TranscriptionModelsTab.h>
#include <sonatrasettings/speechmodels/TranscriptionModelsTabSwitcher.h>

#include <base/Text.h>

#include <platform/testing/ManualScheduler.h>

#include <QTest>

#include <gtest/gtest.h>

namespace sonatrasettings {
namespace {

namespace SpeechFixture = testing::SpeechModelCatalogueFixture;
namespace ModelsCatalogue = TranscriptionModelsCatalogue;
using keelbase::TranscriptionProviderDescriptor;

// Takes the row by value, so the caller's base stays unchanged between cases. Options already on
// the row are dropped, and the translation flag is overwritten even when the argument is left out,
// so a case holds exactly what it names. Each id doubles as the option's title, since the tests
// look at ids.
TranscriptionProviderDescriptor rowWithOptions(TranscriptionProviderDescriptor provider, std::vector<std::string> ids, bool translates = false) {
    provider.availableOptions.clear();
    for (auto& id : ids) provider.availableOptions.push_back({id, id, "", keelbase::TranscriptionProviderOptionType::boolean(), std::nullopt});
    provider.supportsTranslation = translates;
    return provider;
}

std::vector<std::string> catalogueRowIDs(const ModelsCatalogue::Catalogue& rows) {
    std::vector<std::string> ids;
    for (const auto& row : rows) ids.push_back(row.id);
    return ids;
}

// The fixture's first four rows are local and the last two are cloud. Filtering the local result
// for cloud rows must give nothing, which shows that the two lists do not overlap.
TEST(TranscriptionModelsCatalogueTest, ListsKeepCatalogueOrderByBackend) {
    const auto rows = SpeechFixture::rows();
    EXPECT_EQ(catalogueRowIDs(ModelsCatalogue::localProviders(rows)), (std::vector<std::string>{rows[0].id, rows[1].id, rows[2].id, rows[3].id}));
    EXPECT_EQ(catalogueRowIDs(ModelsCatalogue::cloudProviders(rows)), (std::vector<std::string>{rows[4].id, rows[5].id}));
    EXPECT_TRUE(ModelsCatalogue::cloudProviders(ModelsCatalogue::localProviders(rows)).empty());
    EXPECT_TRUE(ModelsCatalogue::isAppleSpeechProvider(SpeechFixture::row(SpeechFixture::systemRecognizer)));
    EXPECT_FALSE(ModelsCatalogue::isAppleSpeechProvider(SpeechFixture::row(SpeechFixture::whisperCpp)));
}

// Speaker diarization is recognised by three option ids, while translation comes from either the
// row's flag or one option id. The ids are case sensitive: "Diarize" and "Translate_To_English" do
// not count.
TEST(TranscriptionModelsCatalogueTest, CapabilityTestsCompareOptionIdsExactly) {
    const auto base = SpeechFixture::row(SpeechFixture::apiKeyCloud);
    struct Case {
        const char* label;
        TranscriptionProviderDescriptor provider;
        bool diarizes, translates;
    };
    const Case cases[] = {
        {"no options", rowWithOptions(base, {}), false, false},
        {"capital Diarize", rowWithOptions(base, {"Diarize"}), false, false},
        {"diarize", rowWithOptions(base, {"diarize"}), true, false},
        {"enable_speaker_diarization", rowWithOptions(base, {"enable_speaker_diarization"}), true, false},
        {"speaker_labels", rowWithOptions(base, {"prompt", "speaker_labels"}), true, false},
        {"translation by flag", rowWithOptions(base, {}, true), false, true},
        {"translation by option", rowWithOptions(base, {"translate_to_english"}), false, true},
        {"translate option in another case", rowWithOptions(base, {"Translate_To_English"}), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ModelsCatalogue::providerSupportsSpeakerDiarization(c.provider), c.diarizes);
        EXPECT_EQ(ModelsCatalogue::providerSupportsTranslateToEnglish(c.provider), c.translates);
    }
}

TEST(TranscriptionModelsCatalogueTest, PrimaryCredentialSuffixIsTheFirstFieldElseTheAPIKey) {
    auto threeFields = SpeechFixture::row(SpeechFixture::twoFieldCloud);
    // The provider is copied, changed and wrapped in a new backend, so the fixture's own row keeps
    // its two fields.
    auto cloud = *threeFields.backend.cloudProvider();
    // Put in front of "app-key", so the expected suffix changes from "app-key" to "region".
    // Appended at the end, it would not show that position decides.
    cloud.credentialFields.insert(cloud.credentialFields.begin(), {"region", "Region", "", false});
    threeFields.backend = keelbase::TranscriptionProviderBackend::cloud(cloud);
    struct Case {
        const char* label;
        TranscriptionProviderDescriptor provider;
        std::string suffix;
    };
    // Without a credential field to take the suffix from, as in the first two cases, the answer is
    // "api-key".
    const Case cases[] = {
        {"local", SpeechFixture::row(SpeechFixture::whisperCpp), "api-key"},
        {"cloud without fields", SpeechFixture::row(SpeechFixture::apiKeyCloud), "api-key"},
        {"cloud with two fields", SpeechFixture::row(SpeechFixture::twoFieldCloud), "app-key"},
        {"cloud with three fields", threeFields, "region"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ModelsCatalogue::primaryCredentialSuffix(c.provider), c.suffix);
    }
}

TEST(TranscriptionModelsCatalogueTest, LanguageOptionsSortByTitleIgnoringCaseAndKeepTiesInOrder) {
    base::setCollationLocale("en");
    // The codes are out of alphabetical order on purpose. "german" with code b comes before
    // "German" with code a and must still do so afterwards, which a sort that broke ties by code
    // or by letter case would get wrong.
    std::vector<TranscriptionLanguageFilterOption> options = {{"b", "german"}, {"c", "English"}, {"a", "German"}, {"d", "english"}};
    ModelsCatalogue::sortLanguageFilterOptions(options);
    EXPECT_EQ(options, (std::vector<TranscriptionLanguageFilterOption>{{"c", "English"}, {"d", "english"}, {"b", "german"}, {"a", "German"}}));
    base::setCollationLocale("");
}

// Reading a tab is strict: another letter case, a trailing blank and an empty text give no tab
// instead of a default. The last two checks go the other way and pin the text written for each
// tab.
TEST(TranscriptionModelsTabTest, OnlyTheExactRawValuesNameATab) {
    struct Case {
        const char* raw;
        std::optional<TranscriptionModelsTab> tab;
    };
    const Case cases[] = {{"local", TranscriptionModelsTab::local}, {"cloud", TranscriptionModelsTab::cloud}, {"Local", std::nullopt},
                          {"", std::nullopt}, {"cloud ", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(transcriptionModelsTab(c.raw), c.tab);
    }
    EXPECT_EQ(base::rawValue(TranscriptionModelsTab::local), "local");
    EXPECT_EQ(base::rawValue(TranscriptionModelsTab::cloud), "cloud");
}

// The tab stays on cloud for the whole table, so the selected segment must not depend on the
// counts. A count of 0 gives no badge at all, not a badge reading "0".
TEST(TranscriptionModelsTabSwitcherTest, BadgesShowOnlyAboveZeroAndTheBoundTabIsSelected) {
    TranscriptionModelsTab tab = TranscriptionModelsTab::cloud;
    struct Case {
        int installed, verified;
        std::optional<std::string> localBadge, cloudBadge;
    };
    const Case cases[] = {{0, 0, std::nullopt, std::nullopt}, {1, 0, "1", std::nullopt}, {0, 1, std::nullopt, "1"}, {12, 3, "12", "3"}};
    for (const auto& c : cases) {
        TranscriptionModelsTabSwitcherModel model{platform::ui::Binding<TranscriptionModelsTab>::over(tab), c.installed, c.verified};
        const auto segments = model.segments();
        ASSERT_EQ(segments.size(), 2u);
        EXPECT_EQ(segments[0].tab, TranscriptionModelsTab::local);
        EXPECT_EQ(segments[0].symbol, "internaldrive");
        EXPECT_EQ(segments[0].badge, c.localBadge);
        EXPECT_FALSE(segments[0].isSelected);
        EXPECT_EQ(segments[1].symbol, "cloud");
        EXPECT_EQ(segments[1].badge, c.cloudBadge);
        EXPECT_TRUE(segments[1].isSelected);
    }
}

class TranscriptionModelsButtonUiTest : public ::testing::Test, protected testing::WidgetApplicationFirst {
protected:
    // Declared before scoped_, which refers to it. Members are destroyed in reverse order, so the
    // shared scheduler is given back while this one still exists.
    platform::testing::ManualScheduler scheduler_;
    platform::testing::ScopedSharedScheduler scoped_{scheduler_};
};

TEST_F(TranscriptionModelsButtonUiTest, APressShrinksTheSegmentAndAReleaseEasesItBack) {
    // The binding reads and writes this local variable, so it must outlive the switcher, and the
    // tests below can see a click's effect in it directly.
    TranscriptionModelsTab tab = TranscriptionModelsTab::local;
    TranscriptionModelsTabSwitcher switcher({platform::ui::Binding<TranscriptionModelsTab>::over(tab), 2, 0});
    switcher.show();
    auto* cloud = switcher.segmentButton(TranscriptionModelsTab::cloud);
    EXPECT_GE(cloud->width(), TranscriptionModelsTabSwitcherModel::minimumSegmentWidth);
    EXPECT_EQ(cloud->height(), TranscriptionModelsTabSwitcherModel::segmentHeight);
    EXPECT_EQ(switcher.segmentButton(TranscriptionModelsTab::local)->badge(), "2");

    QTest::mousePress(cloud, Qt::LeftButton);
    // Stops in the middle of the shrinking, where the scale must lie strictly between 1 and the
    // pressed value. A button that jumped straight to its end value would fail here.
    scheduler_.advance(platform::Duration(0.075));
    EXPECT_LT(cloud->scale(), 1.0);
    EXPECT_GT(cloud->scale(), TranscriptionModelsPressScale::pressed);
    // Together with the first step this makes 0.175 seconds, by which time the shrinking has ended
    // and the scale is the pressed value.
    scheduler_.advance(platform::Duration(0.1));
    EXPECT_DOUBLE_EQ(cloud->scale(), TranscriptionModelsPressScale::pressed);
    QTest::mouseRelease(cloud, Qt::LeftButton);
    // The release, not the press, completes the click and writes the tab. The selection is checked
    // before time moves on, so it does not wait for the scale to ease back.
    EXPECT_EQ(tab, TranscriptionModelsTab::cloud);
    EXPECT_TRUE(cloud->isSelected());
    EXPECT_FALSE(switcher.segmentButton(TranscriptionModelsTab::local)->isSelected());
    scheduler_.advance(platform::Duration(0.16));
    EXPECT_DOUBLE_EQ(cloud->scale(), 1.0);

    // The selected segment pressed again writes the same tab and stays selected.
    QTest::mouseClick(cloud, Qt::LeftButton);
    EXPECT_EQ(tab, TranscriptionModelsTab::cloud);
    EXPECT_TRUE(cloud->isSelected());
}

TEST_F(TranscriptionModelsButtonUiTest, ChipLabelsAreTheLinkColourWhenOnAndSecondaryWhenOff) {
    const QPalette palette = QApplication::palette();
    EXPECT_EQ(TranscriptionModelsFilterChipStyle{true}.labelColor(palette), palette.color(QPalette::Link));
    // rgb() leaves out the alpha channel, so this line compares the hue alone and an off label may
    // differ from the palette in opacity. The line above compares the whole colour.
    EXPECT_EQ(TranscriptionModelsFilterChipStyle{false}.labelColor(palette).rgb(), palette.color(QPalette::PlaceholderText).rgb());
    TranscriptionModelsCapsuleButton chip(TranscriptionModelsCapsuleButton::Kind::chip, "Realtime");
    chip.setSelected(true);
    chip.show();
    QTest::mousePress(&chip, Qt::LeftButton);
    scheduler_.advance(platform::Duration(0.2));
    EXPECT_DOUBLE_EQ(chip.scale(), TranscriptionModelsPressScale::pressed);
    // Pressing is a passing look of its own: the chip shrinks and keeps its selected state while
    // the button is held.
    EXPECT_TRUE(chip.isSelected());
    QTest::mouseRelease(&chip, Qt::LeftButton);
}

}  // namespace
}  // namespace sonatrasettings
