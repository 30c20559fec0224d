/*
 * Opens the autocorrect rules popover over the fake model and clicks one box, to show that a click
 * adds one entry to the stored map and leaves the others alone.
 */
#include <sonatrasettings/polish/AutocorrectConfigPopoverView.h>
#include <sonatrasettings/polish/PolishOptions.h>
#include <sonatrasettings/testing/FakeModelHarness.h>

#include "WidgetApplicationFirst.h"

#include <QCheckBox>
#include <QTest>

#include <gtest/gtest.h>

namespace sonatrasettings {
namespace {

class AutocorrectConfigPopoverUiTest : public ::testing::Test {
protected:
    testing::WidgetApplicationFirst application_;
    testing::FakeModelHarness harness_;
};

TEST_F(AutocorrectConfigPopoverUiTest, AClickStoresOnlyThatRule) {
    auto settings = harness_.model().sonatraSettings();
    // An id that none of the boxes stands for. It must survive the click, and the ten boxes, which
    // have no entry, must show checked.
    settings.autocorrectRules = {{"retired-rule", true}};
    harness_.model().setSonatraSettings(settings);
    AutocorrectConfigPopoverView popover(wholeSettings(harness_.model()));
    popover.show();
    EXPECT_EQ(popover.width(), 320);
    ASSERT_EQ(popover.ruleBoxes().size(), 10u);
    for (auto* box : popover.ruleBoxes()) EXPECT_TRUE(box->isChecked()) << box->text().toStdString();
    const auto before = harness_.model().settingsAssignments().size();

    auto* dash = popover.ruleBoxes()[3];
    // Clicks near the left edge, since a QCheckBox ignores clicks beyond its indicator and label
    // and the widget's centre may lie there.
    QTest::mouseClick(dash, Qt::LeftButton, {}, QPoint(6, dash->height() / 2));
    EXPECT_FALSE(dash->isChecked());
    ASSERT_EQ(harness_.model().settingsAssignments().size(), before + 1);
    using Rules = std::map<std::string, bool>;
    EXPECT_EQ(harness_.model().sonatraSettings().autocorrectRules, (Rules{{"retired-rule", true}, {"space-dash", false}}));
}

}  // namespace
}  // namespace sonatrasettings
