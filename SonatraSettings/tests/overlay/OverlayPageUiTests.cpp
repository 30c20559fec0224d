/*
 * Drives the overlay settings page with simulated clicks and keys, against a model from a test
 * harness. Input on a control must reach the model and the live preview at once, and changes made
 * on the model must show in the controls without being written back. The font tests open the
 * popover, read its rows through the list's model and watch the search text and the scroll
 * position. Events are processed after showing, opening and closing, before the resulting state is
 * examined.
 */
#include <sonatrasettings/overlay/FontPickerWidget.h>
#include <sonatrasettings/overlay/OverlayScreenPreview.h>
#include <sonatrasettings/overlay/OverlaySettingsPageWidget.h>
#include <sonatrasettings/testing/FakeModelHarness.h>

#include "WidgetApplicationFirst.h"

#include <platform/testing/Testing.h>
#include <platform/ui/CleanSlider.h>
#include <platform/ui/OptionButtons.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace sonatrasettings {
namespace {

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string fileText(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class OverlayPageUiTest : public ::testing::Test {
protected:
    // The members already exist here, so the font is set on a model the page is already attached
    // to. Events run after show() so that the page is laid out before a test clicks on it.
    OverlayPageUiTest() {
        harness_.model().setOverlayFontName("DejaVu Sans");
        page_.resize(640, 900);
        page_.show();
        platform::testing::processEvents();
    }
    testing::FakeSonatraSettingsModel& model() { return harness_.model(); }
    FontPickerWidget& picker() { return *page_.fontPicker(); }
    // ASSERT needs a void function, and a failure leaves this helper but not the test that called
    // it.
    void openPicker() {
        QTest::mouseClick(picker().button(), Qt::LeftButton);
        platform::testing::processEvents();
        ASSERT_TRUE(picker().popover());
    }
    // Reads the rows the list view is showing, so the result reflects the current search and not
    // the full family list.
    std::vector<std::string> listed() {
        std::vector<std::string> families;
        auto* list = picker().list();
        for (int row = 0; row < list->model()->rowCount(); ++row) families.push_back(list->model()->index(row, 0).data().toString().toStdString());
        return families;
    }

    testing::WidgetApplicationFirst application_;
    testing::FakeModelHarness harness_;
    // Declared after the harness because it is built from the harness's model. Members are
    // destroyed in reverse order, so the page goes before the model it uses.
    OverlaySettingsPageWidget page_{harness_.model()};
};

// The store writes its file 200 ms after the last change: each side flushes, so the fixture's own
// font choice is on disk before and whatever the page wrote is on disk after.
TEST_F(OverlayPageUiTest, ShowingThePageWritesNothing) {
    ASSERT_TRUE(harness_.defaults().flush());
    const std::string before = fileText(harness_.defaultsFile());
    // A second page is used so that construction, showing and hiding all fall between the two
    // readings of the file.
    OverlaySettingsPageWidget another(model());
    another.show();
    platform::testing::processEvents();
    another.hide();
    ASSERT_TRUE(harness_.defaults().flush());
    EXPECT_EQ(fileText(harness_.defaultsFile()), before);
}

TEST_F(OverlayPageUiTest, ControlsWriteAtOnceAndChangesElsewhereShowAtOnce) {
    QTest::mouseClick(page_.styleButtons()[1], Qt::LeftButton);
    EXPECT_EQ(model().overlayStyle(), "top");
    EXPECT_EQ(page_.preview()->inputs().overlayStyle, "top");
    QTest::mouseClick(page_.styleButtons()[2], Qt::LeftButton);
    EXPECT_EQ(model().overlayStyle(), "bottom");

    auto* slider = page_.sliderOf("transcriptionFontSizeRow");
    // The value is rounded on its way into the model, 12.5 to 13, and the label then shows the
    // stored value.
    slider->setValue(12.5);
    EXPECT_EQ(model().transcriptionFontSize(), 13);
    EXPECT_EQ(page_.sliderLabelOf("transcriptionFontSizeRow")->text(), "13 pt");
    page_.sliderOf("panelFontSizeRow")->setValue(45);
    EXPECT_EQ(model().panelFontSize(), 30) << "the slider keeps to its range";

    // The starting value is read first, so the check does not depend on the setting's default.
    const bool promptShown = model().showOverlayPromptName();
    QTest::mouseClick(page_.switchOf("overlayPromptNameRow"), Qt::LeftButton);
    EXPECT_EQ(model().showOverlayPromptName(), !promptShown);
    EXPECT_EQ(page_.preview()->inputs().showPromptName, !promptShown);

    // No button offers this style, so none may stay selected, yet the preview must still follow
    // it.
    model().setOverlayStyle("dynamicIsland");
    model().setOverlayOnAllScreens(true);
    // 13.9 is a value the slider would not store, since it writes whole points. If refreshing the
    // slider wrote back, the last check would find a rounded number.
    model().setTranscriptionFontSize(13.9);
    for (auto* button : page_.styleButtons()) EXPECT_FALSE(button->isSelected());
    EXPECT_TRUE(page_.switchOf("overlayAllScreensRow")->isChecked());
    EXPECT_EQ(page_.sliderLabelOf("transcriptionFontSizeRow")->text(), "13 pt");
    EXPECT_EQ(page_.preview()->inputs().overlayStyle, "dynamicIsland");
    EXPECT_EQ(model().transcriptionFontSize(), 13.9) << "refreshing writes nothing back";
}

TEST_F(OverlayPageUiTest, TheFontPopoverSearchesPicksAndClosesClearingTheSearch) {
    openPicker();
    EXPECT_EQ(QApplication::focusWidget(), picker().searchField());
    EXPECT_EQ(picker().popover()->content()->size(), QSize(280, 400));
    EXPECT_FALSE(picker().clearButton()->isVisibleTo(picker().popover()));
    // The letters occur in order in D-e-J-a-V-u S-e-r-i-f. Longer names containing \"DejaVu
    // Serif\" may match too, hence the substring check, and an empty list would pass the loop,
    // hence the check after it.
    QTest::keyClicks(picker().searchField(), "djvsrf");
    for (const auto& family : listed()) EXPECT_NE(family.find("DejaVu Serif"), std::string::npos) << family;
    EXPECT_FALSE(listed().empty());
    EXPECT_TRUE(picker().clearButton()->isVisibleTo(picker().popover()));
    // Typed keys are appended, so the search is now \"djvsrfzzz\".
    QTest::keyClicks(picker().searchField(), "zzz");
    EXPECT_TRUE(listed().empty());
    QTest::mouseClick(picker().clearButton(), Qt::LeftButton);
    EXPECT_EQ(listed(), FontPickerView::fontFamilies()) << "the clear button empties the search";
    QTest::keyClicks(picker().searchField(), "dejavu serif");
    ASSERT_FALSE(listed().empty());

    auto* list = picker().list();
    // An item view takes mouse events on its viewport, and visualRect gives viewport coordinates.
    // The sort puts \"DejaVu Serif\" ahead of longer names that begin with it, so row 0 is the
    // exact family.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    EXPECT_EQ(model().overlayFontName(), "DejaVu Serif");
    platform::testing::processEvents();
    EXPECT_FALSE(picker().popover());
    EXPECT_EQ(picker().view().searchText(), "");

    openPicker();
    EXPECT_EQ(listed(), FontPickerView::fontFamilies()) << "reopening shows the whole list";
    // Escape is the second way of closing tried here. It must clear the search just as a pick
    // does.
    picker().searchField()->setText("x");
    QTest::keyClick(picker().popover(), Qt::Key_Escape);
    platform::testing::processEvents();
    EXPECT_FALSE(picker().popover());
    EXPECT_EQ(picker().view().searchText(), "");
}

TEST_F(OverlayPageUiTest, OpeningCentresTheChosenFamilyOnlyWhenItIsListed) {
    const auto& families = FontPickerView::fontFamilies();
    ASSERT_GT(families.size(), 12u) << "enough families to scroll";
    struct Case {
        std::string selection;
        bool scrolls;
    };
    // The third family from the end lies far enough down to need scrolling. The other two
    // selections have no row, so the list must stay at the top.
    for (const auto& c : std::vector<Case>{{families[families.size() - 3], true}, {"Not Installed", false}, {"", false}}) {
        model().setOverlayFontName(c.selection);
        openPicker();
        auto* list = picker().list();
        platform::testing::processEvents();
        EXPECT_EQ(list->verticalScrollBar()->value() > 0, c.scrolls) << c.selection;
        if (c.scrolls) {
            const auto row = std::find(families.begin(), families.end(), c.selection) - families.begin();
            const QRect shown = list->visualRect(list->model()->index(static_cast<int>(row), 0));
            EXPECT_TRUE(list->viewport()->rect().contains(shown.center())) << "the chosen row is in view";
            const QImage rows = list->viewport()->grab().toImage();
            const QRect other = list->visualRect(list->model()->index(static_cast<int>(row) - 1, 0));
            // The same spot is sampled in the chosen row and in the row above it, so a difference
            // in colour shows the highlight without fixing a particular colour.
            EXPECT_NE(rows.pixelColor(shown.left() + 4, shown.top() + 3), rows.pixelColor(other.left() + 4, other.top() + 3))
                << "the chosen row is highlighted";
        }
        // The popover is closed and its events processed so that the next case opens a fresh one.
        picker().popover()->close();
        platform::testing::processEvents();
    }
}

}  // namespace
}  // namespace sonatrasettings
