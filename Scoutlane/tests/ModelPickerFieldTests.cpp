/*
 * Tests the picker field's model without its widget: the width computed from the text, the
 * colours, the inputs it hands to a search panel and the way a pick travels back. The panel's
 * choice goes through those inputs to the owner's callback and selection and also closes the
 * field. Widths use fixed text measurements except in the last test, which needs the real font and
 * so compares only relations.
 */
#include <scoutlane/ModelPickerField.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/ui/testing/FakeTextMeasurer.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <gtest/gtest.h>

#include <cmath>

namespace scoutlane {
namespace {

using keelbase::AIModelReference;
using Optional = std::optional<std::string>;

// The fields made here refer to this object's selection and picks, so the fixture must outlive
// them and stay where it is.
struct FieldFixture {
    Optional selection;
    std::vector<AIModelReference> picks;

    ModelPickerField field(std::string text, double minWidth, double maxWidth, Optional provider = std::nullopt) {
        return ModelPickerField(std::move(text), "Choose a model", minWidth, maxWidth, std::move(provider),
                                {{"m", "M", "P"}}, {{"P", "P", 1}}, platform::ui::Binding<Optional>::over(selection),
                                [this](const AIModelReference& model) { picks.push_back(model); });
    }
};

TEST(ModelPickerFieldTest, TextFieldWidth) {
    // The fields are not handed this measurer, so it has to exist, with its widths set, before any
    // width is read.
    platform::ui::testing::FakeTextMeasurer measurer(7);
    measurer.setWidth("Choose a model", 90.2);
    measurer.setWidth("Zeta", 30);
    measurer.setWidth(std::string(60, 'x'), 420);
    struct Case {
        const char* name;
        std::string text;
        double minWidth;
        double maxWidth;
        double textFieldWidth;
    };
    // A width is the measured text rounded up plus 16, then 63 for the rest of the field, with the
    // limits applied to the sum. The placeholder gives 91 + 16 + 63 = 170, which is inside the
    // limits. "Zeta" gives 30 + 16 + 63 = 109, which is raised to 150 and leaves 87 for the text.
    // When the minimum exceeds the maximum, the maximum is applied last.
    const std::vector<Case> cases{
        {"the placeholder is measured, rounded up", "", 150, 340, 91 + 16},
        {"a short text is raised to the minimum", "Zeta", 150, 340, 150 - 63},
        {"a long text is lowered to the maximum", std::string(60, 'x'), 150, 340, 340 - 63},
        {"crossing bounds: the maximum wins", "Zeta", 300, 200, 200 - 63},
    };
    FieldFixture fixture;
    for (const auto& c : cases) {
        const auto field = fixture.field(c.text, c.minWidth, c.maxWidth);
        EXPECT_EQ(field.textFieldWidth(), c.textFieldWidth) << c.name;
        EXPECT_EQ(field.width(), c.textFieldWidth + 63) << c.name;
    }
    EXPECT_TRUE(fixture.field("", 150, 340).showsPlaceholder());
    EXPECT_EQ(fixture.field("", 150, 340).shownText(), "Choose a model");
}

TEST(ModelPickerFieldTest, LooksAndPanelInputs) {
    EXPECT_EQ(ModelPickerField::backgroundColor(platform::ui::ColorScheme::dark), 0x000000u);
    EXPECT_EQ(ModelPickerField::backgroundColor(platform::ui::ColorScheme::light), 0xffffffu);
    EXPECT_DOUBLE_EQ(ModelPickerField::borderOpacity(0), 0.08);
    EXPECT_DOUBLE_EQ(ModelPickerField::borderOpacity(1), 0.18);

    FieldFixture fixture;
    auto bare = fixture.field("", 150, 340);
    EXPECT_EQ(bare.panelInputs().selectedProviderID, std::nullopt);
    auto field = fixture.field("M", 150, 340, "P");
    EXPECT_EQ(field.panelInputs().selectedProviderID, "P");
}

TEST(ModelPickerFieldTest, APickReachesTheOwnerOnceAndCloses) {
    FieldFixture fixture;
    auto field = fixture.field("", 150, 340);
    field.click();
    ASSERT_TRUE(field.isSearchPresented());
    auto defaults = platform::testing::inMemoryDefaults();
    // The inputs belong to this very field: choosing in a panel built from them must both reach
    // the owner and close the field, without the field being told separately.
    auto inputs = field.panelInputs();
    ModelSearchPanel panel(inputs, *defaults);
    panel.update(inputs);
    panel.choose({"m", "M", "P"});
    EXPECT_EQ(fixture.picks, (std::vector<AIModelReference>{{"m", "M", "P"}}));
    EXPECT_EQ(fixture.selection, "m");
    EXPECT_FALSE(field.isSearchPresented());

    field.click();
    field.dismiss();  // dismissing calls nothing
    // Still the one pick from before, so closing by dismissal is never reported as a choice.
    EXPECT_EQ(fixture.picks.size(), 1u);
    EXPECT_FALSE(field.isSearchPresented());
}

TEST(ModelPickerFieldUiTest, RealWidthsInTheKitsFont) {
    platform::ui::testing::ensureWidgetApplication();
    FieldFixture fixture;
    const auto shortText = fixture.field("Zeta", 0, 1000);
    const auto longText = fixture.field("Zeta Zeta Zeta Zeta", 0, 1000);
    EXPECT_GT(shortText.textFieldWidth(), 16);
    // Four words and three spaces take more than twice the room of one word, even though the fixed
    // 16 is counted twice on the right-hand side.
    EXPECT_GT(longText.textFieldWidth(), shortText.textFieldWidth() * 2);
    EXPECT_EQ(longText.textFieldWidth(), std::ceil(longText.textFieldWidth()));
}

}  // namespace
}  // namespace scoutlane
