/*
 * Sends mouse, wheel and leave events to a ModelRowList and checks what its overridable hooks
 * report or where its scroll bar ends up. RecordingRowList stores the hook calls, and
 * RowListFixture fills and shows one such list. Mouse positions come from itemRect and are mapped
 * to the viewport, so they follow the layout instead of fixed pixels.
 */
#include <scoutlane/ModelRowList.h>

#include <platform/ui/testing/WidgetApplication.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace scoutlane {
namespace {

using Clicks = std::vector<std::pair<std::size_t, bool>>;

// Appends each hook call to a vector instead of acting on it, and redeclares setRowItems as public
// so the fixture can fill the list.
class RecordingRowList final : public ModelRowList {
public:
    RecordingRowList() : ModelRowList({.topPadding = 10, .bottomPadding = 24, .sidePadding = 16, .starSize = 18, .checkmarkSize = 12}) {}
    using ModelRowList::setRowItems;

    std::vector<std::optional<std::size_t>> hovers;
    Clicks clicks;

protected:
    void rowHovered(std::optional<std::size_t> index) override { hovers.push_back(index); }
    void rowClicked(std::size_t index, bool onStar) override { clicks.emplace_back(index, onStar); }
};

// A heading, two rows, a divider and a message line, then rows enough to scroll.
struct RowListFixture {
    RowListFixture() {
        // Indexes count every item, not just rows: heading 0, rows 1 and 2, divider 3, message 4,
        // and the 30 rows added below take 5 to 34. The tests rely on this order.
        std::vector<ModelRowList::Item> items{ModelRowList::Heading{"acme (2)"}, ModelRowList::Row{{"acme/a", "A", "P"}},
                                              ModelRowList::Row{{"acme/b", "B", "P"}, false, true}, ModelRowList::Divider{6},
                                              ModelRowList::Message{"No models found"}};
        for (int i = 0; i < 30; ++i) items.push_back(ModelRowList::Row{{"acme/m" + std::to_string(i), "M", "P"}});
        list.setRowItems(std::move(items), {});
        list.resize(300, 400);
        list.show();
    }
    // x counts from the left edge of the item's rectangle and y is its middle, so a negative x
    // lands outside the row.
    QPoint at(std::size_t index, double x) const {
        return list.viewportPoint({list.itemRect(index).left() + x, list.itemRect(index).center().y()}).toPoint();
    }
    QPoint inSideMargin(std::size_t index) const { return at(index, -8); }

    // Members are initialised in declaration order, so this must stay above list: a QWidget cannot
    // be built before the QApplication exists.
    bool applicationExists = (platform::ui::testing::ensureWidgetApplication(), true);
    RecordingRowList list;
};

TEST(ModelRowListUiTest, ClicksLandOnTheRowShapeAndItsStarColumn) {
    struct Case {
        const char* name;
        std::size_t index;
        double x;  // from the row's leading edge
        Qt::MouseButton button;
        Clicks expected;
    };
    const Case cases[] = {
        {"on the star", 1, 17, Qt::LeftButton, {{1, true}}},
        {"in the leading padding, nearer the star", 1, 3, Qt::LeftButton, {{1, true}}},
        {"on the name", 2, 60, Qt::LeftButton, {{2, false}}},
        {"in the margin beside the row", 1, -8, Qt::LeftButton, {}},
        {"on a heading", 0, 60, Qt::LeftButton, {}},
        {"on the message line", 4, 60, Qt::LeftButton, {}},
        {"with the right button", 1, 60, Qt::RightButton, {}},
    };
    RowListFixture fixture;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One list serves all cases, so clicks from the previous case would spoil the comparison.
        fixture.list.clicks.clear();
        QTest::mouseClick(fixture.list.viewport(), c.button, {}, fixture.at(c.index, c.x));
        EXPECT_EQ(fixture.list.clicks, c.expected);
    }
}

TEST(ModelRowListUiTest, HoverFollowsTheRowsAndEndsOnLeaving) {
    RowListFixture fixture;
    QTest::mouseMove(fixture.list.viewport(), fixture.at(2, 60));
    QTest::mouseMove(fixture.list.viewport(), fixture.at(0, 60));
    QTest::mouseMove(fixture.list.viewport(), fixture.at(1, 60));
    QTest::mouseMove(fixture.list.viewport(), fixture.inSideMargin(1));
    // Without four entries, end() - 4 would point in front of the first element.
    ASSERT_GE(fixture.list.hovers.size(), 4u);
    // Comparing only the last four lets earlier hover reports pass. The heading and the side
    // margin both report nullopt.
    const std::vector<std::optional<std::size_t>> last(fixture.list.hovers.end() - 4, fixture.list.hovers.end());
    EXPECT_EQ(last, (std::vector<std::optional<std::size_t>>{2, std::nullopt, 1, std::nullopt}));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&fixture.list, &leave);
    EXPECT_EQ(fixture.list.hovers.back(), std::nullopt);
}

TEST(ModelRowListUiTest, AWheelNotchScrollsAtLeastARow) {
    RowListFixture fixture;
    // An angle delta of 120 is one notch of a common wheel, negative to scroll down. The pixel
    // delta stays empty, so the angle alone describes the movement.
    QWheelEvent notch(QPointF(100, 100), fixture.list.viewport()->mapToGlobal(QPointF(100, 100)), {}, {0, -120}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(fixture.list.viewport(), &notch);
    EXPECT_GE(fixture.list.verticalScrollBar()->value(), fixture.list.itemRect(1).height());
}

}  // namespace
}  // namespace scoutlane
